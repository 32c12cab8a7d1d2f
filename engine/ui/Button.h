#pragma once
// A button: when pressed while shown and interactable it becomes the selected element and runs its
// action.
#include "engine/core/Action.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class Button : public Component {
public:
    bool interactable = true;
    ActionList onClick;

    // Presses the button as a tap would; false when it is hidden or not interactable.
    bool press();

    static void reflect(Reflect<Button>& r) {
        r.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    }
};

// The currently selected element: the control pressed last.
class Selection {
public:
    static GameObject* current();
    static void set(GameObject* selected);
};

} // namespace engine::ui
