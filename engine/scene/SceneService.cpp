// The scene manager of a runtime: registered with it when the runtime starts, and switching scenes
// between frames.
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

class SceneService : public System {
  public:
    explicit SceneService(Runtime& rt) : rt_(rt), scenes_(rt) { rt_.registerSceneManager(&scenes_); }
    ~SceneService() override { rt_.registerSceneManager(nullptr); }

    // A switch asked for during the frame, or a finished background load, replaces the scene now.
    void betweenFrames() override { scenes_.processPending(); }

  private:
    Runtime& rt_;
    SceneManagerImpl scenes_;
};

GSA_REGISTER_SYSTEM(SceneService, -90);

} // namespace

} // namespace engine
