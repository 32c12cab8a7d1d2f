/*
 * Runs the options for sound cues, inverted look, text size and key remapping. Each button handler
 * plays the click, changes the setting and calls Refresh, which redraws the controls from the
 * current values. Remapping spans several frames: RemapKey asks the engine to wait for a key, and
 * update notices when the wait is over. The stored text size is also applied at startup, without
 * this component.
 */
#include "game/frontend/ControlOptions.h"

#include "game/frontend/SingletonCalls.h"

#include "engine/core/Runtime.h"
#include "engine/input/KeyBindings.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Strings.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextScale.h"

#include <algorithm>
#include <cctype>

GSA_COMPONENT(ControlOptions);

using engine::Prefs;

namespace {

// A missing object or one without a Button is skipped, so a screen may leave out some of the
// controls.
void setInteractable(engine::GameObject* o, bool interactable) {
    if (!o) return;
    if (auto* b = o->getComponent<engine::ui::Button>()) b->interactable = interactable;
}

// "SwitchWeapon" as a player reads it: "SWITCH WEAPON".
std::string actionCaption(std::string_view name) {
    std::string out;
    for (char c : name) {
        // The cast matters because isupper is undefined for negative char values. The space goes
        // before each capital except at the start, so consecutive capitals are split as well.
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += ' ';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The stored text size is applied at every start, once the first scene has loaded.
const engine::StartupHook applyStoredTextSize{&ControlOptions::applyTextSize};

} // namespace

int ControlOptions::textSize() {
    // A stored value outside the range is pulled to the nearest size: 7 is read as 2, -1 as 0.
    return std::clamp(Prefs::GetInt(TextSizeKey, 0), 0, 2);
}

float ControlOptions::textScaleFor(int size) {
    return size >= 2 ? 1.3f : size == 1 ? 1.15f : 1.0f;
}

void ControlOptions::applyTextSize() {
    engine::ui::setTextScale(textScaleFor(textSize()));
}

bool ControlOptions::soundCues() {
    return Prefs::GetInt(SoundCuesKey, 0) != 0;
}

void ControlOptions::Refresh() {
    const bool cues = soundCues();
    // The button for the current choice is disabled, so only a different choice can be pressed.
    setInteractable(soundCuesOnButton, !cues);
    setInteractable(soundCuesOffButton, cues);
    const bool inverted = engine::invertLook();
    setInteractable(invertOnButton, !inverted);
    setInteractable(invertOffButton, inverted);
    const int size = textSize();
    setInteractable(textSmallButton, size != 0);
    setInteractable(textMediumButton, size != 1);
    setInteractable(textLargeButton, size != 2);
    const auto& actions = engine::KeyBindings::actions();
    // Keeps the index valid before it is used below. This needs at least one action, since clamp
    // requires its upper limit not to be under the lower one.
    action = std::clamp(action, 0, static_cast<int>(actions.size()) - 1);
    const auto& a = actions[static_cast<size_t>(action)];
    // The key's own name is not a text of the table; the words around it are.
    if (actionText) actionText->text = actionCaption(a.name);
    if (keyText) {
        keyText->localized = false;
        // The action holds a pointer to a member of the bindings, so the key shown is the one
        // bound now.
        keyText->text = waiting_ ? engine::strings::shown("PRESS A KEY")
                                 : engine::keyName(engine::keyBindings().*a.key);
    }
}

void ControlOptions::update() {
    // The remapping ends with the next key (or Escape): show the new key.
    if (waiting_ && engine::awaitedAction().empty()) {
        waiting_ = false;
        Refresh();
    }
}

void ControlOptions::InvertLookOn() {
    frontend::clickSound();
    engine::setInvertLook(true);
    Refresh();
}

void ControlOptions::InvertLookOff() {
    frontend::clickSound();
    engine::setInvertLook(false);
    Refresh();
}

void ControlOptions::NextAction() {
    frontend::clickSound();
    waiting_ = false;
    // Ends a pending wait, otherwise the next key would still go to the action just left.
    engine::awaitKeyFor("");
    // Wraps after the last action: with eight of them, index 7 goes to 0.
    action = (action + 1) % static_cast<int>(engine::KeyBindings::actions().size());
    Refresh();
}

void ControlOptions::RemapKey() {
    frontend::clickSound();
    engine::awaitKeyFor(engine::KeyBindings::actions()[static_cast<size_t>(std::max(action, 0))].name);
    // Set before Refresh, which then shows the prompt instead of the key name.
    waiting_ = true;
    Refresh();
}

void ControlOptions::chooseTextSize(int size) {
    frontend::clickSound();
    Prefs::SetInt(TextSizeKey, size);
    // Reads the size back from the preferences, so it must come after the store.
    applyTextSize();
    Refresh();
}

void ControlOptions::TextSizeSmall() {
    chooseTextSize(0);
}
void ControlOptions::TextSizeMedium() {
    chooseTextSize(1);
}
void ControlOptions::TextSizeLarge() {
    chooseTextSize(2);
}

void ControlOptions::chooseSoundCues(bool on) {
    frontend::clickSound();
    Prefs::SetInt(SoundCuesKey, on ? 1 : 0);
    Refresh();
}

void ControlOptions::SoundCuesOn() {
    chooseSoundCues(true);
}
void ControlOptions::SoundCuesOff() {
    chooseSoundCues(false);
}
