#pragma once
// On a settings button that is greyed out while its choice is in force (sound on, 60 frames a second,
// ...): shows a lit mark on it while it is greyed, so the greyed button reads as "chosen", not "off".
#include "engine/core/Reflection.h"

namespace engine::ui {
class Button;
}

class InForceMark : public engine::Component {
  public:
    engine::ObjectRef mark;

    static void reflect(engine::Reflect<InForceMark>& r) { r.field("mark", &InForceMark::mark); }

  protected:
    void onEnable() override { update(); }
    void update() override;
};
