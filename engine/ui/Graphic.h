#pragma once
// Something an interface rectangle draws: a colour, and whether it takes pointer hits.
#include "engine/core/Reflection.h"

namespace engine::ui {

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    static void reflect(Reflect<Graphic>& r) {
        r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
};

} // namespace engine::ui
