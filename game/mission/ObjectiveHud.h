#pragma once
// The HUD's statement of what the mission asks. A mission won by killing shows the enemies left; an
// escape mission shows "EXTRACTION" with the distance to the goal and, over the world, a marker
// on the goal with the same distance (pinned to the screen's edge, pointing the way, while the goal
// is off screen or behind the player); its enemy counter moves below.
#include "engine/core/Reflection.h"

#include <string>

namespace engine::ui {
class Text;
}

class ObjectiveHud : public engine::Component {
  public:
    engine::ObjectRef gameManager;
    engine::ObjectRef enemyCounter; // the box with the enemies left
    engine::ObjectRef goalPanel;    // the box with the escape goal's distance
    engine::ComponentRef<engine::ui::Text> goalDistance;
    engine::ObjectRef markerLayer; // a full-screen rectangle of the HUD that holds the marker
    engine::ObjectRef marker;
    engine::ComponentRef<engine::ui::Text> markerDistance;
    float edgeMargin = 56;           // in the HUD's units: how far the pinned marker keeps from the edge
    float counterBelowGoal = -108;   // the enemy counter's height in an escape mission

    // The escape goal of the running mission, if any.
    engine::GameObject* goal() const;
    // Distance as shown: whole metres, "12 m".
    static std::string DistanceLabel(float metres);

    static void reflect(engine::Reflect<ObjectiveHud>& r);

  protected:
    void start() override;
    void lateUpdate() override;

  private:
    void placeMarker(engine::GameObject* goal);
    int shownMetres_ = -1;
    bool escape_ = false;
};
