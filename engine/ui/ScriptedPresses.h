#pragma once
// --press-buttons "A/B;+60;C/D" presses buttons by path, one a frame once the first scene has run two frames,
// as a player would tap them; "+N" waits N frames first. It opens inner screens for screenshots
// (`--screenshot` of a later frame) without a driver. A path that names no shown, interactable button is
// logged and skipped.
#include "engine/core/Runtime.h"

#include <string>
#include <vector>

namespace engine::ui {

class ScriptedPresses : public System {
  public:
    explicit ScriptedPresses(Runtime& rt);
    void frameBegin() override;

    // The paths of a --press value, in order ("" gives none).
    static std::vector<std::string> parse(const std::string& value);

  private:
    Runtime& rt_;
    std::vector<std::string> paths_;
    size_t next_ = 0;
    long long sceneFrames_ = 0;
    long long waiting_ = 0;
};

} // namespace engine::ui
