#pragma once
// Fills the mission strip beyond its first and last cards: when the list centres one of its first
// missions, a lead panel (the campaign's progress) fills the strip to the left of the first card, and a
// closing panel does the same after the last one, so the strip never shows an empty half. The panels
// follow the content as it scrolls; the list's own buttons and their children are left alone.
#include "engine/core/Reflection.h"

namespace engine::ui {
class Text;
}

class MissionStripEnds : public engine::Component {
  public:
    engine::ObjectRef viewport; // the scroll view's rectangle
    engine::ObjectRef content;  // its content, the level buttons' parent
    engine::ObjectRef lead;
    engine::ObjectRef trail;
    engine::ComponentRef<engine::ui::Text> progressText; // "2 / 20 COMPLETE"
    float gap = 10; // reference units
    float cardHalfWidth = 100; // from the content's edge to the first card's centre

    static void reflect(engine::Reflect<MissionStripEnds>& r);

  protected:
    void onEnable() override;
    void lateUpdate() override;

  private:
    int frames_ = 0;
};
