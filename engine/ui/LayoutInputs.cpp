#include "engine/ui/LayoutInputs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MenuNavigation.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

CanvasArea areaOf(const Canvas& canvas) {
    // The canvas covers the screen, or only its safe area: then every rectangle in it, full-screen
    // backdrops included, stays clear of the notch.
    Vec4 a{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (canvas.keepInSafeArea) {
        const SafeArea s = Device::safeArea();
        a = {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.width),
             static_cast<float>(s.height)};
    }
    auto* scaler = canvas.gameObject().getComponent<CanvasScaler>();
    return {a, scaler ? scaler->scaleFor(a.z, a.w) : 1.0f};
}

const GameObject* focusedObject() {
    return focusShown() ? Selection::current() : nullptr;
}

Color tintOf(const Button* button, const Slider* slider, const GameObject& o) {
    return tintOf(button, slider, o, focusedObject());
}

} // namespace engine::ui
