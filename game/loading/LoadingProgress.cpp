/*
 * Turns a background load's raw progress into a bar value and a label, and polls the load once a
 * frame until it is done, fails or is cancelled.
 */
#include "game/loading/LoadingProgress.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace loading {

float barValue(float loaderProgress) {
    return std::clamp(loaderProgress / 0.9f, 0.0f, 1.0f);
}

std::string progressText(float loaderProgress) {
    // Progress 0.45 gives a bar of 0.5, so 50 and the label "49 %"; 0.9 gives "99 %", and the test
    // keeps 0 from becoming -1.
    const int i = static_cast<int>(barValue(loaderProgress) * 100);
    return std::to_string(i >= 1 ? i - 1 : 0) + " %";
}

// The parameters are copies because the routine outlives its caller; the shared pointer keeps the
// load alive meanwhile.
engine::Routine showLoadProgress(std::shared_ptr<engine::AsyncOperation> load, std::string sceneName,
                                 engine::ComponentRef<engine::ui::Slider> bar,
                                 engine::ComponentRef<engine::ui::Text> label) {
    if (!load) {
        engine::Log::error("Scene {} could not be loaded", sceneName);
        co_return;
    }
    while (!load->isDone()) {
        if (bar) bar->setValue(barValue(load->progress()));
        if (label) label->text = progressText(load->progress());
        if (load->failed()) {
            engine::Log::error("Scene {} could not be loaded", sceneName);
            co_return;
        }
        if (load->cancelled()) co_return;
        co_await engine::NextFrame{};
    }
}

} // namespace loading
