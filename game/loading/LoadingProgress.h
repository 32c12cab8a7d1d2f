#pragma once
// The loading bar shown while a scene loads in the background (the menu starting a mission, a
// mission going back to the menu or on to the next one).
#include "engine/core/ComponentRef.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
namespace ui {
class Slider;
class Text;
} // namespace ui
} // namespace engine

namespace loading {

// The bar's value for a load's progress: full at 0.9, where only the switch to the scene is left.
float barValue(float loaderProgress);
// The label beside the bar: the bar's percentage less one, so it never reads 100 ("42 %").
std::string progressText(float loaderProgress);

// Keeps the bar and its label current each frame while the background load runs. A load that
// cannot start or fails writes "Scene NAME could not be loaded" (the bar showing where it stopped)
// and ends the routine; so does a cancelled one, without the line.
engine::Routine showLoadProgress(std::shared_ptr<engine::AsyncOperation> load, std::string sceneName,
                                 engine::ComponentRef<engine::ui::Slider> bar,
                                 engine::ComponentRef<engine::ui::Text> label);

} // namespace loading
