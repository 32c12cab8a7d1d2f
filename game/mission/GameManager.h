#pragma once
// The mission manager of a game scene, on the object "GameManager". When the scene is created it
// builds the mission stored under LevelToPlay (its level shown, the player placed, weapons granted
// from the saved ownership and the catalogue's flags, enemies and pickups spawned, the objective
// typed); while the mission runs it keeps the HUD current and handles the in-mission buttons; when
// the mission is won or lost it opens the end panel and pays out.
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AsyncOperation;
namespace ui {
class Button;
class Slider;
class Text;
} // namespace ui
} // namespace engine

namespace shooter {
class FpsPlayer;
class Weapon;
class WeaponSwitcher;
} // namespace shooter

namespace LevelDataType {
struct LevelInformation;
}

class GameManager : public engine::Component {
  public:
    using Text = engine::ui::Text;
    using Object = engine::ObjectRef;

    Object player;
    Object sniper;
    Object m4;
    Object mp5;
    Object shootGun;
    Object ak47;
    Object grenade;
    Object gameUi;
    Object gunSwitchButton;
    engine::ComponentRef<Text> grenadeText;
    Object levelObjective;
    Object levelCompleteScreen;
    Object levelFaildScreen; // "Faild" here and below: the spelling the scene files use
    Object pauseScreen;
    Object loadingScreen;
    engine::ComponentRef<engine::ui::Slider> slider;
    engine::ComponentRef<Text> progressText;
    Object allLevels;
    // "Refrance" (and "minefrance") is how the scene files spell these fields, so the code keeps it.
    std::vector<engine::ObjectTemplate> enemyRefrance;
    engine::ObjectTemplate healthRefrance;
    engine::ObjectTemplate ammoRefrance;
    engine::ObjectTemplate grenadeRefrance;
    engine::ObjectTemplate m4Refrance;
    engine::ObjectTemplate minefrance;
    engine::ObjectTemplate explosiveBarrelRefrance;
    engine::ObjectTemplate destinationPointRefrance;
    engine::ComponentRef<Text> levelEnemyCountText;
    engine::ComponentRef<Text> bulletsAmmoCountText;
    engine::ComponentRef<Text> bulletsLeftCountText;
    std::string levelNo;
    int32_t levelEnemyCount = 0;
    std::vector<engine::ObjectRef> levelResources;
    engine::ComponentRef<Text> levelDescriptionText;
    engine::RoutineHandle printTextCoroutine;
    Object joystick;
    Object fireButton;
    Object cam;
    Object camWeapon;
    Object healthPackButton;
    bool pauseButtonClick = false;
    int32_t enemyKill = 0;
    // "Bounes" and "totle": spelt as the scene files name these fields.
    engine::ComponentRef<Text> enemyKillBounesText;
    engine::ComponentRef<Text> levelBounesText;
    engine::ComponentRef<Text> totleScoreText;
    // Greyed once the mission's payout has been doubled.
    engine::ComponentRef<engine::ui::Button> doubleRewardButton;

    // Interface buttons of the running mission.
    void ObjectiveContinue();
    void ShowObjective();
    void PauseGame();
    void ResumeGame();
    void HealthPackAds();
    void DoubleYourReward();
    void WeaponReload();
    void GoToMainMenu();
    // Mission end.
    void LevelComplete();
    void LevelFaild(); // spelt as the scenes' buttons and hooks call it
    void CalculateScore();
    void LevelRestart();
    void NextLevel();

    // Pauses as the pause button does, without its advert: the game went to the background.
    void PauseForBackground();

    // The mission number N (1-based) being played.
    int missionNumber() const { return mission_; }
    // True once LevelComplete or LevelFaild has started the one end routine of this scene.
    bool missionEnded() const { return ended_; }
    // The background load started by the loading panel, if any.
    const std::shared_ptr<engine::AsyncOperation>& loading() const { return loading_; }
    // The framework player and weapon switcher under `player`.
    shooter::FpsPlayer* fpsPlayer() const;
    shooter::WeaponSwitcher* weaponSwitcher() const;
    // The catalogue's record of the mission being played (an empty record when there is none).
    const LevelDataType::LevelInformation& MissionRecord() const;

    // "NN %" for a loader progress: p = progress / 0.9 clamped to [0, 1], i = p * 100 truncated,
    // shown as i - 1 (0 at i = 0), so the display never passes 99.
    static std::string ProgressLabel(float loaderProgress);

    static void reflect(engine::Reflect<GameManager>& r);

  protected:
    // The level container, the player rig with its framework parts, at least six enemy templates
    // and every spawned template must be in the scene.
    std::string validate() const override;
    void awake() override;
    // A mission whose scene arrives while the game is in the background (a full-screen advert
    // still showing) holds, its objective up, until the game comes back.
    void start() override;
    void update() override;
    void lateUpdate() override;
    // Losing the focus or going to the background pauses the mission as the pause button does
    // (without its advert); coming back leaves it paused until the player resumes.
    void onApplicationFocus(bool hasFocus) override;
    void onApplicationPause(bool paused) override;

  private:
    // Set-up, in the order the mission is built.
    void SetUpMission();
    void CheckPlayerWeapon(const LevelDataType::LevelInformation& info);
    void SpawnEnemies(engine::GameObject* level);
    void SpawnGroup(engine::GameObject* level, const char* group, const char* kind,
                    const engine::ObjectTemplate& tmpl);
    void SpawnAt(const engine::ObjectTemplate& tmpl, engine::GameObject* marker);
    engine::GameObject* LevelPart(engine::GameObject* level, const char* group, const char* kind = nullptr);
    shooter::Weapon* WeaponOf(engine::GameObject* o) const;
    void SetOwned(engine::GameObject* weapon, bool owned);
    void StartTyping();
    void RefreshHud();

    engine::Routine typeMyMessage(std::string _message);
    engine::Routine LoadAsynchronously(std::string sceneName);
    engine::Routine WaitForCompleteScreen();
    engine::Routine WaitForFaildScreen();
    engine::Routine DestroyLevelResources();
    void PlayerUiDisable();
    void Pause();
    void ShowLoading(const std::string& sceneName);

    int mission_ = 1;
    bool ended_ = false;
    std::shared_ptr<engine::AsyncOperation> loading_;
    // What the HUD shows, so labels are written only when a value changes.
    int shownReserve_ = INT32_MIN, shownClip_ = INT32_MIN, shownGrenades_ = INT32_MIN;
    bool warnedNoAds_ = false;
    bool heldAtStart_ = false; // arrived in the background: game time holds until the return
    // Under an advert the game itself showed, game time holds at 0 and comes back at this scale;
    // negative while no advert holds the mission.
    float advertHeldScale_ = -1;
};
