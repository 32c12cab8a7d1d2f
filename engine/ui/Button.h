#pragma once
// A button: when pressed while shown and interactable it becomes the selected element and runs its
// action. A graphic on the same object is tinted by the button's state (greyed when not interactable).
#include "engine/core/Action.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class Button : public Component {
  public:
    bool interactable = true;
    ActionList onClick;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The focus of keyboard or controller navigation.
    Color selectedColor{1.0f, 0.82f, 0.35f, 1};

    // Presses the button as a tap would; false when it is hidden or not interactable.
    bool press();
    // True while a pointer that went down on it is held.
    bool held() const { return held_; }

    static void reflect(Reflect<Button>& r) {
        r.field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .field("normalColor", &Button::normalColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("selectedColor", &Button::selectedColor);
    }

  private:
    friend class UiSystem;
    bool held_ = false;
};

// The currently selected element: the control pressed last (null after a press on nothing
// selectable).
class Selection {
  public:
    static GameObject* current();
    static void set(GameObject* selected);
};

} // namespace engine::ui
