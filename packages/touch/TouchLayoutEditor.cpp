/*
 * Runs the layout editing session on top of TouchSystem, which tracks the selected control and the
 * drags. Sliders change the selected control through changeSelected(), and update() polls
 * TouchSystem for drags and new selections. Both paths end in store(), which saves the whole
 * screen's arrangement. The joystick choice is saved separately, under its own key.
 */
#include "packages/touch/TouchLayoutEditor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "packages/touch/FireButton.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchControl.h"
#include "packages/touch/TouchSystem.h"

GSA_COMPONENT_NAMED(touch::TouchLayoutEditor, "TouchLayoutEditor");

namespace touch {

namespace {
// What the player calls a control: its caption, or what it does.
std::string shownName(TouchControl& c) {
    if (auto* f = c.as<FireButton>()) return f->label;
    if (auto* b = c.as<TouchButton>()) return b->shownLabel();
    if (c.as<Joystick>()) return "MOVE";
    return "LOOK";
}
} // namespace

std::vector<TouchControl*> TouchLayoutEditor::controls() const {
    return screen ? screen->getComponentsInChildren<TouchControl>() : std::vector<TouchControl*>{};
}

void TouchLayoutEditor::OpenTouchLayout() {
    auto* s = TouchSystem::current();
    if (!s || !screen) return;
    // Editing first, so the controls never act as they are shown.
    s->beginEditing(surface);
    screen->setActive(true);
    // The fire button first: the sliders are for the round controls most of all.
    TouchControl* first = nullptr;
    // Ends on a fire button if there is one, otherwise on the first control, or on null when the
    // screen has none.
    for (TouchControl* c : controls())
        if (!first || c->as<FireButton>()) first = c;
    s->select(first);
    // Takes the present count as the baseline, so earlier drags do not make update() store.
    drags_ = s->dragsDone();
    shown_ = nullptr;
    showSelected();
}

void TouchLayoutEditor::CloseTouchLayout() {
    // Hidden while editing is still on, the reverse of opening, so the controls do not act on
    // their way out.
    if (screen) screen->setActive(false);
    if (auto* s = TouchSystem::current()) s->endEditing();
}

void TouchLayoutEditor::onDisable() {
    // Without this, disabling the editor while it is open would leave TouchSystem in editing mode.
    CloseTouchLayout();
}

void TouchLayoutEditor::store() {
    // Starts from the stored layout so that entries for controls not on this screen are kept.
    TouchLayout layout = TouchLayout::stored();
    for (TouchControl* c : controls()) layout.set(c->layoutName(), c->layout());
    layout.store();
}

void TouchLayoutEditor::changeSelected(float ControlLayout::*what, float value) {
    auto* s = TouchSystem::current();
    // syncing_ is set while showSelected() moves the sliders; without the check, merely selecting
    // a control would count as an edit.
    if (syncing_ || !s || !s->editing() || !s->selected()) return;
    ControlLayout l = s->selected()->layout();
    l.*what = value;
    // setLayout() clamps, so a size slider at 2.5 still gives a scale of 1.8.
    s->selected()->setLayout(l);
    store();
}

void TouchLayoutEditor::SizeChanged() {
    if (sizeSlider) changeSelected(&ControlLayout::scale, sizeSlider->value);
}

void TouchLayoutEditor::OpacityChanged() {
    if (opacitySlider) changeSelected(&ControlLayout::opacity, opacitySlider->value);
}

void TouchLayoutEditor::JoystickFloating() {
    TouchLayout::setFloating(true);
    // A joystick reads the stored choice only when enabled, so those already showing are switched
    // here.
    for (TouchControl* c : controls())
        if (auto* j = c->as<Joystick>()) j->floating = true;
    showSelected();
}

void TouchLayoutEditor::JoystickFixed() {
    TouchLayout::setFloating(false);
    for (TouchControl* c : controls())
        if (auto* j = c->as<Joystick>()) j->floating = false;
    showSelected();
}

void TouchLayoutEditor::ResetLayout() {
    TouchLayout::reset();
    for (TouchControl* c : controls()) {
        // Controls hold their own copy of the layout; if it stayed, the next store() would write
        // the old arrangement back.
        c->setLayout({});
        if (auto* j = c->as<Joystick>()) j->floating = true;
    }
    shown_ = nullptr;
    showSelected();
}

void TouchLayoutEditor::showSelected() {
    auto* s = TouchSystem::current();
    TouchControl* c = s ? s->selected() : nullptr;
    shown_ = c;
    syncing_ = true; // the sliders follow the control; that is not the player's choice
    if (c && sizeSlider) sizeSlider->setValue(c->layout().scale);
    if (c && opacitySlider) opacitySlider->setValue(c->layout().opacity);
    syncing_ = false;
    if (selectedText) selectedText->text = c ? shownName(*c) : std::string();
    const bool floating = TouchLayout::floating(true);
    // The choice in force has its button disabled, leaving only the other one to press.
    for (auto [button, inForce] : {std::pair{floatingButton, floating}, std::pair{fixedButton, !floating}})
        if (button)
            if (auto* b = button->getComponent<engine::ui::Button>()) b->interactable = !inForce;
}

void TouchLayoutEditor::update() {
    auto* s = TouchSystem::current();
    if (!s || !s->editing()) return;
    // Compares counts instead of storing every frame; several drags between updates need one
    // store, since it covers all the controls.
    if (s->dragsDone() != drags_) {
        drags_ = s->dragsDone();
        store();
    }
    // Catches a control picked up by touch, which changes the selection without going through this
    // class.
    if (s->selected() != shown_) showSelected();
}

} // namespace touch
