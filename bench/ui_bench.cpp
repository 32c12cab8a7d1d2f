// Laying out and hit-testing a canvas of many elements, headless.
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// A canvas of `count` elements: rows of panels, each with a button and a label, like a menu list.
void buildCanvas(int count) {
    GameObject* canvas = ui::createCanvas("Canvas", {1280, 720});
    GameObject* panel = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            panel = GameObject::create("Row", canvas);
            auto* r = panel->addComponent<ui::RectTransform>();
            r->anchorMin = {0, 1};
            r->anchorMax = {1, 1};
            r->pivot = {0.5f, 1};
            r->sizeDelta = {-40, 60};
            r->anchoredPosition = {0, -20.0f - 65 * (i / 10)};
            panel->addComponent<ui::Image>()->color = {0.1f, 0.1f, 0.1f, 0.5f};
            ++i;
        }
        GameObject* o = GameObject::create("Item", panel);
        auto* r = o->addComponent<ui::RectTransform>();
        r->anchorMin = r->anchorMax = {0, 0.5f};
        r->anchoredPosition = {60.0f + 120 * (i % 10), 0};
        r->sizeDelta = {110, 50};
        if (i % 3 == 0) {
            auto* t = o->addComponent<ui::Text>();
            t->text = "Mission " + std::to_string(i);
            t->resizeTextForBestFit = true;
        } else {
            o->addComponent<ui::Image>();
            o->addComponent<ui::Button>();
        }
    }
}

void BM_UiLayout(benchmark::State& state) {
    RuntimeOptions o;
    Runtime rt(o);
    buildCanvas(static_cast<int>(state.range(0)));
    auto* ui = ui::UiSystem::get();
    float x = 0;
    for (auto _ : state) {
        x = x > 1200 ? 0 : x + 37;
        benchmark::DoNotOptimize(ui->raycast({x, 30 + x / 3})); // a fresh layout, then one hit test
    }
    state.counters["elements"] = static_cast<double>(ui->items().size());
}
BENCHMARK(BM_UiLayout)->Arg(200)->Unit(benchmark::kMicrosecond);

// Whole frames of a runtime holding only that canvas while nothing in it changes (a HUD at rest),
// and while one label's text changes every frame (a clock): what the interface costs a frame.
void uiFrames(benchmark::State& state, bool ticking) {
    RuntimeOptions o;
    Runtime rt(o);
    buildCanvas(static_cast<int>(state.range(0)));
    GameObject* clock = GameObject::create("Clock", find("Canvas"));
    clock->addComponent<ui::RectTransform>()->sizeDelta = {200, 40};
    auto* label = clock->addComponent<ui::Text>();
    rt.tick(1.0 / 60);
    auto* ui = ui::UiSystem::get();
    const uint64_t before = ui->layoutCount();
    int frame = 0;
    for (auto _ : state) {
        if (ticking) {
            const int f = frame++;
            label->text = std::to_string(f / 60) + ":" + std::to_string(f % 60);
        }
        rt.tick(1.0 / 60);
    }
    state.counters["layouts"] = benchmark::Counter(static_cast<double>(ui->layoutCount() - before),
                                                   benchmark::Counter::kAvgIterations);
}

// Whole frames while one element of that canvas changes every frame: a pointer that turns (the
// damage indicator's pivot), or a badge shown and hidden in turn. Counts the layout passes, the
// full ones among them and the rectangles placed, a frame.
void uiChangeFrames(benchmark::State& state, bool turn) {
    RuntimeOptions o;
    Runtime rt(o);
    buildCanvas(static_cast<int>(state.range(0)));
    GameObject* pivot = GameObject::create("Pivot", find("Canvas"));
    pivot->addComponent<ui::RectTransform>()->sizeDelta = {300, 300};
    GameObject* pointer = GameObject::create("Pointer", pivot);
    auto* r = pointer->addComponent<ui::RectTransform>();
    r->anchoredPosition = {0, 120};
    r->sizeDelta = {40, 60};
    pointer->addComponent<ui::Image>();
    rt.tick(1.0 / 60);
    auto* ui = ui::UiSystem::get();
    const uint64_t layouts = ui->layoutCount(), full = ui->fullLayoutCount(), rects = ui->rectsLaidOut();
    int frame = 0;
    for (auto _ : state) {
        const int f = frame++;
        if (turn)
            pivot->transform().setLocalRotation(glm::angleAxis(glm::radians(float(f % 360)), Vec3(0, 0, 1)));
        else
            pointer->setActive(f % 2 == 0);
        rt.tick(1.0 / 60);
    }
    auto perFrame = [&](uint64_t n) { return benchmark::Counter(double(n), benchmark::Counter::kAvgIterations); };
    state.counters["layouts"] = perFrame(ui->layoutCount() - layouts);
    state.counters["fullLayouts"] = perFrame(ui->fullLayoutCount() - full);
    state.counters["rects"] = perFrame(ui->rectsLaidOut() - rects);
}
void BM_UiTurnFrame(benchmark::State& state) {
    uiChangeFrames(state, true);
}
BENCHMARK(BM_UiTurnFrame)->Arg(200)->Unit(benchmark::kMicrosecond);
void BM_UiToggleFrame(benchmark::State& state) {
    uiChangeFrames(state, false);
}
BENCHMARK(BM_UiToggleFrame)->Arg(200)->Unit(benchmark::kMicrosecond);
void BM_UiStillFrame(benchmark::State& state) {
    uiFrames(state, false);
}
BENCHMARK(BM_UiStillFrame)->Arg(200)->Unit(benchmark::kMicrosecond);
void BM_UiClockFrame(benchmark::State& state) {
    uiFrames(state, true);
}
BENCHMARK(BM_UiClockFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
