#pragma once
// Loading scenes by name, at once or in the background behind a progress value.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Runtime;

// A background scene load. progress() rises to 0.9 once the file is read and parsed, and reaches 1
// with isDone() when the new scene has replaced the old. Every load ends: done, failed (the old scene
// stays) or cancelled, when a later request (a plain load or another background one) came first.
class AsyncOperation {
  public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    bool cancelled() const { return cancelled_.load(); }
    const std::string& sceneName() const { return scene_; }

  private:
    friend class SceneManagerImpl;
    std::string scene_;
    std::atomic<float> progress_{0};
    std::atomic<bool> parsed_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> cancelled_{false};
    bool seenParsed_ = false;
    std::string error_;
    nlohmann::json data_;
    std::thread worker_;
};

class SceneManagerImpl {
  public:
    explicit SceneManagerImpl(Runtime& rt) : rt_(rt) {}
    ~SceneManagerImpl();

    // Inside a frame the switch happens at the end of the frame; outside one it happens now.
    // Returns false when the scene could not be loaded (the old one stays). The latest request wins:
    // a load cancels a background load still under way, and a plain load asked for earlier in the
    // frame gives way to a later background one.
    bool load(const std::string& name);
    std::shared_ptr<AsyncOperation> loadAsync(const std::string& name);
    // Called by the runtime between frames: completes requested switches.
    void processPending();
    const std::string& activeName() const;

  private:
    bool loadNow(const std::string& name, const nlohmann::json* parsed);
    // Ends the background load under way, if any, as cancelled in favour of `by`.
    void cancelAsync(const std::string& by);
    Runtime& rt_;
    std::string pending_;
    std::shared_ptr<AsyncOperation> async_;
    // Cancelled loads whose reader thread has not finished yet; joined once it has.
    std::vector<std::shared_ptr<AsyncOperation>> retired_;
};

class SceneManager {
  public:
    static void loadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    static const std::string& activeSceneName();
};

} // namespace engine
