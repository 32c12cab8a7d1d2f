/*
 * Runs one mission from set-up to exit. On creation it reads the chosen mission number from the
 * preferences, shows that level, arms the player by the catalogue record and spawns enemies and
 * props at the level's markers. Each frame it refreshes the ammunition labels and the health
 * offer. Pausing, adverts and end panels all work through the global time scale, with a few flags
 * recording who holds it. A mission ends once, by completion or failure, and leaving it loads a
 * scene behind the loading screen.
 */
#include "game/mission/GameManager.h"

#include "game/loading/LoadingProgress.h"
#include "game/ads/AdvertisementManager.h"
#include "game/ads/GameAnalyticsWithFirebase.h"
#include "game/data/CashSum.h"
#include "game/data/GameData.h"
#include "game/data/StaticKey.h"
#include "game/frontend/AudioController.h"
#include "game/mission/MissionHooks.h"
#include "game/mission/MissionServices.h"

#include "engine/core/Log.h"
#include "engine/text/Strings.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <algorithm>
#include <charconv>

using engine::GameObject;
using engine::Log;
using engine::Prefs;
using LevelDataType::LevelInformation;

GSA_COMPONENT(GameManager);

namespace {

constexpr float kTypingDelay = 0.05f;
constexpr float kEndPanelDelay = 2.0f;
// Below 80 hit points the health pack may be offered; above 90 regeneration is switched off. From
// 80 to 90 RefreshHud does neither, apart from hiding an offer that is still showing.
constexpr float kHealthPackBelow = 80;
constexpr float kRegenerationOffAbove = 90;
// Enemies are drawn from the first six templates; entries after those are never spawned. validate
// asks for at least this many, and SpawnEnemies makes do with fewer.
constexpr int kEnemyTemplatesDrawn = 6;

// Accepts null, so a panel or button that is not assigned in the scene is skipped without a check
// at each call.
void show(GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

void setText(engine::ui::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// The mission number a LevelToPlay text holds, or 0 when it holds none.
int parseMission(const std::string& text) {
    int n = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number: "07" gives 7, while "7a" and an empty text give 0. A
    // negative number does come back as parsed, so the caller has to check the range.
    if (err != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return n;
}

// Position and rotation are copied in world space but scale is the local one, so the target takes
// on its parent's scale as well.
void copyPose(const GameObject& from, GameObject& to) {
    to.transform().setPosition(from.transform().position());
    to.transform().setRotation(from.transform().rotation());
    to.transform().setLocalScale(from.transform().localScale());
}

void setFarClip(GameObject* o, float distance) {
    if (!o) return;
    if (auto* c = o->getComponent<engine::Camera>()) c->farClipPlane = distance;
}

} // namespace

void GameManager::reflect(engine::Reflect<GameManager>& r) {
    // These strings are the names by which fields and actions are found from outside. The escape
    // goal, for one, calls "LevelComplete" by name, so renaming an entry here breaks such callers
    // even though the C++ still compiles.
    r.field("player", &GameManager::player)
        .field("sniper", &GameManager::sniper)
        .field("m4", &GameManager::m4)
        .field("mp5", &GameManager::mp5)
        .field("shootGun", &GameManager::shootGun)
        .field("ak47", &GameManager::ak47)
        .field("grenade", &GameManager::grenade)
        .field("gameUi", &GameManager::gameUi)
        .field("gunSwitchButton", &GameManager::gunSwitchButton)
        .field("grenadeText", &GameManager::grenadeText)
        .field("levelObjective", &GameManager::levelObjective)
        .field("levelCompleteScreen", &GameManager::levelCompleteScreen)
        .field("levelFaildScreen", &GameManager::levelFaildScreen)
        .field("pauseScreen", &GameManager::pauseScreen)
        .field("loadingScreen", &GameManager::loadingScreen)
        .field("slider", &GameManager::slider)
        .field("progressText", &GameManager::progressText)
        .field("allLevels", &GameManager::allLevels)
        .field("enemyRefrance", &GameManager::enemyRefrance)
        .field("healthRefrance", &GameManager::healthRefrance)
        .field("ammoRefrance", &GameManager::ammoRefrance)
        .field("grenadeRefrance", &GameManager::grenadeRefrance)
        .field("m4Refrance", &GameManager::m4Refrance)
        .field("minefrance", &GameManager::minefrance)
        .field("explosiveBarrelRefrance", &GameManager::explosiveBarrelRefrance)
        .field("destinationPointRefrance", &GameManager::destinationPointRefrance)
        .field("levelEnemyCountText", &GameManager::levelEnemyCountText)
        .field("bulletsAmmoCountText", &GameManager::bulletsAmmoCountText)
        .field("bulletsLeftCountText", &GameManager::bulletsLeftCountText)
        .field("levelNo", &GameManager::levelNo)
        .field("levelEnemyCount", &GameManager::levelEnemyCount)
        .range(0, 1000, "count")
        .field("levelResources", &GameManager::levelResources)
        .field("levelDescriptionText", &GameManager::levelDescriptionText)
        .field("printTextCoroutine", &GameManager::printTextCoroutine)
        .field("joystick", &GameManager::joystick)
        .field("fireButton", &GameManager::fireButton)
        .field("cam", &GameManager::cam)
        .field("camWeapon", &GameManager::camWeapon)
        .field("healthPackButton", &GameManager::healthPackButton)
        .field("pauseButtonClick", &GameManager::pauseButtonClick)
        .field("enemyKill", &GameManager::enemyKill)
        .range(0, 1000, "count")
        .field("enemyKillBounesText", &GameManager::enemyKillBounesText)
        .field("levelBounesText", &GameManager::levelBounesText)
        .field("totleScoreText", &GameManager::totleScoreText)
        .field("doubleRewardButton", &GameManager::doubleRewardButton)
        .action("ObjectiveContinue", &GameManager::ObjectiveContinue)
        .action("ShowObjective", &GameManager::ShowObjective)
        .action("PauseGame", &GameManager::PauseGame)
        .action("ResumeGame", &GameManager::ResumeGame)
        .action("HealthPackAds", &GameManager::HealthPackAds)
        .action("DoubleYourReward", &GameManager::DoubleYourReward)
        .action("WeaponReload", &GameManager::WeaponReload)
        .action("GoToMainMenu", &GameManager::GoToMainMenu)
        .action("LevelComplete", &GameManager::LevelComplete)
        .action("LevelFaild", &GameManager::LevelFaild)
        .action("CalculateScore", &GameManager::CalculateScore)
        .action("LevelRestart", &GameManager::LevelRestart)
        .action("NextLevel", &GameManager::NextLevel);
}

// Returns the first problem found as text, or an empty string when the set-up is complete.
// SetUpMission meets the same gaps with an error line and carries on with what it has.
std::string GameManager::validate() const {
    if (!allLevels) return "allLevels: no level container";
    if (!player) return "player: no player rig";
    if (!fpsPlayer()) return "player: no child \"FPS Player\" with a framework player";
    if (!weaponSwitcher()) return "player: no child \"FPS Weapons\" with a weapon switcher";
    if (static_cast<int>(enemyRefrance.size()) < kEnemyTemplatesDrawn)
        return "enemyRefrance: " + std::to_string(enemyRefrance.size()) + " enemy templates where at least " +
               std::to_string(kEnemyTemplatesDrawn) + " are needed";
    for (size_t i = 0; i < enemyRefrance.size(); ++i)
        if (!enemyRefrance[i]) return "enemyRefrance: template " + std::to_string(i) + " is empty";
    // The table holds pointers to the members with their field names, so the message can name the
    // empty field. Without a template, SpawnAt would log an error for each marker and spawn
    // nothing there.
    const std::pair<const char*, const engine::ObjectTemplate*> spawned[] = {
        {"healthRefrance", &healthRefrance},
        {"ammoRefrance", &ammoRefrance},
        {"grenadeRefrance", &grenadeRefrance},
        {"m4Refrance", &m4Refrance},
        {"minefrance", &minefrance},
        {"explosiveBarrelRefrance", &explosiveBarrelRefrance},
        {"destinationPointRefrance", &destinationPointRefrance}};
    for (const auto& [field, tmpl] : spawned)
        if (!*tmpl) return std::string(field) + ": no template";
    return {};
}

// The player rig is searched by child name at each call and nothing is cached. The result is null
// when the rig, the child or its component is missing, so callers have to test it.
shooter::FpsPlayer* GameManager::fpsPlayer() const {
    GameObject* p = player ? player->findChild("FPS Player") : nullptr;
    return p ? p->getComponent<shooter::FpsPlayer>() : nullptr;
}

shooter::WeaponSwitcher* GameManager::weaponSwitcher() const {
    GameObject* w = player ? player->findChild("FPS Weapons") : nullptr;
    return w ? w->getComponent<shooter::WeaponSwitcher>() : nullptr;
}

shooter::Weapon* GameManager::WeaponOf(GameObject* o) const {
    return o ? o->getComponent<shooter::Weapon>() : nullptr;
}

void GameManager::SetOwned(GameObject* weapon, bool owned) {
    if (auto* w = WeaponOf(weapon)) w->owned = owned;
}

// Set-up runs in the creation handler: the player, its weapons and the enemies start on the first
// frame, after everything they read has been written here.
void GameManager::awake() {
    mission::bindMissionHooks();
    SetUpMission();
}

// The order of the weapon steps matters, because later ones overwrite earlier ones: saved
// ownership first, then the M4 rule, the premium weapon, the sniper rifle and the grenade rule. A
// step moved up could have its ownership, first slot or ammunition undone by the next.
void GameManager::SetUpMission() {
    // No music, no banner, the game running.
    if (auto* a = mission::audio("stopping the music")) a->StopAllMusic();
    if (auto* ads = mission::adverts("hiding the banner")) ads->HideBanner();
    engine::Time::setTimeScale(1);

    // The objective panel opens over the mission.
    show(levelObjective, true);

    // The mission to build and its catalogue record.
    const int levels = allLevels ? allLevels->childCount() : 0;
    const int catalogue =
        GameData::instance ? static_cast<int>(GameData::instance->allLevelInformation.size()) : 0;
    if (!allLevels) Log::error("GameManager has no level container: no level is shown");
    if (!GameData::instance) Log::error("No level catalogue: the mission is built from an empty record");
    levelNo = Prefs::GetString(StaticKey::LevelToPlay, "01");
    mission_ = parseMission(levelNo);
    // The catalogue limit is at least 1, so mission 1 passes even with no catalogue. With 20
    // records and 20 levels, "25" is refused and mission 01 is built instead. The level limit is
    // skipped when there is no level container, which has already been logged.
    if (mission_ < 1 || mission_ > std::max(catalogue, 1) || (levels > 0 && mission_ > levels)) {
        Log::error("LevelToPlay holds \"{}\", which is not a mission: building mission 01", levelNo);
        levelNo = "01";
        mission_ = 1;
    }
    const LevelInformation& R = MissionRecord();

    // The spawned objects of this mission are listed afresh.
    levelResources.clear();

    // Enemies to count: spawn points and placed enemies.
    GameObject* L = allLevels && levels >= mission_ ? allLevels->child(mission_ - 1) : nullptr;
    // Two groups count: the children of "Enemies" are markers that SpawnEnemies fills later, while
    // those of "MaleSoldierNPC_Walk" already stand in the level. Three markers and two placed
    // soldiers give a count of 5.
    levelEnemyCount = 0;
    if (L) {
        if (GameObject* spawns = LevelPart(L, "Enemies")) levelEnemyCount += spawns->childCount();
        if (GameObject* placed = LevelPart(L, "MaleSoldierNPC_Walk")) levelEnemyCount += placed->childCount();
    }
    setText(levelEnemyCountText, FormatTwoDigits(levelEnemyCount));

    // Only this mission's level is shown.
    for (int i = 0; i < levels; ++i)
        allLevels->child(i)->setActive(false);
    show(L, true);

    // The player on the level's start.
    if (L && player)
        if (GameObject* start = LevelPart(L, "Player")) copyPose(*start, *player);

    shooter::FpsPlayer* fps = fpsPlayer();
    shooter::WeaponSwitcher* switcher = weaponSwitcher();
    if (!fps) Log::error("GameManager's player has no \"FPS Player\" with a framework player");
    if (!switcher) Log::error("GameManager's player has no \"FPS Weapons\" with a weapon switcher");
    // The steps below may call this several times, and the last slot written is the one the
    // switcher starts with. Both helpers do nothing when their component was not found.
    auto setFirstWeapon = [&](int slot) {
        if (switcher) switcher->firstWeapon = slot;
    };
    auto setAutoFire = [&](bool on) {
        if (fps) fps->autoFire = on;
    };

    // Saved weapon ownership.
    CheckPlayerWeapon(R);

    // The M4 in hand, unless the mission is fought without weapons.
    if (R.noWeapons) {
        SetOwned(m4, false);
        setAutoFire(false);
        setFirstWeapon(WeaponSlot::None);
    } else {
        // The M4 is granted here whatever CheckPlayerWeapon read from the preferences, so a player
        // with nothing saved still starts armed.
        SetOwned(m4, true);
        setFirstWeapon(WeaponSlot::M4);
    }

    // The mission's ammunition for the M4 and the grenades.
    if (auto* w = WeaponOf(m4)) w->ammo = R.getLevelM4Ammo();
    if (auto* w = WeaponOf(grenade)) w->ammo = R.getLevelGrenadeAmmo();

    // A premium weapon instead of the M4.
    if (R.premiumWeapon) {
        SetOwned(m4, false);
        // The upper bound is excluded, so the draw is 1, 2 or 3 and the default case stands for 3.
        // The weapon is marked as owned on the object alone; the preferences are not written, so
        // the loan does not outlast the mission.
        switch (engine::Random::range(1, 4)) {
        case 1:
            SetOwned(shootGun, true);
            setFirstWeapon(WeaponSlot::Shotgun);
            break;
        case 2:
            SetOwned(mp5, true);
            setFirstWeapon(WeaponSlot::MP5);
            break;
        default:
            SetOwned(ak47, true);
            setFirstWeapon(WeaponSlot::AK47);
            break;
        }
    }

    // Sniper mission: no walking, the rifle, long sight.
    if (R.sniperMode) {
        // Runs after CheckPlayerWeapon and the premium draw, so the rifle replaces the slot they
        // chose and the switch button is hidden even if other weapons are owned. The fire button
        // is shown because automatic fire is turned off here.
        show(joystick, false);
        show(fireButton, true);
        SetOwned(sniper, true);
        setFirstWeapon(WeaponSlot::Sniper);
        show(gunSwitchButton, false);
        setFarClip(cam, 200);
        setFarClip(camWeapon, 200);
        setAutoFire(false);
    }

    // A wounded start: 10 hit points.
    if (R.lowHealth && fps) fps->hitPoints = 10;

    // Grenades only.
    if (R.grenadeMode) {
        SetOwned(m4, false);
        setAutoFire(false);
        if (auto* w = WeaponOf(grenade)) w->ammo = 100;
    }

    // Enemies, pickups, props and the escape goal.
    if (L) {
        SpawnEnemies(L);
        SpawnGroup(L, "PickUp", "Health", healthRefrance);
        SpawnGroup(L, "PickUp", "Gun", m4Refrance);
        SpawnGroup(L, "PickUp", "Ammo", ammoRefrance);
        SpawnGroup(L, "PickUp", "Grenade", grenadeRefrance);
        SpawnGroup(L, "Objects", "Mine", minefrance);
        SpawnGroup(L, "Objects", "ExplosiveBarrel", explosiveBarrelRefrance);
        if (R.escapeMode) {
            if (GameObject* goal = LevelPart(L, "DestinationPoint")) SpawnAt(destinationPointRefrance, goal);
        }
    }

    // The objective is typed out.
    StartTyping();

    // A fresh run: not paused by the pause button, no kill points yet.
    pauseButtonClick = false;
    enemyKill = 0;
}

// Finds a group of the level, or a kind inside the group when one is given, such as
// "PickUp/Health". A missing part is logged with its path and returned as null, which callers
// treat as having no children.
GameObject* GameManager::LevelPart(GameObject* level, const char* group, const char* kind) {
    GameObject* g = level->findChild(group);
    if (g && kind) g = g->findChild(kind);
    if (!g) {
        const std::string path = kind ? std::string(group) + "/" + kind : std::string(group);
        Log::error("Level \"{}\" has no child \"{}\": treating it as empty", level->name(), path);
    }
    return g;
}

// Copies the saved ownership flag of each slot to its weapon. The switch button appears when some
// weapon other than the M4 is owned: a saved MP5 shows it, a saved M4 alone does not. Missions
// without weapons return early with the button hidden.
void GameManager::CheckPlayerWeapon(const LevelInformation& info) {
    show(gunSwitchButton, false);
    if (info.noWeapons) return;
    const std::pair<int, GameObject*> slots[] = {{WeaponSlot::Shotgun, shootGun},
                                                 {WeaponSlot::MP5, mp5},
                                                 {WeaponSlot::AK47, ak47},
                                                 {WeaponSlot::M4, m4},
                                                 {WeaponSlot::Sniper, sniper}};
    bool switchable = false;
    for (auto [slot, weapon] : slots) {
        const bool owned = Prefs::GetInt(StaticKey::ForSlot(StaticKey::HaseWeapon, slot), 0) != 0;
        SetOwned(weapon, owned);
        if (owned && slot != WeaponSlot::M4) switchable = true;
    }
    if (switchable) show(gunSwitchButton, true);
}

void GameManager::SpawnEnemies(GameObject* level) {
    // Uses findChild instead of LevelPart because SetUpMission has already looked up this group
    // for the count and logged it if missing; a second lookup through LevelPart would log it
    // twice.
    GameObject* spawns = level->findChild("Enemies");
    if (!spawns || spawns->childCount() == 0) return;
    const int templates = static_cast<int>(enemyRefrance.size());
    if (templates < kEnemyTemplatesDrawn)
        Log::error("GameManager has {} enemy templates where {} are needed", templates, kEnemyTemplatesDrawn);
    if (templates == 0) return;
    // Keeps the random index inside the list: with four templates the draw runs from 0 to 3, with
    // eight from 0 to 5.
    const int drawn = std::min(templates, kEnemyTemplatesDrawn);
    for (int i = 0; i < spawns->childCount(); ++i)
        SpawnAt(enemyRefrance[static_cast<size_t>(engine::Random::range(0, drawn))], spawns->child(i));
}

void GameManager::SpawnGroup(GameObject* level, const char* group, const char* kind,
                             const engine::ObjectTemplate& tmpl) {
    GameObject* markers = LevelPart(level, group, kind);
    if (!markers) return;
    for (int i = 0; i < markers->childCount(); ++i)
        SpawnAt(tmpl, markers->child(i));
}

// Spawns one copy at the marker's world position and rotation; the marker's scale is not applied.
// The copy is listed in levelResources, which is how DestroyLevelResources finds it at the end, so
// objects spawned by another route would stay behind.
void GameManager::SpawnAt(const engine::ObjectTemplate& tmpl, GameObject* marker) {
    if (!tmpl) {
        Log::error("GameManager has no template for \"{}\": nothing spawned there", marker->path());
        return;
    }
    if (GameObject* copy =
            engine::instantiate(tmpl, marker->transform().position(), marker->transform().rotation()))
        levelResources.emplace_back(copy);
}

void GameManager::start() {
    // Nothing has been seen of the mission yet: it waits, objective up, until the advert goes.
    if (engine::Runtime::current().applicationPaused()) {
        // awake has set the time scale to 1, so it is put back to 0 here. The flag makes
        // onApplicationPause release this hold when the application resumes, instead of treating
        // it as an advert shown during play.
        heldAtStart_ = true;
        engine::Time::setTimeScale(0);
    }
}

// Per frame: ammunition, grenades and the health offer.
void GameManager::update() {
    RefreshHud();
}

// While a panel is open the mouse is free for its buttons; the player's click back into the game
// takes it again once the panels are closed.
void GameManager::lateUpdate() {
    // pauseButtonClick stands for the pause panel; the others are judged by whether they are
    // really visible. The cursor is released here and never captured again, so closing a panel
    // does not grab the mouse by itself.
    const bool panelOpen = (levelObjective && levelObjective->activeInHierarchy()) || pauseButtonClick ||
                           (levelCompleteScreen && levelCompleteScreen->activeInHierarchy()) ||
                           (levelFaildScreen && levelFaildScreen->activeInHierarchy()) ||
                           (loadingScreen && loadingScreen->activeInHierarchy());
    if (panelOpen && engine::Cursor::captured()) engine::Cursor::setCaptured(false);
}

void GameManager::RefreshHud() {
    if (shooter::WeaponSwitcher* sw = weaponSwitcher()) {
        shooter::Weapon* current = sw->currentWeapon();
        const int reserve = current ? current->ammo : 0;
        const int clip = current ? current->bulletsLeft : 0;
        // The last shown number is kept and the label rewritten only when it changes, as this runs
        // each frame. With no weapon in hand both numbers read 0.
        if (reserve != shownReserve_) setText(bulletsAmmoCountText, std::to_string(shownReserve_ = reserve));
        if (clip != shownClip_) setText(bulletsLeftCountText, std::to_string(shownClip_ = clip));
    }
    if (shooter::Weapon* g = WeaponOf(grenade); g && g->ammo != shownGrenades_)
        setText(grenadeText, std::to_string(shownGrenades_ = g->ammo));

    shooter::FpsPlayer* fps = fpsPlayer();
    if (!fps) return;
    const float hp = fps->hitPoints;
    if (hp < kHealthPackBelow) {
        // Reads the instance directly, with a flag of its own, so that a missing manager is warned
        // about once and not on every frame spent below 80 hit points.
        AdvertisementManager* ads = AdvertisementManager::instance;
        if (!ads && !warnedNoAds_) {
            warnedNoAds_ = true;
            Log::warning("No advertising manager: the health-pack offer is skipped");
        }
        // The offer opens once a video is ready and then stays until hit points are back at 80 or
        // more.
        if (ads && ads->RewardedVideoReady) show(healthPackButton, true);
    } else if (healthPackButton && healthPackButton->activeSelf()) {
        show(healthPackButton, false);
    }
    if (hp > kRegenerationOffAbove) fps->healthRegeneration = false;
}

// This mission's catalogue record; an empty record when there is no catalogue or it holds no such
// mission.
const LevelInformation& GameManager::MissionRecord() const {
    // Static, so the returned reference stays valid after the call.
    static const LevelInformation kNoRecord;
    if (!GameData::instance || mission_ < 1 ||
        mission_ > static_cast<int>(GameData::instance->allLevelInformation.size()))
        return kNoRecord;
    // Missions count from 1 and the catalogue from 0: mission 7 is record 6.
    return GameData::instance->getSelectedLevelInformation(mission_ - 1);
}

// Objective typing.

void GameManager::StartTyping() {
    // A routine still typing is stopped first; otherwise two of them would add their characters to
    // the same label in turn.
    if (printTextCoroutine) stopRoutine(printTextCoroutine);
    const std::string message = MissionRecord().getLevelDescription();
    printTextCoroutine = startRoutine(typeMyMessage(message));
}

// The text is taken by value because the routine goes on running after StartTyping and its local
// string are gone.
engine::Routine GameManager::typeMyMessage(std::string _message) {
    setText(levelDescriptionText, "");
    // Typed out from the whole objective in the player's language; the partial texts are not looked up.
    if (levelDescriptionText) levelDescriptionText->localized = false;
    _message = engine::strings::shown(_message);
    bool warned = false;
    // Steps by whole UTF-8 characters, not bytes, so the label never holds half of an accented
    // letter. At 0.05 seconds each, an objective of 40 characters takes about 2 seconds.
    for (const std::string& ch : engine::ui::utf8Characters(_message)) {
        if (levelDescriptionText) levelDescriptionText->text += ch;
        if (AudioController::instance)
            AudioController::instance->PlayUIButtonSound();
        else if (!warned) {
            warned = true;
            Log::warning("No audio controller: the typing clicks are skipped");
        }
        co_await engine::WaitForSeconds{kTypingDelay};
    }
}

void GameManager::ObjectiveContinue() {
    if (printTextCoroutine) stopRoutine(printTextCoroutine);
    // Clearing the handle tells StartTyping that there is nothing to stop when the objective is
    // opened again, where the text is typed from its first character.
    printTextCoroutine = {};
    show(levelObjective, false);
}

void GameManager::ShowObjective() {
    show(levelObjective, true);
    StartTyping();
}

// Pause and the buttons that ask for adverts.

void GameManager::PauseGame() {
    if (auto* ads = mission::adverts("the pause advert"))
        ads->ShowRewardedVideo(nullptr, AdvertisementManager::RewardType::NoReward);
    // Pauses whether or not an advertising manager exists; the video is an extra. Pause also sets
    // pauseButtonClick, which keeps the end of that video from restarting game time behind the
    // panel.
    Pause();
}

void GameManager::PauseForBackground() {
    // An open end panel or a load under way already holds the game.
    auto open = [](GameObject* o) { return o && o->activeInHierarchy(); };
    // The objective panel is not in this list, so losing focus while it is open still pauses the
    // mission.
    if (pauseButtonClick || open(levelCompleteScreen) || open(levelFaildScreen) || open(loadingScreen))
        return;
    Pause();
}

void GameManager::Pause() {
    engine::Time::setTimeScale(0);
    show(gameUi, false);
    show(pauseScreen, true);
    // This flag has three readers: lateUpdate frees the mouse, onApplicationPause leaves time
    // stopped after an advert, and the exits skip their interstitial.
    pauseButtonClick = true;
}

void GameManager::onApplicationFocus(bool hasFocus) {
    // Regaining focus does nothing here: the mission stays behind the pause panel until ResumeGame
    // runs.
    if (!hasFocus) PauseForBackground();
}

// An advert the game showed (the health video, the double reward, an interstitial) holds game time
// and gives the mission back as it was; going to the background, also under such an advert, pauses
// it behind the pause panel until the player resumes.
void GameManager::onApplicationPause(bool paused) {
    const engine::Runtime& rt = engine::Runtime::current();
    if (paused && !heldAtStart_) {
        if (rt.applicationInBackground()) {
            PauseForBackground();
        } else if (advertHeldScale_ < 0) {
            // A negative value means that no advert holds the time. A running mission stores 1 and
            // gets 1 back; a video opened from an end panel stores 0 and gets 0 back, so the panel
            // stays frozen. The test for a negative value keeps a repeated pause from storing the
            // 0 set here.
            advertHeldScale_ = engine::Time::timeScale();
            engine::Time::setTimeScale(0);
        }
    } else if (!paused && heldAtStart_) {
        heldAtStart_ = false;
        // If the mission was paused in the meantime, time stays stopped and ResumeGame starts it
        // later.
        if (!pauseButtonClick) engine::Time::setTimeScale(1);
    } else if (!paused && advertHeldScale_ >= 0) {
        // The pause button's own video returns to its panel, which holds game time itself.
        if (!pauseButtonClick) engine::Time::setTimeScale(advertHeldScale_);
        advertHeldScale_ = -1;
    }
}

void GameManager::ResumeGame() {
    engine::Time::setTimeScale(1);
    show(gameUi, true);
    show(pauseScreen, false);
    pauseButtonClick = false;
}

void GameManager::HealthPackAds() {
    // Only asks for the video; the reward type passed along tells the manager what it is for. Hit
    // points are not changed here.
    if (auto* ads = mission::adverts("the health-pack video"))
        ads->ShowRewardedVideo(nullptr, AdvertisementManager::RewardType::HealthPack);
}

void GameManager::DoubleYourReward() {
    if (auto* ads = mission::adverts("the double-reward video"))
        ads->ShowRewardedVideo(nullptr, AdvertisementManager::RewardType::DoubleReward);
}

void GameManager::WeaponReload() {
    shooter::WeaponSwitcher* sw = weaponSwitcher();
    if (shooter::Weapon* w = sw ? sw->currentWeapon() : nullptr) w->WeaponReload();
}

// Leaving the mission.

void GameManager::GoToMainMenu() {
    // No interstitial is shown when leaving from the pause panel; leaving from an end panel asks
    // for one.
    if (!pauseButtonClick)
        if (auto* ads = mission::adverts("the interstitial")) ads->ShowInterstitial();
    // A pause or an end panel leaves the time scale at 0, and as a global setting it would carry
    // over into the menu. LevelRestart and NextLevel have no such line because SetUpMission sets
    // it to 1 in the reloaded scene.
    engine::Time::setTimeScale(1);
    ShowLoading("Menu");
}

void GameManager::ShowLoading(const std::string& sceneName) {
    show(loadingScreen, true);
    startRoutine(LoadAsynchronously(sceneName));
}

std::string GameManager::ProgressLabel(float loaderProgress) {
    return loading::progressText(loaderProgress);
}

engine::Routine GameManager::LoadAsynchronously(std::string sceneName) {
    // This function has no co_await of its own: the load begins as soon as it is called, and the
    // routine returned is the one that moves the bar. The name is moved from on the next line,
    // after the load has used it.
    loading_ = engine::SceneManager::loadSceneAsync(sceneName);
    return loading::showLoadProgress(loading_, std::move(sceneName), slider, progressText);
}

// Mission end.

void GameManager::LevelComplete() {
    if (ended_) return; // a mission ends once: no second payout or panel
    ended_ = true;
    GameAnalyticsWithFirebase::logIfPresent("Level_Complete_" + levelNo);
    startRoutine(WaitForCompleteScreen());
}

void GameManager::LevelFaild() {
    // Shares the flag with LevelComplete, so whichever comes first decides. A player who dies
    // during the two seconds before the complete panel does not fail the mission.
    if (ended_) return;
    ended_ = true;
    GameAnalyticsWithFirebase::logIfPresent("Level_Faild_" + levelNo);
    startRoutine(WaitForFaildScreen());
}

void GameManager::CalculateScore() {
    const int bonus = MissionRecord().levelCompleteBounes;
    const int total = addCash(bonus, enemyKill);
    // Each call pays again, since the total is added to the stored balance. LevelComplete's guard
    // keeps the end of a mission to one payout. The panel shows this mission's total, not the new
    // balance.
    Prefs::SetInt(StaticKey::GameCash, addCash(Prefs::GetInt(StaticKey::GameCash, 0), total));
    setText(levelBounesText, std::to_string(bonus));
    setText(enemyKillBounesText, std::to_string(enemyKill));
    setText(totleScoreText, std::to_string(total));
}

// The pain overlay, crosshair and hit marker are fields of the framework player, so they are
// hidden one by one in addition to gameUi.
void GameManager::PlayerUiDisable() {
    if (shooter::FpsPlayer* fps = fpsPlayer()) {
        show(fps->painOverlay, false);
        show(fps->crosshair, false);
        show(fps->hitMarker, false);
    }
}

engine::Routine GameManager::WaitForCompleteScreen() {
    co_await engine::WaitForSeconds{kEndPanelDelay};
    {
        // The payout and the unlock are one step: never paid with the next mission still locked
        // (replaying would pay again), never unlocked without the pay.
        engine::PrefsTransaction payout;
        CalculateScore();
        startRoutine(DestroyLevelResources());
        engine::Time::setTimeScale(0);
        show(gameUi, false);
        PlayerUiDisable();
        const int missions = allLevels ? allLevels->childCount() : 0;
        if (missions >= mission_ + 1) Prefs::SetInt(StaticKey::LevelCompleteByUser, mission_);
        payout.commit();
    }
    show(levelCompleteScreen, true);
}

engine::Routine GameManager::WaitForFaildScreen() {
    co_await engine::WaitForSeconds{kEndPanelDelay};
    // Ends like a completed mission but pays nothing and leaves the stored progress alone.
    startRoutine(DestroyLevelResources());
    engine::Time::setTimeScale(0);
    show(gameUi, false);
    PlayerUiDisable();
    show(levelFaildScreen, true);
}

engine::Routine GameManager::DestroyLevelResources() {
    // The wait, though zero seconds long, puts the destruction after a suspension point instead of
    // at the start of the routine. Only spawned copies are listed, so soldiers placed in the level
    // are not removed here.
    co_await engine::WaitForSeconds{0};
    // Corpse removal may already have taken some of them: those read as null and are skipped.
    for (auto& ref : levelResources)
        if (GameObject* o = ref.get()) engine::destroy(o);
}

void GameManager::LevelRestart() {
    GameAnalyticsWithFirebase::logIfPresent("Level_Restart_" + levelNo);
    if (!pauseButtonClick)
        if (auto* ads = mission::adverts("the interstitial")) ads->ShowInterstitial();
    // LevelToPlay is left as it is, so reloading the active scene builds the same mission again.
    ShowLoading(engine::SceneManager::activeSceneName());
}

void GameManager::NextLevel() {
    if (!pauseButtonClick)
        if (auto* ads = mission::adverts("the interstitial")) ads->ShowInterstitial();
    show(loadingScreen, true);
    const int missions = allLevels ? allLevels->childCount() : 0;
    // After the last level the same mission is offered again: with 20 levels, 7 leads to 8, but 20
    // stays 20.
    const int next = missions >= mission_ + 1 ? mission_ + 1 : mission_;
    // Has to be stored before the load starts, because the new scene's GameManager reads it in
    // awake to choose its mission.
    Prefs::SetString(StaticKey::LevelToPlay, FormatTwoDigits(next));
    startRoutine(LoadAsynchronously(engine::SceneManager::activeSceneName()));
}
