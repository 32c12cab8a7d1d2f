#pragma once
// A text label.
#include "engine/core/Reflection.h"

#include <string>

namespace engine::ui {

class Text : public Component {
public:
    std::string text;
    static void reflect(Reflect<Text>& r) { r.field("text", &Text::text); }
};

} // namespace engine::ui
