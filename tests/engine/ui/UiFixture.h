#pragma once
// A headless runtime with a screen of a chosen size and helpers to build canvases and elements.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <memory>

namespace ui_test {

using namespace engine;
using namespace engine::ui;

struct UiFixture {
    // The screen is width x height, turned upright when portrait (as the command line does).
    explicit UiFixture(int screenW = 1280, int screenH = 720, bool portrait = false) {
        RuntimeOptions o;
        o.width = screenW;
        o.height = screenH;
        o.portrait = portrait;
        rt = std::make_unique<Runtime>(o);
        Selection::set(nullptr);
    }

    // A canvas scaled with the screen from a reference resolution (width matching).
    GameObject* canvas(const char* name = "Canvas", Vec2 reference = {1280, 720}) {
        return createCanvas(name, reference);
    }

    static GameObject* element(const char* name, GameObject* parent, Vec2 pos, Vec2 size, bool image = true) {
        GameObject* o = GameObject::create(name, parent);
        auto& r = *o->addComponent<RectTransform>();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        if (image) o->addComponent<Image>();
        return o;
    }

    // A button that counts its clicks.
    static Button* button(const char* name, GameObject* parent, Vec2 pos, Vec2 size, int* clicks) {
        GameObject* o = element(name, parent, pos, size);
        auto* b = o->addComponent<Button>();
        if (clicks) b->onClick.addListener([clicks] { ++*clicks; });
        return b;
    }

    // Screen pixels (top-left origin) of a canvas-centred point in reference units.
    Vec2 screenOf(GameObject& o, Vec2 local = {0, 0}) {
        UiSystem::get()->layout();
        const Vec4 w = RectTransform::of(o).worldMatrix * Vec4(local, 0, 1);
        return {w.x, float(Screen::height()) - w.y};
    }

    void tap(Vec2 p, int id = 1) {
        pushPointerEvent({id, PointerEvent::Phase::Down, p, false});
        pushPointerEvent({id, PointerEvent::Phase::Up, p, false});
        rt->tick(1.0 / 60);
    }

    std::unique_ptr<Runtime> rt;
};

} // namespace ui_test
