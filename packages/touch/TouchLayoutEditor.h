#pragma once
// The layout editor of the settings screen: opens a screen holding a copy of the touch controls as
// a mission places them, where a finger or the mouse drags each one (the look area by its left
// edge), two sliders size and fade the one last picked up, and the joystick is chosen to float
// under the thumb or stay where it was put. Every change is stored at once (TouchLayout); a reset
// puts every control back.
#include "packages/touch/TouchLayout.h"

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace touch {

class TouchControl;

class TouchLayoutEditor : public engine::Component {
  public:
    engine::ObjectRef screen;  // the editor's screen, hidden until opened
    engine::ObjectRef surface; // its backdrop: a finger there reaches the controls
    engine::ComponentRef<engine::ui::Slider> sizeSlider;
    engine::ComponentRef<engine::ui::Slider> opacitySlider;
    engine::ComponentRef<engine::ui::Text> selectedText;
    engine::ObjectRef floatingButton;
    engine::ObjectRef fixedButton;

    void OpenTouchLayout();
    void CloseTouchLayout();
    void SizeChanged();
    void OpacityChanged();
    void JoystickFloating();
    void JoystickFixed();
    void ResetLayout();

    static void reflect(engine::Reflect<TouchLayoutEditor>& r) {
        r.field("screen", &TouchLayoutEditor::screen)
            .field("surface", &TouchLayoutEditor::surface)
            .field("sizeSlider", &TouchLayoutEditor::sizeSlider)
            .field("opacitySlider", &TouchLayoutEditor::opacitySlider)
            .field("selectedText", &TouchLayoutEditor::selectedText)
            .field("floatingButton", &TouchLayoutEditor::floatingButton)
            .field("fixedButton", &TouchLayoutEditor::fixedButton)
            .action("OpenTouchLayout", &TouchLayoutEditor::OpenTouchLayout)
            .action("CloseTouchLayout", &TouchLayoutEditor::CloseTouchLayout)
            .action("SizeChanged", &TouchLayoutEditor::SizeChanged)
            .action("OpacityChanged", &TouchLayoutEditor::OpacityChanged)
            .action("JoystickFloating", &TouchLayoutEditor::JoystickFloating)
            .action("JoystickFixed", &TouchLayoutEditor::JoystickFixed)
            .action("ResetLayout", &TouchLayoutEditor::ResetLayout);
    }

  protected:
    void update() override;
    void onDisable() override;

  private:
    std::vector<TouchControl*> controls() const;
    void changeSelected(float ControlLayout::*what, float value);
    void showSelected();
    void store();
    TouchControl* shown_ = nullptr; // the control the sliders show
    int drags_ = 0;
    bool syncing_ = false;
};

} // namespace touch
