/*
 * Picks one of two sprite lists by the stored mission name and puts its sprites on the images when
 * the component is enabled.
 */
#include "game/frontend/LevelSprites.h"

#include "engine/prefs/Prefs.h"

GSA_COMPONENT(LevelSprites);

void LevelSprites::onEnable() {
    const std::string s = engine::Prefs::GetString("MissionName", "GamePlay");
    const std::vector<engine::SpriteRef>* pictures = nullptr;
    // A name other than these two leaves the pictures as they are.
    if (s == "GamePlay")
        pictures = &GamePlay;
    else if (s == "GamePlayNight")
        pictures = &GamePlayNight;
    else
        return;
    // Only the pictures that have a sprite at their index change.
    for (size_t i = 0; i < Level_Images.size() && i < pictures->size(); ++i)
        if (Level_Images[i]) Level_Images[i]->sprite = (*pictures)[i];
}
