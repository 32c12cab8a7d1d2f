#pragma once
// The menu controller on the object "Menu": owns the menu scene's screens, shows the cash, starts
// the menu music and the banner, offers the rewarded videos, opens the store and share links, and
// runs the mission selection (set choice, mission list, objective typing, loading the game scene).
#include "game/frontend/ScrollRectFocus.h"

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

class Menu : public engine::Component {
  public:
    // The references from here down to rewardedVideoText are each listed in reflect under their
    // own name. A reference added here without an entry there cannot be filled by name.
    engine::ComponentRef<engine::ui::Text> cashText1;
    engine::ComponentRef<engine::ui::Text> cashText2;
    engine::ObjectRef menuScreen;
    engine::ObjectRef exitScreen;
    engine::ObjectRef settingScreen;
    engine::ObjectRef missionScreen;
    engine::ObjectRef levelScreen;
    engine::ObjectRef weaponScreen;
    engine::ObjectRef levelScreenContent;
    engine::ComponentRef<engine::ui::Text> levelDescriptionText;
    engine::ObjectRef loadingScreen;
    engine::ObjectRef rewardScreen;
    engine::ObjectRef rewardFreeCashScreen;
    engine::ObjectRef rewardLevelScreen;
    engine::ObjectRef moreCashScreen;
    // loading::showLoadProgress takes a slider and a text reference of these same types and tests
    // each before use, so there a missing one merely leaves out its half of the display.
    engine::ComponentRef<engine::ui::Slider> slider;
    engine::ComponentRef<engine::ui::Text> progressText;
    // Its SnapTo moves nothing unless the ScrollRectFocus has both its own scrollRect and its
    // contentPanel set, so filling this reference alone does not make the list jump.
    engine::ComponentRef<ScrollRectFocus> scrollRectFocus;
    engine::ObjectRef aK47Button;
    engine::ComponentRef<engine::ui::Text> rewardedVideoText;

    void UpdateCash();

    // Navigation.
    void ExitScreen();
    void No();
    void Yes();
    void SettingScreen();
    void WeaponScreen();
    void MissionScreen();
    void Back();

    // Rewarded offers.
    void MoreCashScreen();
    void MoreCashScreenClose();
    void ShowRewardedVideoFreeCash();
    void RewardFreeCashScreenClose();
    void ShowRewardedVideoAK47();
    void RewardScreenClose();
    void ShowRewardedVideoLevel();
    void RewardLevelScreenClose();

    // Links.
    void shareOnTwitter();
    void shareOnFacebook();
    void RateUs();
    void MoreGame();
    void ShowCrossPermotionAd(); // "Permotion": the menu scene's button calls it so

    // Mission selection.
    void MissionSelect(const std::string& missionName);
    void PlayGame();
    void BackToMissionScreen();
    void LevelSelect();
    void StartGame();

    // The loading label for a background load's progress: the bar is full at 0.9, and the label
    // runs from "0 %" to "99 %", never "100 %".
    static float LoadingBarValue(float progress);
    // Static like LoadingBarValue: both work from their argument without a Menu object and cannot
    // read its slider or label.
    static std::string LoadingProgressText(float progress);

    // The set chosen in this visit, which is also the game scene StartGame loads.
    const std::string& chosenMission() const { return mission; }

    // Ties each name string to a member. Actions are looked up by these strings at run time, so
    // renaming a method in C++ is harmless while its string stays, but changing a string breaks
    // whatever still uses the old one, and the compiler does not notice.
    static void reflect(engine::Reflect<Menu>& r) {
        r.field("cashText1", &Menu::cashText1)
            .field("cashText2", &Menu::cashText2)
            .field("menuScreen", &Menu::menuScreen)
            .field("exitScreen", &Menu::exitScreen)
            .field("settingScreen", &Menu::settingScreen)
            .field("missionScreen", &Menu::missionScreen)
            .field("levelScreen", &Menu::levelScreen)
            .field("weaponScreen", &Menu::weaponScreen)
            .field("levelScreenContent", &Menu::levelScreenContent)
            .field("levelDescriptionText", &Menu::levelDescriptionText)
            .field("loadingScreen", &Menu::loadingScreen)
            .field("rewardScreen", &Menu::rewardScreen)
            .field("rewardFreeCashScreen", &Menu::rewardFreeCashScreen)
            .field("rewardLevelScreen", &Menu::rewardLevelScreen)
            .field("moreCashScreen", &Menu::moreCashScreen)
            .field("slider", &Menu::slider)
            .field("progressText", &Menu::progressText)
            .field("scrollRectFocus", &Menu::scrollRectFocus)
            .field("aK47Button", &Menu::aK47Button)
            .field("rewardedVideoText", &Menu::rewardedVideoText)
            .field("mission", &Menu::mission)
            .choices({"GamePlay", "GamePlayNight"})
            .action("UpdateCash", &Menu::UpdateCash)
            .action("ExitScreen", &Menu::ExitScreen)
            .action("No", &Menu::No)
            .action("Yes", &Menu::Yes)
            .action("SettingScreen", &Menu::SettingScreen)
            .action("WeaponScreen", &Menu::WeaponScreen)
            .action("MissionScreen", &Menu::MissionScreen)
            .action("Back", &Menu::Back)
            .action("MoreCashScreen", &Menu::MoreCashScreen)
            .action("MoreCashScreenClose", &Menu::MoreCashScreenClose)
            .action("ShowRewardedVideoFreeCash", &Menu::ShowRewardedVideoFreeCash)
            .action("RewardFreeCashScreenClose", &Menu::RewardFreeCashScreenClose)
            .action("ShowRewardedVideoAK47", &Menu::ShowRewardedVideoAK47)
            .action("RewardScreenClose", &Menu::RewardScreenClose)
            .action("ShowRewardedVideoLevel", &Menu::ShowRewardedVideoLevel)
            .action("RewardLevelScreenClose", &Menu::RewardLevelScreenClose)
            .action("shareOnTwitter", &Menu::shareOnTwitter)
            .action("shareOnFacebook", &Menu::shareOnFacebook)
            .action("RateUs", &Menu::RateUs)
            .action("MoreGame", &Menu::MoreGame)
            .action("ShowCrossPermotionAd", &Menu::ShowCrossPermotionAd)
            .action("MissionSelect", &Menu::MissionSelect)
            .action("PlayGame", &Menu::PlayGame)
            .action("BackToMissionScreen", &Menu::BackToMissionScreen)
            .action("LevelSelect", &Menu::LevelSelect)
            .action("StartGame", &Menu::StartGame);
    }

  protected:
    void awake() override;
    void start() override;
    void update() override;
    // The menu music pauses while the game is away (focus lost, or in the background) and resumes
    // on its return.
    void onApplicationFocus(bool hasFocus) override;
    void onApplicationPause(bool paused) override;

  private:
    void UnlockLevelInLevelMenu();
    // The text is taken by value on purpose, here and in LoadAsynchronously: a routine goes on
    // after the call that started it has returned, and a reference to the caller's string could
    // dangle by then.
    engine::Routine typeMyMessage(std::string message);
    engine::Routine LoadAsynchronously(std::string sceneName);
    void hideAk47ButtonWhenEarned();

    void followAway();

    // There is room for one handle. Overwriting it while its routine still runs would lose the
    // means to stop that routine.
    engine::RoutineHandle typing;
    // Private, yet registered in reflect with the choices "GamePlay" and "GamePlayNight", the same
    // two strings MissionSprites::UpdateMissionFrame accepts. A new set has to be added in both
    // places.
    std::string mission;
    // Focus and pause are reported by separate callbacks and can overlap, so each has its own
    // flag: regaining one does not prove that the other is over. The starting values, true here
    // and false for paused_, describe a game in the foreground.
    bool hasFocus_ = true;
    bool paused_ = false;
};
