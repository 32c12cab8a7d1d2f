/*
 * Holds the images and one sprite list per mission set; enabling the component sets the sprites
 * from the matching list.
 */
#pragma once
// The mission list's pictures follow the mission set chosen last ("MissionName").
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/image/ImageFields.h"
#include "engine/ui/Image.h"

#include <vector>

class LevelSprites : public engine::Component {
  public:
    // Image i takes sprite i, so the three lists must share one order; an empty image reference is
    // skipped.
    std::vector<engine::ComponentRef<engine::ui::Image>> Level_Images;
    std::vector<engine::SpriteRef> GamePlay;
    std::vector<engine::SpriteRef> GamePlayNight;

    static void reflect(engine::Reflect<LevelSprites>& r) {
        r.field("Level_Images", &LevelSprites::Level_Images)
            .field("GamePlay", &LevelSprites::GamePlay)
            .field("GamePlayNight", &LevelSprites::GamePlayNight);
    }

  protected:
    void onEnable() override;
};
