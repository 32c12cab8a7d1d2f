// Opens the preference store when a runtime starts, before any system that reads saved values, and
// registers it with the runtime.
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

class PrefsService : public System {
  public:
    explicit PrefsService(Runtime& rt) : rt_(rt), prefs_(rt.options().dataDir) {
        rt_.registerPrefs(&prefs_, prefs_.dataDir());
    }
    ~PrefsService() override { rt_.registerPrefs(nullptr, {}); }

  private:
    Runtime& rt_;
    Prefs prefs_;
};

// Created first and so destroyed last: every other system may read and write saved values.
GSA_REGISTER_SYSTEM(PrefsService, -100);

} // namespace

} // namespace engine
