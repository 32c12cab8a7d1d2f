#pragma once
// The mission list's answer to a tap on a locked mission: a bubble of its own, above the locked
// button, says "Complete mission N first" (N the mission before it) and shakes, then goes after a
// moment, or at the next tap elsewhere. The locked button itself stays as the list leaves it (not interactable, its layers as the
// scene gives them). A drag that starts on a locked button scrolls the list and asks nothing.
#include "engine/core/Reflection.h"

#include <map>
#include <string>

namespace engine::ui {
class Text;
}

class LockedMissionHint : public engine::Component {
  public:
    engine::ObjectRef content; // the level buttons' parent
    engine::ObjectRef bubble;
    engine::ComponentRef<engine::ui::Text> bubbleText;
    float showSeconds = 1.6f; // real time: the list runs at any time scale
    float tapSlop = 24;       // pixels a finger may move and still tap

    // The bubble's words for a locked mission numbered `mission`.
    static std::string Message(int mission);
    // Answers a tap on this locked level button (the driver and tests call it as a tap would).
    void AnswerTap(engine::GameObject* levelButton);

    static void reflect(engine::Reflect<LockedMissionHint>& r);

  protected:
    void onEnable() override;
    void update() override;

  private:
    engine::GameObject* lockedButtonAt(engine::Vec2 screenPoint) const;
    engine::Routine ShowAndShake();
    void hide();
    std::map<int, std::pair<engine::Vec2, engine::GameObject*>> downs_; // pointer id -> where and on what
    engine::RoutineHandle showing_;
    engine::Vec2 restPosition_{0, 0};
};
