/*
 * Keeps one selected object for the whole program, which a successful press replaces.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {
ObjectRef& selected() {
    static ObjectRef ref;
    return ref;
}
} // namespace

GameObject* Selection::current() {
    return selected().get();
}
void Selection::set(GameObject* o) {
    selected() = ObjectRef(o);
}

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Set before the action runs, so a selection made by the action stays.
    Selection::set(&gameObject());
    onClick.invoke();
    return true;
}

} // namespace engine::ui
