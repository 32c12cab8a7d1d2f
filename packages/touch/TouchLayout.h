#pragma once
// A player's own arrangement of the touch controls: each control, by its object's name, moved by a
// distance in fractions of the safe area's shorter side (y down), scaled and faded; and whether the
// joystick floats under the thumb or stays where it was put. Held in the preference store as one
// text, "name dx dy scale opacity" per line, so a reset is one write.
#include "engine/core/Math.h"

#include <map>
#include <string>
#include <string_view>

namespace touch {

struct ControlLayout {
    engine::Vec2 move{0, 0};
    float scale = 1;
    float opacity = 1;
    bool operator==(const ControlLayout&) const = default;
};

class TouchLayout {
  public:
    static constexpr std::string_view kLayoutKey = "TouchLayout";
    static constexpr std::string_view kFloatingKey = "TouchJoystickFloating";
    static constexpr float kMinScale = 0.6f, kMaxScale = 1.8f;
    // Never faded out of sight: a control the player cannot see is one they cannot find.
    static constexpr float kMinOpacity = 0.2f;
    // A control is never moved further than this from where it was made (keeps it on screen).
    static constexpr float kMaxMove = 1.5f;

    // The stored arrangement; a control not in it keeps its own place and look.
    static TouchLayout stored();
    void store() const;
    // Every control back where it was made, the joystick floating.
    static void reset();

    ControlLayout of(std::string_view control) const;
    // Kept within the limits above.
    void set(std::string_view control, ControlLayout layout);

    // The stored choice for the joystick (`fallback`: the scene's own, when none was made).
    static bool floating(bool fallback);
    static void setFloating(bool floating);

    std::string format() const;
    // Lines that do not read are skipped, values out of range kept within the limits.
    static TouchLayout parse(std::string_view text);
    static ControlLayout clamped(ControlLayout layout);

    bool operator==(const TouchLayout&) const = default;

  private:
    std::map<std::string, ControlLayout, std::less<>> controls_;
};

} // namespace touch
