#pragma once
// Tells the player once a run, on screen, when progress cannot be saved (the data folder is
// read-only or full, or a save was refused): a small notice at the top of the screen for a few
// seconds, over every scene. The details stay in the development log.
#include "engine/core/Runtime.h"
#include "engine/ui/PixelOverlay.h"

namespace frontend {

class SaveWarning : public engine::System {
  public:
    static constexpr const char* kText = "Progress can't be saved on this device";
    static constexpr double kSeconds = 5;

    explicit SaveWarning(engine::Runtime& rt) : rt_(rt) {}
    void afterUpdate() override;

  private:
    engine::Runtime& rt_;
    engine::ui::PixelOverlay overlay_{"ProgressWarning", 31000};
    bool told_ = false;
    double shownAt_ = 0;
};

} // namespace frontend
