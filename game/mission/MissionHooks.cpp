#include "game/mission/MissionHooks.h"

#include "game/data/StaticKey.h"
#include "game/mission/Difficulty.h"
#include "game/mission/GameManager.h"
#include "game/mission/HitAnalyser.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "packages/shooter/AnimationParameters.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/GameBoundary.h"

namespace mission {

namespace {
// The head-shot award is written to the enemy first and stands unless the body branch of
// onEnemyDeath replaces it.
constexpr int kHeadShotPoints = 100;
constexpr int kBodyShotMin = 20, kBodyShotMax = 69;

// The object found at start-up; a character that dies before its first frame has not looked yet.
engine::GameObject* foundOr(const engine::ObjectRef& ref, const char* name) {
    if (engine::GameObject* o = ref.get()) return o;
    return engine::find(name);
}

GameManager* managerOf(const engine::ObjectRef& ref) {
    engine::GameObject* o = foundOr(ref, "GameManager");
    return o ? o->getComponent<GameManager>() : nullptr;
}
} // namespace

void bindMissionHooks() {
    shooter::Hooks& h = shooter::hooks();
    h.playerDeath = onPlayerDeath;
    h.enemyDeath = onEnemyDeath;
    h.enemyStart = onEnemyStart;
}

void onEnemyStart(shooter::Enemy& enemy) {
    // Without a manager the enemy silently keeps the settings it came with; only the death hooks
    // log an error for that.
    if (GameManager* gm = managerOf(enemy.gameManager)) tuneEnemy(enemy, gm->missionNumber());
}

void onPlayerDeath(shooter::FpsPlayer& player) {
    if (GameManager* gm = managerOf(player.gameManager))
        gm->LevelFaild();
    else
        engine::Log::error("The player died with no \"GameManager\" to fail the mission");
}

void onEnemyDeath(shooter::Enemy& enemy) {
    // Step 1 of an enemy's death: a head shot's points until step 5 says otherwise; no longer alive.
    enemy.points = kHeadShotPoints;
    enemy.alive = false;
    // Step 2: one of the four death falls.
    if (shooter::AnimationParameters* anim = enemy.animator()) {
        anim->setInteger("AnimState", shooter::AnimDead);
        anim->setTrigger("Die" + std::to_string(engine::Random::range(1, 4)));
    }
    GameManager* gm = managerOf(enemy.gameManager);
    if (!gm)
        engine::Log::error("Enemy \"{}\" died with no \"GameManager\" to count it",
                           enemy.gameObject().name());
    // Steps 3 and 4: the count goes down first; the last kill completes the mission before its points
    // are added.
    if (gm) {
        gm->levelEnemyCount -= 1;
        if (gm->levelEnemyCountText) gm->levelEnemyCountText->text = FormatTwoDigits(gm->levelEnemyCount);
        // The test is for exactly zero, so the mission completes once: going from 1 to 0 triggers
        // it, while a further death takes the count to -1 and does not.
        if (gm->levelEnemyCount == 0) gm->LevelComplete();
    }
    // Step 5: a hit anywhere but the head is a body shot, worth a random score.
    std::string part = enemy.bodyPart;
    // Whatever is not exactly "Head", an empty part included, is scored and shown as a body shot.
    if (part != "Head") {
        part = "Body";
        // The upper bound of range is left out, hence the + 1: a body shot pays 20 to 69 points.
        enemy.points = engine::Random::range(kBodyShotMin, kBodyShotMax + 1);
    }
    // Step 6: the hit feedback panel shows the part and the points.
    if (engine::GameObject* ha = foundOr(enemy.hitAnalyser, "HitAnalyser"))
        if (auto* display = ha->getComponent<HitAnalyser>()) display->OnSetHit(part + " Shot", enemy.points);
    // Step 7: the points join the mission's kill score.
    if (gm) gm->enemyKill += enemy.points;
    // Step 8: the body is removed after its delay.
    if (shooter::CorpseRemoval* corpse = enemy.corpseRemoval()) corpse->setEnabled(true);
}

} // namespace mission
