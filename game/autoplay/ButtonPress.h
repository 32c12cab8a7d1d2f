#pragma once
// Taps on the game's own screens for a player that plays by itself: the shown, interactable button
// bound to an operation is found by that operation's name (and argument), as a player finds a
// button by what it says.
#include "engine/core/Reflection.h"

#include <string_view>

namespace autoplay {

// The shown, interactable button whose click calls `method` (with `arg`, when one is given).
engine::GameObject* findButtonFor(std::string_view method, const engine::ActionArg& arg = {});
// Presses that button as a tap would; false when none is on screen.
bool pressButtonFor(std::string_view method, const engine::ActionArg& arg = {});

} // namespace autoplay
