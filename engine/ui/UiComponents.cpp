/*
 * Reads and writes text alignments in scene files, and registers the interface's component types
 * and its system with the engine. One table of names serves both directions: reading takes an
 * index or an exact name, and writing gives the name.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ButtonSkin.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/PortraitLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/WorldLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <array>

namespace engine {

namespace {
// The order must match TextAnchor, because an index into this table is cast straight to the enum
// and back.
constexpr std::array<const char*, 9> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
}

void FieldIO<ui::TextAnchor>::read(const Json& j, ui::TextAnchor& v, LoadContext&) {
    // The number 4 gives MiddleCenter; a whole number outside 0 to 8 falls through to the error,
    // which leaves the value as it was.
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 9) {
        v = static_cast<ui::TextAnchor>(j.get<int>());
        return;
    }
    if (j.is_string())
        for (size_t i = 0; i < kAnchors.size(); ++i)
            if (j.get<std::string>() == kAnchors[i]) {
                v = static_cast<ui::TextAnchor>(i);
                return;
            }
    throw FieldError("expected an alignment such as \"MiddleCenter\"");
}

Json FieldIO<ui::TextAnchor>::write(const ui::TextAnchor& v) {
    // The remainder keeps the index within the table even for a value cast from outside the enum.
    return kAnchors[static_cast<size_t>(v) % 9];
}

} // namespace engine

// The names given here leave out the namespace.
GSA_COMPONENT_NAMED(engine::ui::RectTransform, "RectTransform");
GSA_COMPONENT_NAMED(engine::ui::Canvas, "Canvas");
GSA_COMPONENT_NAMED(engine::ui::CanvasScaler, "CanvasScaler");
GSA_COMPONENT_NAMED(engine::ui::GraphicRaycaster, "GraphicRaycaster");
GSA_COMPONENT_NAMED(engine::ui::RectMask2D, "RectMask2D");
GSA_COMPONENT_NAMED(engine::ui::CanvasGroup, "CanvasGroup");
GSA_COMPONENT_NAMED(engine::ui::Image, "Image");
GSA_COMPONENT_NAMED(engine::ui::ButtonSkin, "ButtonSkin");
GSA_COMPONENT_NAMED(engine::ui::Text, "Text");
GSA_COMPONENT_NAMED(engine::ui::Slider, "Slider");
GSA_COMPONENT_NAMED(engine::ui::Button, "Button");
GSA_COMPONENT_NAMED(engine::ui::ScrollRect, "ScrollRect");
GSA_COMPONENT_NAMED(engine::ui::WorldLabel, "WorldLabel");
GSA_COMPONENT_NAMED(engine::ui::PortraitLayout, "PortraitLayout");

// After the input system (which fills this frame's pointer events), before the game's handlers.
GSA_REGISTER_SYSTEM(engine::ui::UiSystem, 20);
