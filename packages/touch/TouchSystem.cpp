/*
 * Turns each frame's pointer events into calls on the touch controls, then lets the active ones
 * write to the input state. A finger is bound to a control when it goes down, and its entry in the
 * finger map carries that binding through later moves until it lifts. While the layout editor is
 * open the same events go to a separate path that shifts a control's stored layout instead. After
 * the update, the shape list is rebuilt from the controls and handed to the overlay. The system
 * holds plain pointers to controls, so a control must be removed before it is destroyed.
 */
#include "packages/touch/TouchSystem.h"

#include "engine/core/Runtime.h"
#include "engine/input/Pointer.h"
#include "engine/ui/UiSystem.h"
#include "packages/touch/FireButton.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/LookArea.h"
#include "packages/touch/TouchButton.h"

#include <algorithm>

namespace touch {

TouchSystem::TouchSystem(engine::Runtime& rt) {
    mouseActsAsTouch = rt.options().flag("touch-mouse") == "1";
}

// Null when no runtime exists, so a caller has to check the result.
TouchSystem* TouchSystem::current() {
    return engine::Runtime::exists() ? engine::Runtime::current().system<TouchSystem>() : nullptr;
}

// Joining twice has no effect; a second entry would have the control applied and drawn twice a
// frame.
void TouchSystem::add(TouchControl& c) {
    if (std::find(controls_.begin(), controls_.end(), &c) == controls_.end()) controls_.push_back(&c);
}

void TouchSystem::remove(TouchControl& c) {
    std::erase(controls_, &c);
    if (selected_ == &c) {
        selected_ = nullptr;
        dragFinger_ = -1;
    }
    // Its finger stays down but now belongs to nothing: it never moves to another control.
    for (auto& [id, f] : fingers_) {
        if (f.owner == &c) f.owner = nullptr;
        if (f.look == &c) f.look = nullptr;
    }
}

TouchControl* TouchSystem::freeLookArea() const {
    for (TouchControl* c : controls_)
        if (c->as<LookArea>() && !c->held() && c->isActiveAndEnabled()) return c;
    return nullptr;
}

// A look area taken over here gets its down at the finger's previous point and then, below, the
// move to the new one, so the step that triggered the handover still turns the view. If no look
// area is free the finger stays with its control, and the next move tries again.
void TouchSystem::moveFinger(int id, Finger& f, engine::Vec2 point) {
    if (f.owner && !f.look && f.owner->dragLooks(point)) {
        if (TouchControl* look = freeLookArea()) {
            look->finger_ = id;
            look->fingerDown(f.last);
            if (f.owner->as<FireButton>()) {
                f.look = look; // fires on while it looks
            } else {
                // Slid off a button: the button lets go and the finger looks from now on.
                f.owner->finger_ = TouchControl::kNoFinger;
                f.owner->fingerUp();
                // From here the look area is the owner, so the move below reaches it once, through
                // the owner and not through the second slot.
                f.owner = look;
            }
        }
    }
    if (f.owner) f.owner->fingerMove(point);
    if (f.look) f.look->fingerMove(point);
    f.last = point;
}

// The lowest priority number wins, and on a tie the control that joined first, since only a
// strictly lower number replaces the best so far.
TouchControl* TouchSystem::controlFor(engine::Vec2 point) const {
    TouchControl* best = nullptr;
    for (TouchControl* c : controls_) {
        if (c->held() || !c->isActiveAndEnabled() || !c->accepts(point)) continue;
        if (!best || c->priority() < best->priority()) best = c;
    }
    return best;
}

// The overlay's own pictures can be the topmost hit, and so can the editor's backdrop while
// editing; neither counts as interface, or they would block the controls they belong to.
bool TouchSystem::onInterface(engine::Vec2 point) const {
    auto* ui = engine::ui::UiSystem::get();
    if (!ui) return false;
    engine::GameObject* hit = ui->raycast(point);
    return hit && !overlay_.owns(hit) && !(editing_ && hit == surface_);
}

void TouchSystem::beginEditing(engine::GameObject* surface) {
    editing_ = true;
    surface_ = surface;
    dragFinger_ = -1;
}

void TouchSystem::endEditing() {
    editing_ = false;
    surface_ = nullptr;
    selected_ = nullptr;
    dragFinger_ = -1;
}

void TouchSystem::editFrame() {
    using Phase = engine::PointerEvent::Phase;
    overlayShown_ = true;
    const float shorter = screenLength(1);
    // Mouse events are not filtered here, unlike in play, so the mouse can drag whatever the touch
    // option says.
    for (const auto& e : engine::pointerEvents()) {
        if (e.phase == Phase::Down && dragFinger_ < 0) {
            if (onInterface(e.position)) continue; // the editor's own buttons and sliders
            TouchControl* best = nullptr;
            for (TouchControl* c : controls_)
                if (c->isActiveAndEnabled() && c->acceptsInEditor(e.position) &&
                    (!best || c->priority() < best->priority()))
                    best = c;
            if (best) {
                selected_ = best;
                dragFinger_ = e.id;
                dragLast_ = e.position;
            }
        } else if (e.id == dragFinger_ && selected_ && shorter > 0) {
            // Pixels become fractions of the shorter side: with 720 pixels there, a 36 pixel drag
            // adds 0.05. The zero check keeps the division valid.
            ControlLayout l = selected_->layout();
            l.move += (e.position - dragLast_) / shorter;
            selected_->setLayout(l);
            dragLast_ = e.position;
            if (e.phase == Phase::Up || e.phase == Phase::Cancel) {
                dragFinger_ = -1;
                ++dragsDone_;
            }
        }
    }
}

void TouchSystem::frameBegin() {
    using Phase = engine::PointerEvent::Phase;
    if (editing_) return editFrame();
    auto& input = engine::input();
    for (const auto& e : engine::pointerEvents()) {
        if (e.fromMouse && !mouseActsAsTouch) continue;
        switch (e.phase) {
        case Phase::Down: {
            overlayShown_ = true;
            input.controllerActive = false;
            if (fingers_.count(e.id)) break; // a repeated down for a finger already down
            // A finger on a button of the game's interface presses that button only.
            TouchControl* c = controlFor(e.position);
            if (c && onInterface(e.position)) c = nullptr;
            // Stored even without a control, so sliding onto one later does not press it.
            fingers_[e.id] = Finger{c, nullptr, e.position};
            if (c) {
                c->finger_ = e.id;
                c->fingerDown(e.position);
            }
            break;
        }
        case Phase::Move:
            if (auto it = fingers_.find(e.id); it != fingers_.end()) moveFinger(e.id, it->second, e.position);
            break;
        case Phase::Up:
        case Phase::Cancel:
            if (auto it = fingers_.find(e.id); it != fingers_.end()) {
                // The last position is delivered before the release. This move may itself hand the
                // finger to a look area, so the owner is read only afterwards.
                moveFinger(e.id, it->second, e.position);
                for (TouchControl* c : {it->second.owner, it->second.look}) {
                    if (!c) continue;
                    c->finger_ = TouchControl::kNoFinger;
                    c->fingerUp();
                }
                fingers_.erase(it);
            }
            break;
        }
    }
    if (input.controllerActive) overlayShown_ = false;
    // Written only when it changes, so a test or the driver may hold it too.
    const bool held = std::any_of(fingers_.begin(), fingers_.end(), [](const auto& f) { return f.second.owner; });
    if (held != touchHeld_) input.touchHeld = touchHeld_ = held;
    applying_.assign(controls_.begin(), controls_.end()); // a control may join or leave meanwhile
    for (TouchControl* c : applying_)
        if (c->isActiveAndEnabled()) c->apply(input);
}

// The returned list is overwritten by the next call. Shapes follow the order in which controls
// joined.
const std::vector<TouchShape>& TouchSystem::shapes() const {
    // A list kept from frame to frame: its storage stays, and the controls' short labels need none.
    shapes_.clear();
    if (!overlayShown_) return shapes_;
    for (TouchControl* c : controls_) {
        if (!c->isActiveAndEnabled()) continue;
        const float fade = c->layout().opacity;
        const bool picked = editing_ && c == selected_;
        if (auto* j = c->as<Joystick>()) {
            const float r = j->radiusPixels();
            shapes_.push_back({TouchShape::Kind::JoystickBase, j->originPixels(), r, j->held() || picked, "", false,
                               fade});
            shapes_.push_back({TouchShape::Kind::JoystickKnob, j->knobPixels(), r * 0.45f, j->held() || picked, "",
                               false, fade});
        } else if (auto* f = c->as<FireButton>()) {
            // In the editor a dimmed control is drawn undimmed, and the picked one as pressed.
            shapes_.push_back({TouchShape::Kind::FireButton, f->pixels(), f->radiusPixels(), f->held() || picked,
                               f->label, f->dimmed && !editing_, fade});
        } else if (auto* b = c->as<TouchButton>()) {
            shapes_.push_back({TouchShape::Kind::Button, b->pixels(), b->radiusPixels(), b->held() || b->on() || picked,
                               b->shownLabel(), b->dimmed && !editing_, fade});
        } else if (auto* l = c->as<LookArea>(); l && editing_) {
            // Shown only while editing: where a drag looks, its left edge the line to move.
            const engine::Vec4 a = l->laidOutArea();
            const engine::Vec2 lo = screenPoint({a.x, a.y}), hi = screenPoint({a.z, a.w});
            // The corners become a middle and half size: x from 640 to 1280 gives middle 960 and
            // half width 320.
            shapes_.push_back({TouchShape::Kind::Area, (lo + hi) * 0.5f, 0, picked, "LOOK", false, 1, (hi - lo) * 0.5f});
        }
    }
    return shapes_;
}

GSA_REGISTER_SYSTEM(TouchSystem, 310);

} // namespace touch
