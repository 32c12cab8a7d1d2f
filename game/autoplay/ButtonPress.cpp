/*
 * Walks the scene's objects for a usable button bound to a named operation, then presses it
 * through the button's own press.
 */
#include "game/autoplay/ButtonPress.h"

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"

namespace autoplay {

using namespace engine;

GameObject* findButtonFor(std::string_view method, const ActionArg& arg) {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return true;
        auto* b = o.getComponent<ui::Button>();
        if (!b || !b->isActiveAndEnabled() || !b->interactable) return true;
        // A button may hold several calls, and one match is enough. An empty argument matches on
        // the method name alone; otherwise the stored argument must be equal too.
        for (const ActionCall& c : b->onClick.calls)
            if (c.method == method && (std::holds_alternative<std::monostate>(arg) || c.arg == arg)) {
                found = &o;
                return false;
            }
        return true;
    });
    return found;
}

bool pressButtonFor(std::string_view method, const ActionArg& arg) {
    GameObject* o = findButtonFor(method, arg);
    return o && o->getComponent<ui::Button>()->press();
}

} // namespace autoplay
