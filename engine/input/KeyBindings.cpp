/*
 * Keeps the action keys and the look inversion in globals, stored in Prefs on each change and read
 * back by loadInputSettings. The actions table pairs each name with a member pointer, so binding,
 * resetting and loading are loops over it. A remapping waits in g_awaited until takeAwaitedKey
 * passes the next key to bindKey.
 */
#include "engine/input/KeyBindings.h"

#include "engine/prefs/Prefs.h"

#include <SDL.h>

namespace engine {

namespace {
KeyBindings g_keys;
bool g_invert = false;
constexpr const char* kInvertKey = "InvertLook";

std::string prefKey(const char* action) {
    return std::string("Key") + action;
}
} // namespace

const std::vector<KeyBindings::Action>& KeyBindings::actions() {
    static const std::vector<Action> list = {
        {"Forward", &KeyBindings::forward}, {"Back", &KeyBindings::back},
        {"Left", &KeyBindings::left},       {"Right", &KeyBindings::right},
        {"Jump", &KeyBindings::jump},       {"Crouch", &KeyBindings::crouch},
        {"Reload", &KeyBindings::reload},   {"SwitchWeapon", &KeyBindings::switchWeapon},
        {"Grenade", &KeyBindings::grenade},
    };
    return list;
}

const KeyBindings& keyBindings() {
    return g_keys;
}

bool bindKey(const std::string& action, int scancode) {
    // Also false for a scancode outside SDL's range, before anything changes.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return false;
    for (const auto& a : KeyBindings::actions()) {
        if (action != a.name) continue;
        const int old = g_keys.*a.key;
        for (const auto& other : KeyBindings::actions())
            if (other.key != a.key && g_keys.*other.key == scancode) {
                // With the defaults, binding Jump (44) to 21 gives Reload 44 and Jump 21.
                g_keys.*other.key = old;
                Prefs::SetInt(prefKey(other.name), old);
            }
        g_keys.*a.key = scancode;
        Prefs::SetInt(prefKey(a.name), scancode);
        return true;
    }
    return false;
}

void resetKeyBindings() {
    g_keys = KeyBindings{};
    for (const auto& a : KeyBindings::actions())
        Prefs::SetInt(prefKey(a.name), g_keys.*a.key);
}

std::string keyName(int scancode) {
    const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    return n && *n ? n : "?";
}

namespace {
std::string g_awaited;
}

void awaitKeyFor(const std::string& action) {
    g_awaited = action;
}

const std::string& awaitedAction() {
    return g_awaited;
}

bool takeAwaitedKey(int scancode) {
    if (g_awaited.empty()) return false;
    // The action is taken out first, so one key press ends the wait, whether or not it binds.
    const std::string action = std::move(g_awaited);
    g_awaited.clear();
    if (scancode != SDL_SCANCODE_ESCAPE) bindKey(action, scancode);
    return true;
}

bool invertLook() {
    return g_invert;
}

void setInvertLook(bool inverted) {
    g_invert = inverted;
    Prefs::SetInt(kInvertKey, inverted ? 1 : 0);
}

void loadInputSettings() {
    g_keys = KeyBindings{};
    for (const auto& a : KeyBindings::actions()) {
        const int v = Prefs::GetInt(prefKey(a.name), g_keys.*a.key);
        // A stored value outside SDL's range is skipped and the default stays.
        if (v > SDL_SCANCODE_UNKNOWN && v < SDL_NUM_SCANCODES) g_keys.*a.key = v;
    }
    g_invert = Prefs::GetInt(kInvertKey, 0) != 0;
}

} // namespace engine
