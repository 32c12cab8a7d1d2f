#pragma once
// Menus by keyboard and controller. While the mouse is free (not held for looking), a step of the
// menu input moves the focus (the selected element) to the nearest shown, interactable button that
// way, submit presses the focused button (or focuses the first when none is), and back presses the
// topmost shown button bound to one of the back operations the game names (a screen's Back, the main
// screen's quit prompt, a mission's pause). The focused button is drawn in its selected colour while
// the focus was last moved by keys or a controller; a tap hides it again.
#include "engine/core/GameObject.h"

#include <set>
#include <string>

namespace engine::ui {

class UiSystem;

// The operations whose buttons count as "back": set once by the game.
std::set<std::string, std::less<>>& backOperations();

// Whether the focused button shows its focus (keys or a controller moved it last).
bool focusShown();
void setFocusShown(bool shown);

// Acts on this frame's menu input; run by the interface system after the pointer events.
void navigateMenus(UiSystem& ui);

} // namespace engine::ui
