// A whole frame in the real window under a private X server (Mesa's software renderer): 2,000 lit
// primitives seen by a camera, plus a 200-element canvas.
#include "tests/engine/render/XvfbServer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void BM_RenderFrame(benchmark::State& state) {
    // Declared before the runtime and so destroyed after it: the server outlives the window that
    // is connected to it.
    testing_support::XvfbServer xvfb;
    if (!xvfb.start()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    RuntimeOptions o;
    o.headless = false;
    Runtime rt(o);
    // Creating the runtime does not prove that a window opened, so this is checked before the
    // scene is built; the run is then reported as skipped and not timed.
    if (!Window::current()) {
        state.SkipWithError("no window");
        return;
    }
    GameObject* cam = GameObject::create("Main Camera");
    cam->addComponent<Camera>();
    cam->transform().setPosition({0, 12, -30});
    cam->transform().setLocalEulerAngles({25, 0, 0});
    GameObject::create("Sun")->addComponent<Light>()->transform().setLocalEulerAngles({50, -30, 0});
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Capsule};
    // A grid of 50 columns and 40 rows, 1.5 apart: x runs from -37 to 36.5 and z from 0 to 58.5,
    // in front of the camera at z -30. Shape, red and blue repeat every 4, 7 and 11 props, so one
    // combination returns only after 308 props.
    for (int i = 0; i < 2000; ++i) {
        GameObject* p = GameObject::create("Prop");
        auto* r = p->addComponent<MeshRenderer>();
        r->mesh = Mesh::primitive(kinds[i % 4]);
        r->material.color = {0.3f + 0.1f * (i % 7), 0.4f, 0.3f + 0.05f * (i % 11), 1};
        p->transform().setPosition({float(i % 50) * 1.5f - 37, 0.5f, float(i / 50) * 1.5f});
    }
    GameObject* canvas = ui::createCanvas("Canvas", {1280, 720});
    // Twenty columns and ten rows at a pitch of 60, offset from the canvas's top left corner.
    // Element 45 is column 5, row 2, at x 340 and y -150; the last row is at y -570, still within
    // the 720 high canvas.
    for (int i = 0; i < 200; ++i) {
        GameObject* e = GameObject::create("Element", canvas);
        auto* rt2 = e->addComponent<ui::RectTransform>();
        rt2->anchorMin = rt2->anchorMax = {0, 1};
        rt2->anchoredPosition = {40.0f + 60 * (i % 20), -30.0f - 60 * (i / 20)};
        rt2->sizeDelta = {50, 50};
        // Every fourth element is a label, which gives 50 texts and 150 images with buttons.
        if (i % 4 == 0) {
            auto* t = e->addComponent<ui::Text>();
            t->text = std::to_string(i);
            t->color = {1, 1, 1, 1};
        } else {
            e->addComponent<ui::Image>()->color = {1, 1, 1, 0.6f};
            e->addComponent<ui::Button>();
        }
    }
    rt.tick(1.0 / 60); // uploads meshes and text once
    for (auto _ : state)
        rt.tick(1.0 / 60);
    state.counters["drawCalls"] = rt.system<RenderSystem>()->drawCalls();
}
// Frames here take milliseconds, so the run is held to at least two seconds to average over enough
// of them.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
