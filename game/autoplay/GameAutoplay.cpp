#include "game/autoplay/GameAutoplay.h"

#include "engine/core/CommandFlags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/autoplay/ButtonPress.h"
#include "game/data/StaticKey.h"
#include "game/mission/GameManager.h"
#include "game/store/WeaponSystem.h"
#include "packages/shooter/AutoPilot.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/ShooterSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

GSA_COMPONENT(GameAutoplay);
GSA_FLAG(engine::Flag::integer("autoplay-missions", "N", 1, 100000, "3",
                               "with --autoplay: missions to play before the summary and the end"));

using namespace engine;

namespace {

// Under --autoplay the player is the game itself, from the first scene on.
StartupHook createAutoplay([] {
    const RuntimeOptions& o = Runtime::current().options();
    if (o.flag("autoplay").empty() || GameAutoplay::instance) return;
    GameObject* holder = GameObject::create("Autoplay");
    auto* bot = holder->addComponent<GameAutoplay>();
    if (auto n = parseInteger(o.flag("autoplay-missions", "3"))) bot->missions = static_cast<int>(*n);
});

long long cash() {
    return Prefs::GetInt(StaticKey::GameCash, 0);
}

// One line of the run's report: on standard output, and in the log under the driver (which owns
// standard output).
template <class... Args> void report(fmt::format_string<Args...> f, Args&&... args) {
    const std::string line = fmt::format(f, std::forward<Args>(args)...);
    if (Runtime::current().options().flag("drive").empty()) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    Log::info("{}", line);
}

// The menu's weapon store (its screen may be hidden), or null.
WeaponSystem* findStore() {
    WeaponSystem* store = nullptr;
    forEachObject([&](GameObject& o) {
        store = o.getComponent<WeaponSystem>();
        return store == nullptr;
    });
    return store;
}

// A weapon not owned yet that the cash can pay for.
bool worthBuying(const weaponDataType::WeaponInformation& w) {
    return w.price <= cash() && !Prefs::GetInt(StaticKey::ForSlot(StaticKey::HaseWeapon, w.index), 0);
}

bool shown(GameObject* o) {
    return o && o->activeInHierarchy();
}

} // namespace

void GameAutoplay::awake() {
    if (!registerSingleton(instance, this, true)) return;
    began_ = std::chrono::steady_clock::now();
}

void GameAutoplay::onDestroy() {
    if (instance == this) instance = nullptr;
}

bool GameAutoplay::tap(const char* method, const ActionArg& arg) {
    if (Time::unscaledTime() < nextTap_) return false;
    if (!autoplay::pressButtonFor(method, arg)) return false;
    nextTap_ = Time::unscaledTime() + tapInterval;
    return true;
}

shooter::AutoPilot* GameAutoplay::pilot() const {
    GameObject* o = pilotObject_.get();
    return o ? o->getComponent<shooter::AutoPilot>() : nullptr;
}

void GameAutoplay::update() {
    const std::string& scene = SceneManager::activeSceneName();
    // A new scene, or the same game scene loaded again (restart, next mission).
    if (scene != scene_ || (inMission_ && !missionManager_)) {
        scene_ = scene;
        menuStep_ = 0;
        storeTurns_ = 0;
        inMission_ = false;
        nextTap_ = Time::unscaledTime() + tapInterval;
    }
    if (find("GameManager")) return mission();
    if (find("Menu")) return menu();
    splash();
}

void GameAutoplay::splash() {
    // Consent: non-personalised adverts, the answer that shares the least.
    tap("Random");
}

// The store: pages through the weapons and buys the first one it can afford and does not own.
bool GameAutoplay::shop() {
    WeaponSystem* store = findStore();
    if (!store || store->WeaponOrder.empty()) return false;
    const int n = static_cast<int>(store->WeaponOrder.size());
    int p = Prefs::GetInt(StaticKey::LastWeaponSelected, 0);
    if (p < 0 || p >= n) p = 0;
    const auto& w = store->WeaponOrder[static_cast<size_t>(p)];
    if (worthBuying(w)) {
        const long long before = cash();
        if (tap("BuyWeapon"))
            report("Autoplay bought {} for {} cash ({} -> {})", w.name, w.price, before, cash());
        return true;
    }
    if (storeTurns_ >= n) return false;
    if (tap("NextWeapon")) ++storeTurns_;
    return true;
}

void GameAutoplay::menu() {
    // Overlays first: a reward confirmation or the more-cash offer closes.
    for (const char* close :
         {"RewardScreenClose", "RewardFreeCashScreenClose", "RewardLevelScreenClose", "MoreCashScreenClose"})
        if (autoplay::findButtonFor(close)) {
            tap(close);
            return;
        }
    switch (menuStep_) {
    case 0: {
        // Into the store when some weapon not yet owned is within reach.
        WeaponSystem* store = findStore();
        const bool affordable =
            store && std::any_of(store->WeaponOrder.begin(), store->WeaponOrder.end(), worthBuying);
        if (!affordable || tap("WeaponScreen")) menuStep_ = affordable ? 1 : 2;
        return;
    }
    case 1:
        if (!shop() && tap("Back")) menuStep_ = 2;
        return;
    case 2:
        if (tap("MissionScreen")) menuStep_ = 3;
        return;
    case 3:
        if (tap("MissionSelect", ActionArg(nextSet_))) menuStep_ = 4;
        return;
    case 4:
        if (tap("PlayGame")) menuStep_ = 5;
        return;
    case 5: {
        // The next mission to play: the one after the last completed, as far as the list goes. Its
        // button is tapped when it is not the marked one already.
        const int next = std::min(Prefs::GetInt(StaticKey::LevelCompleteByUser, 0) + 1, 20);
        const std::string name = FormatTwoDigits(next);
        if (Prefs::GetString(StaticKey::LevelToPlay, "") != name) {
            if (Time::unscaledTime() < nextTap_) return;
            GameObject* button = nullptr;
            forEachObject([&](GameObject& o) {
                if (o.activeInHierarchy() && o.compareTag("Level No") && o.name() == name) button = &o;
                return button == nullptr;
            });
            auto* b = button ? button->getComponent<ui::Button>() : nullptr;
            if (b && b->interactable && b->press()) {
                nextTap_ = Time::unscaledTime() + tapInterval;
                return;
            }
        }
        menuStep_ = 6;
        return;
    }
    case 6:
        if (tap("StartGame")) {
            menuStep_ = 7;
            nextSet_ = nextSet_ == "GamePlay" ? "GamePlayNight" : "GamePlay";
        }
        return;
    default:
        return; // loading
    }
}

void GameAutoplay::beginMission() {
    inMission_ = true;
    reported_ = false;
    objectiveClosed_ = false;
    set_ = scene_;
    auto* gm = find("GameManager")->getComponent<GameManager>();
    level_ = gm ? gm->levelNo : "?";
    cashBefore_ = cash();
    if (played_ == 0) cashAtStart_ = cashBefore_; // after the first start's seeding
    startedAt_ = Time::time();
    kills_ = heads_ = 0;
    damageTaken_ = 0;
    lastHitPoints_ = -1;
    shotsAtStart_ = shotsFired();
    living_.clear();
    missionManager_ = find("GameManager");
    // The scene's own pilot flies when there is one; the game, not the pilot, ends the run.
    auto* own = findObjectOfType<shooter::AutoPilot>();
    if (!own) own = GameObject::create("AutoPilot")->addComponent<shooter::AutoPilot>();
    own->quitWhenDone = false;
    pilotObject_ = &own->gameObject();
    // An escape goal on the map is where the mission ends.
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return true;
        for (auto& c : o.components())
            if (c->typeName() == "DestinationPoint") {
                pilot()->goal = o.transform().position();
                return false;
            }
        return true;
    });
}

int GameAutoplay::shotsFired() const {
    int n = 0;
    if (shooter::FpsPlayer* p = shooter::shooterSystem().player)
        if (engine::GameObject* rig = p->gameObject().parent())
            for (auto* w : rig->getComponentsInChildren<shooter::Weapon>())
                n += w->shotsFired();
    return n;
}

void GameAutoplay::watchPlayer() {
    shooter::FpsPlayer* p = shooter::shooterSystem().player;
    if (!p) return;
    if (lastHitPoints_ >= 0 && p->hitPoints < lastHitPoints_) damageTaken_ += lastHitPoints_ - p->hitPoints;
    lastHitPoints_ = p->hitPoints;
}

void GameAutoplay::countKills() {
    const auto& enemies = shooter::shooterSystem().enemies();
    for (shooter::Enemy* e : enemies) {
        if (e->alive) {
            living_.insert(e);
        } else if (living_.erase(e)) {
            ++kills_;
            if (e->bodyPart == "Head") ++heads_;
        }
    }
    // Enemies that left the list (removed corpses) are forgotten.
    std::erase_if(living_, [&](shooter::Enemy* e) {
        return std::find(enemies.begin(), enemies.end(), e) == enemies.end();
    });
}

void GameAutoplay::endMission(const std::string& outcome) {
    reported_ = true;
    ++played_;
    if (outcome == "complete")
        ++won_;
    else
        ++lost_;
    wonLast_ = outcome == "complete";
    report("Mission {}: set {}, mission {}, {}, kills {}, head shots {}, cash {} -> {}, {:.1f} game seconds, "
           "damage taken {:.0f}, shots fired {}",
           played_, set_, level_, outcome, kills_, heads_, cashBefore_, cash(), Time::time() - startedAt_,
           damageTaken_, shotsFired() - shotsAtStart_);
    if (played_ >= missions) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
        // The report is the same for every run with one seed; the machine's speed goes to the log.
        report("Summary: {} missions, {} complete, {} not, cash {} -> {}, {} frames, {:.1f} game seconds",
               played_, won_, lost_, cashAtStart_, cash(), Time::frameCount(), Time::time());
        Log::info("Autoplay took {:.1f} wall seconds for {} frames", wall, Time::frameCount());
        Runtime::current().requestQuit();
    }
}

void GameAutoplay::mission() {
    auto* gm = find("GameManager")->getComponent<GameManager>();
    if (!gm) return;
    if (!inMission_) beginMission();
    if (reported_) {
        // From the end panel: on to the next mission after a win every other time, else the menu
        // (through the pause panel when the mission was abandoned).
        if (wonLast_ && played_ % 2 == 1 && tap("NextLevel")) return;
        if (!tap("GoToMainMenu")) tap("PauseGame");
        return;
    }
    countKills();
    watchPlayer();
    // An advert sends the game to the background, which pauses the mission: play on.
    if (gm->pauseButtonClick && tap("ResumeGame")) return;
    if (!objectiveClosed_ && tap("ObjectiveContinue")) objectiveClosed_ = true;
    if (shown(gm->levelCompleteScreen)) return endMission("complete");
    if (shown(gm->levelFaildScreen)) return endMission("failed");
    if (Time::time() - startedAt_ > missionLimit) endMission("abandoned");
}
