#pragma once
// A scene: the root objects of one loaded scene file. The runtime holds the current scene and a
// scene of objects marked to survive scene changes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name, bool persistent = false)
        : name_(std::move(name)), persistent_(persistent) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // Root object by name, hidden ones included.
    GameObject* findRoot(std::string_view name) const;

  private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneBuilder;
    std::string name_;
    bool persistent_;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

} // namespace engine
