/*
 * Runs the menu as a set of screens that button handlers switch on and off. Cash, unlocked
 * missions and the last selection live in Prefs and are read afresh when needed, so they also
 * carry over to other scenes. A game starts along one path: MissionSelect picks the scene,
 * PlayGame opens the mission list, LevelSelect saves the mission and types out its objective, and
 * StartGame loads the scene. Audio, adverts and game data may be absent; the steps that need them
 * are then skipped.
 */
#include "game/frontend/Menu.h"

#include "game/loading/LoadingProgress.h"
#include "game/ads/AdvertisementManager.h"
#include "game/data/GameData.h"
#include "game/data/LinkSettings.h"
#include "game/data/StaticKey.h"
#include "game/frontend/AudioController.h"
#include "game/ads/GameAnalyticsWithFirebase.h"
#include "game/frontend/SingletonCalls.h"

#include "engine/core/Log.h"
#include "engine/text/Strings.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <charconv>

GSA_COMPONENT(Menu);

using engine::Prefs;
using RewardType = AdvertisementManager::RewardType;

namespace {
constexpr float kTypingSecondsPerCharacter = 0.05f;

void show(engine::GameObject* o) {
    if (o) o->setActive(true);
}
void hide(engine::GameObject* o) {
    if (o) o->setActive(false);
}
void setText(engine::ui::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

// A level button's object name read as a decimal mission number (0 when it is not one).
int missionNumber(const std::string& name) {
    int n = 0;
    std::from_chars(name.data(), name.data() + name.size(), n);
    return n;
}

// Does nothing when no advert manager is found. The screen may be null, as it is for the quit
// prompt's advert, which gives no reward.
void showRewardedVideo(engine::GameObject* screen, RewardType reward, std::string_view step) {
    if (auto* ads = frontend::ads(step)) ads->ShowRewardedVideo(screen, reward);
}
} // namespace

void Menu::start() {
    // An earlier scene may have left game time at 0, as the splash does while it asks for consent;
    // waits in game time, such as the typing, would then never end.
    engine::Time::setTimeScale(1);
    if (AudioController::instance)
        AudioController::instance->PlayBackgroundMusic();
    else
        engine::Log::warning("AudioController missing: menu music skipped");
    if (auto* ads = frontend::ads("ShowBanner")) ads->ShowBanner();
    show(menuScreen);
    for (engine::GameObject* screen : std::initializer_list<engine::GameObject*>{
             exitScreen, settingScreen, missionScreen, levelScreen, weaponScreen, loadingScreen,
             moreCashScreen, rewardScreen})
        hide(screen);
    hideAk47ButtonWhenEarned();
    // Found by its path in the scene, so renaming TopBar or Quit would leave the button showing on
    // devices that cannot quit.
    if (!engine::Device::canQuit() && menuScreen)
        if (engine::GameObject* quit = menuScreen->findPath("TopBar/Quit")) hide(quit);
    UpdateCash();
    // Replaces any value the scene gave this field, so StartGame loads "GamePlay" unless
    // MissionSelect is called during this visit.
    mission = "GamePlay";
}

void Menu::update() {
    // Polled every frame, so a reward saved elsewhere shows up without a call to the menu.
    hideAk47ButtonWhenEarned();
    setText(rewardedVideoText, std::to_string(Prefs::GetInt(StaticKey::Rewarded_Video_AK47, 0)));
}

void Menu::onApplicationFocus(bool hasFocus) {
    hasFocus_ = hasFocus;
    followAway();
}

void Menu::onApplicationPause(bool paused) {
    paused_ = paused;
    followAway();
}

void Menu::followAway() {
    if (!AudioController::instance) return;
    // Focus and pause are reported separately, so music resumes only once both allow it: coming
    // out of the background without focus keeps it paused.
    if (!hasFocus_ || paused_)
        AudioController::instance->PauseAllMusic();
    else
        AudioController::instance->ResumeAllMusic();
}

void Menu::hideAk47ButtonWhenEarned() {
    // The activeSelf test avoids hiding the button again on every frame.
    if (Prefs::GetInt(StaticKey::AK47RewardedButton, 0) != 0 && aK47Button && aK47Button->activeSelf())
        hide(aK47Button);
}

// Cash is not polled, so code that changes GameCash while the menu is up must call this for the
// labels to follow.
void Menu::UpdateCash() {
    const std::string cash = std::to_string(Prefs::GetInt(StaticKey::GameCash, 0));
    setText(cashText1, cash);
    setText(cashText2, cash);
}

// Navigation.

void Menu::ExitScreen() {
    showRewardedVideo(nullptr, RewardType::NoReward, "quit prompt advert");
    hide(menuScreen);
    show(exitScreen);
}

void Menu::No() {
    frontend::clickSound();
    show(menuScreen);
    hide(exitScreen);
}

void Menu::Yes() {
    frontend::clickSound();
    engine::Device::quit();
}

void Menu::SettingScreen() {
    hide(menuScreen);
    show(settingScreen);
}

void Menu::WeaponScreen() {
    GameAnalyticsWithFirebase::logIfPresent("I_Am_In_Weapon_Shop");
    hide(menuScreen);
    show(weaponScreen);
}

void Menu::MissionScreen() {
    hide(menuScreen);
    show(missionScreen);
}

// Hides all three screens whichever is open, so one handler serves them all.
void Menu::Back() {
    frontend::clickSound();
    hide(missionScreen);
    hide(weaponScreen);
    hide(settingScreen);
    show(menuScreen);
}

// Rewarded offers.

void Menu::MoreCashScreen() {
    GameAnalyticsWithFirebase::logIfPresent("I_Am_In_More_Cash");
    show(moreCashScreen);
}

void Menu::MoreCashScreenClose() {
    frontend::clickSound();
    hide(moreCashScreen);
}

void Menu::ShowRewardedVideoFreeCash() {
    frontend::clickSound();
    hide(moreCashScreen);
    showRewardedVideo(rewardFreeCashScreen, RewardType::FreeCash, "free cash video");
}

void Menu::RewardFreeCashScreenClose() {
    frontend::clickSound();
    hide(rewardFreeCashScreen);
}

void Menu::ShowRewardedVideoAK47() {
    frontend::clickSound();
    showRewardedVideo(rewardScreen, RewardType::AK47, "AK-47 video");
}

void Menu::RewardScreenClose() {
    frontend::clickSound();
    hide(rewardScreen);
}

void Menu::ShowRewardedVideoLevel() {
    frontend::clickSound();
    showRewardedVideo(rewardLevelScreen, RewardType::Level, "mission unlock video");
}

void Menu::RewardLevelScreenClose() {
    frontend::clickSound();
    // The reward may have raised the number of unlocked missions, so the list is brought up to
    // date before it is uncovered.
    UnlockLevelInLevelMenu();
    hide(rewardLevelScreen);
}

// Links.

void Menu::shareOnTwitter() {
    frontend::clickSound();
    if (auto* ads = frontend::ads("shareOnTwitter")) ads->shareOnTwitter();
}

void Menu::shareOnFacebook() {
    frontend::clickSound();
    if (auto* ads = frontend::ads("shareOnFacebook")) ads->shareOnFacebook();
}

void Menu::RateUs() {
    frontend::clickSound();
    engine::Device::openUrl(LinkSettings::get().storePageLink(engine::Device::applicationIdentifier()));
    GameAnalyticsWithFirebase::logIfPresent("B_RateUs");
}

void Menu::MoreGame() {
    frontend::clickSound();
    engine::Device::openUrl(LinkSettings::get().developerPageById());
    GameAnalyticsWithFirebase::logIfPresent("B_MoreGame");
}

void Menu::ShowCrossPermotionAd() {
    frontend::crossPromotion("ShowAd");
}

// Mission selection.

void Menu::MissionSelect(const std::string& missionName) {
    // StartGame uses the member; the saved copy is not read back in this class.
    mission = missionName;
    Prefs::SetString("MissionName", missionName);
}

void Menu::PlayGame() {
    frontend::clickSound();
    show(levelScreen);
    hide(missionScreen);
    UnlockLevelInLevelMenu();
    // If the current selection is not a level button, as after pressing a play button, this
    // selects the mission from saved progress.
    LevelSelect();
}

void Menu::BackToMissionScreen() {
    hide(levelScreen);
    show(missionScreen);
}

void Menu::UnlockLevelInLevelMenu() {
    if (!levelScreenContent) return;
    const int count = levelScreenContent->childCount();
    // Locks every button first, so the loop below only has to open the earned ones.
    for (int i = 0; i < count; ++i)
        if (auto* b = levelScreenContent->child(i)->getComponent<engine::ui::Button>())
            b->interactable = false;
    const int unlocked = Prefs::GetInt(StaticKey::LevelCompleteByUser, 0);
    const int marked = Prefs::GetInt(StaticKey::LastLevelSelected, 1);
    // The bound is inclusive because the next mission opens too: 3 completed opens buttons 0 to 3,
    // missions 1 to 4. The count check matters once the last mission is done.
    for (int i = 0; i <= unlocked && i < count; ++i) {
        engine::GameObject* button = levelScreenContent->child(i);
        if (auto* b = button->getComponent<engine::ui::Button>()) b->interactable = true;
        // Such a button is already pressable by now; only its layers are left as they are.
        if (button->childCount() < 4) {
            engine::Log::warning("Level button \"{}\" has fewer than four children", button->name());
            continue;
        }
        show(button->child(1));
        show(button->child(2));
        hide(button->child(3));
        // LastLevelSelected counts from 1 and i from 0, so a saved 3 matches i = 2. Child 2 was
        // shown just above, which gives it back to the button selected before.
        if (marked == i + 1) hide(button->child(2));
    }
}

void Menu::LevelSelect() {
    frontend::clickSound();
    std::string n;
    engine::GameObject* selected = engine::ui::Selection::current();
    // A tagged level button supplies its own name. Otherwise saved progress does: a saved 3
    // selects mission 3 and scrolls to its button, and nothing saved selects mission 1. The
    // formatted number must match the button's object name to be found.
    if (selected && selected->compareTag("Level No")) {
        n = selected->name();
    } else {
        n = FormatTwoDigits(Prefs::GetInt(StaticKey::LevelCompleteByUser, 1));
        engine::GameObject* button = levelScreenContent ? levelScreenContent->findChild(n) : nullptr;
        if (button && scrollRectFocus) scrollRectFocus->SnapTo(engine::ui::RectTransform::of(*button));
    }
    Prefs::SetString(StaticKey::LevelToPlay, n);
    std::string description;
    // Missions count from 1 and the data from 0, so "07" asks for entry 6.
    if (GameData::instance)
        description =
            GameData::instance->getSelectedLevelInformation(missionNumber(n) - 1).getLevelDescription();
    else
        engine::Log::warning("GameData missing: no objective for mission {}", n);
    // An objective still being typed must stop first, or both routines would add letters to the
    // same label.
    stopAllRoutines();
    typing = startRoutine(typeMyMessage(description));
    // Saved before the list is redrawn, because UnlockLevelInLevelMenu reads it to place the mark.
    Prefs::SetInt(StaticKey::LastLevelSelected, missionNumber(n));
    UnlockLevelInLevelMenu();
}

engine::Routine Menu::typeMyMessage(std::string message) {
    setText(levelDescriptionText, "");
    // Typed out from the whole objective in the player's language; the partial texts are not looked up.
    if (levelDescriptionText) levelDescriptionText->localized = false;
    // Split into whole UTF-8 characters, so a letter of several bytes is never shown half written.
    // At 0.05 s each, 40 characters take about 2 s.
    for (const std::string& ch : engine::ui::utf8Characters(engine::strings::shown(message))) {
        if (levelDescriptionText) levelDescriptionText->text += ch;
        frontend::clickSound();
        co_await engine::WaitForSeconds{kTypingSecondsPerCharacter};
    }
    stopAllRoutines();
}

void Menu::StartGame() {
    frontend::clickSound();
    show(loadingScreen);
    hide(levelScreen);
    startRoutine(LoadAsynchronously(mission));
    // Typing must not run on: it ends with stopAllRoutines, which would also stop the loading
    // routine started just above.
    stopRoutine(typing);
    if (auto* ads = frontend::ads("ShowInterstitial")) ads->ShowInterstitial();
}

float Menu::LoadingBarValue(float progress) {
    return loading::barValue(progress);
}

std::string Menu::LoadingProgressText(float progress) {
    return loading::progressText(progress);
}

engine::Routine Menu::LoadAsynchronously(std::string sceneName) {
    // This is a plain function returning a routine, so loading begins at the call itself. The name
    // is used here before it is moved away below.
    auto load = engine::SceneManager::loadSceneAsync(sceneName);
    return loading::showLoadProgress(std::move(load), std::move(sceneName), slider, progressText);
}
