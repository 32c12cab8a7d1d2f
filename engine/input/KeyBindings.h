#pragma once
// Which key (by its place on the keyboard: an SDL scancode) does each main action, and whether the
// vertical look is inverted. Both are stored in the preference store ("Key" + the action's name,
// "InvertLook"), so a remapping outlasts the run; the input system reads them when it starts.
#include <string>
#include <vector>

namespace engine {

struct KeyBindings {
    // SDL scancodes; the defaults are WASD, C, Space, R, Q and G.
    int forward = 26, back = 22, left = 4, right = 7, crouch = 6, jump = 44, reload = 21, switchWeapon = 20,
        grenade = 10;

    struct Action {
        const char* name; // "Forward", "Jump", ...
        int KeyBindings::*key;
    };
    // The remappable actions in the order the settings list them.
    static const std::vector<Action>& actions();
};

// The bindings in use.
const KeyBindings& keyBindings();
// Binds an action by name to a scancode and stores it; a key another action had is swapped to it,
// so no two actions share a key. False for an unknown action.
bool bindKey(const std::string& action, int scancode);
// Every action back to its default key (stored).
void resetKeyBindings();
// The key's name as the keyboard shows it ("W", "Space").
std::string keyName(int scancode);

// Remapping: the next key pressed binds `action` (Escape leaves it as it was). The input system
// offers each key to `takeAwaitedKey` first; it answers whether the key was taken for that.
void awaitKeyFor(const std::string& action);
const std::string& awaitedAction(); // "" when no remapping waits
bool takeAwaitedKey(int scancode);

bool invertLook();
void setInvertLook(bool inverted);

// Reads the stored bindings and the invert setting (the input system does at start).
void loadInputSettings();

} // namespace engine
