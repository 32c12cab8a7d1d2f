#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

GSA_COMPONENT_NAMED(engine::ui::Text, "Text");
GSA_COMPONENT_NAMED(engine::ui::Slider, "Slider");
GSA_COMPONENT_NAMED(engine::ui::Button, "Button");
