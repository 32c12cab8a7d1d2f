#pragma once
// The splash controller: seeds a fresh install's saved values, shows the splash picture, asks for
// advertising consent until an answer is recorded (holding game time at 0 meanwhile), initialises
// the ad mediation package on every path and then loads the menu.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

class Loading : public engine::Component {
  public:
    float waitForSecond = 2; // seconds of game time, each of the two waits
    engine::ComponentRef<engine::ui::RectTransform> rectComponent;
    engine::ComponentRef<engine::ui::Image> imageComp;
    float rotateSpeed = 200; // degrees per second
    float openSpeed = 0.005f; // fill amount per frame
    float closeSpeed = 0.01f; // fill amount per frame
    engine::ObjectRef splash;
    engine::ObjectRef background;
    engine::ObjectRef GDPR;

    // The prompt's three answers.
    void Personal();
    void Random();
    void GDPR_Cancle(); // spelt as the splash scene's button calls it

    static void reflect(engine::Reflect<Loading>& r) {
        r.field("waitForSecond", &Loading::waitForSecond)
            .range(0, 60, "s")
            .field("rectComponent", &Loading::rectComponent)
            .field("imageComp", &Loading::imageComp)
            .field("up", &Loading::up)
            .field("rotateSpeed", &Loading::rotateSpeed)
            .range(-3600, 3600, "deg/s")
            .field("openSpeed", &Loading::openSpeed)
            .range(0, 1, "fraction/frame")
            .field("closeSpeed", &Loading::closeSpeed)
            .range(0, 1, "fraction/frame")
            .field("splash", &Loading::splash)
            .field("background", &Loading::background)
            .field("GDPR", &Loading::GDPR)
            .action("Personal", &Loading::Personal)
            .action("Random", &Loading::Random)
            .action("GDPR_Cancle", &Loading::GDPR_Cancle);
    }

  protected:
    void start() override;
    void update() override;

  private:
    engine::Routine RunSplash();
    engine::Routine LoadScene(std::string sceneName);
    void changeSize();
    void answer(const char* choice, int consent);

    bool up = true;
};
