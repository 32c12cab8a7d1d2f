// The end of a mission: the 2-second wait, the payout and progress, the one-ending rule, clearing
// the mission, restart and next.
#include "game/mission/MissionFixture.h"

#include "game/mission/MissionHooks.h"

#include "support/WriteFaults.h"

#include <climits>
#include <sys/wait.h>
#include <unistd.h>

using namespace mission_testing;
using engine::Prefs;

// Drives GameManager through both endings of a mission and checks the panels, spawned objects,
// saved cash and progress that result. A test starts a run with play(), ends it with LevelComplete
// or LevelFaild, then steps game time past the two-second wait before looking at the outcome. The
// data directory lasts for the whole test while play() builds a new runtime, so saved values carry
// over between runs, but a GameManager reference is good only until the next play() or scene load.
// The last three tests cover a refused write, a killed process and cash at the int limit.
TEST_F(MissionTest, CompletionPaysBonusAndKillsAfterTwoSeconds) {
    // Records are changed before play(), which hands the catalogue to GameData as the run starts.
    records[0].levelCompleteBounes = 150;
    GameManager& gm = play("01");
    Prefs::SetInt(StaticKey::GameCash, 1000);
    Prefs::SetInt(StaticKey::LevelCompleteByUser, 7);
    gm.enemyKill = 100 + 35;
    gm.LevelComplete();
    EXPECT_TRUE(gm.missionEnded());
    seconds(1.9);
    EXPECT_FALSE(shown(gm.levelCompleteScreen));
    EXPECT_TRUE(shown(gm.gameUi));
    // The kill count is read when the wait ends, not when LevelComplete is called: 135 + 62 = 197,
    // and with the bonus of 150 the total is 347.
    gm.enemyKill += 62; // a kill during the wait still counts
    seconds(0.15);
    EXPECT_TRUE(shown(gm.levelCompleteScreen));
    EXPECT_FALSE(shown(gm.gameUi));
    EXPECT_FALSE(shown(player().crosshair));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(text(gm.levelBounesText), "150");
    EXPECT_EQ(text(gm.enemyKillBounesText), "197");
    EXPECT_EQ(text(gm.totleScoreText), "347");
    EXPECT_EQ(Prefs::GetInt(StaticKey::GameCash), 1347);
    EXPECT_EQ(Prefs::GetInt(StaticKey::LevelCompleteByUser), 1) << "replaced, not raised";
    EXPECT_FALSE(shown(gm.levelFaildScreen));
}

TEST_F(MissionTest, CashAbsentAtPayoutCountsFromZero) {
    records[1].levelCompleteBounes = 200;
    GameManager& gm = play("02");
    ASSERT_FALSE(Prefs::HasKey(StaticKey::GameCash));
    gm.LevelComplete();
    seconds(2.05);
    EXPECT_EQ(Prefs::GetInt(StaticKey::GameCash), 200);
    EXPECT_EQ(Prefs::GetInt(StaticKey::LevelCompleteByUser), 2);
}

TEST_F(MissionTest, CompletingTheLastMissionWritesNoProgress) {
    GameManager& gm = play("03");
    // Mission "03" would store 3 if it wrote progress, so starting from 2 makes such a write
    // visible.
    Prefs::SetInt(StaticKey::LevelCompleteByUser, 2);
    gm.LevelComplete();
    seconds(2.05);
    EXPECT_TRUE(shown(gm.levelCompleteScreen));
    EXPECT_EQ(Prefs::GetInt(StaticKey::LevelCompleteByUser), 2);
    gm.NextLevel();
    EXPECT_EQ(Prefs::GetString(StaticKey::LevelToPlay), "03") << "the last mission again";
}

TEST_F(MissionTest, FailurePaysNothingAndWritesNothing) {
    GameManager& gm = play("01");
    Prefs::SetInt(StaticKey::GameCash, 40);
    // Were this failure paid like a completion, the 90 and the record's bonus of 100 would raise
    // the cash from 40 to 230.
    gm.enemyKill = 90;
    gm.LevelFaild();
    seconds(2.05);
    EXPECT_TRUE(shown(gm.levelFaildScreen));
    EXPECT_FALSE(shown(gm.levelCompleteScreen));
    EXPECT_FALSE(shown(gm.gameUi));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(Prefs::GetInt(StaticKey::GameCash), 40);
    EXPECT_FALSE(Prefs::HasKey(StaticKey::LevelCompleteByUser));
}

// The first ending counts: a second completion (an escape goal reached after the last kill) or a
// death during the wait changes nothing.
TEST_F(MissionTest, AMissionEndsOnce) {
    struct Case {
        const char* name;
        bool completeFirst;
        bool thenComplete, thenFail;
    } cases[] = {
        {"completed twice", true, true, false},
        {"died after the last kill", true, false, true},
        {"completed after dying", false, true, false},
        {"died twice", false, false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        records[0].levelCompleteBounes = 100;
        GameManager& gm = play("01");
        // The previous round's payout is still in the saved state, so the cash goes back to zero
        // each time.
        Prefs::SetInt(StaticKey::GameCash, 0);
        k.completeFirst ? gm.LevelComplete() : gm.LevelFaild();
        seconds(1);
        if (k.thenComplete) gm.LevelComplete();
        if (k.thenFail) gm.LevelFaild();
        seconds(1.05);
        // The end panel stops game time. Unless it runs again, a second ending's wait could not
        // elapse, and a double payout would go unnoticed.
        engine::Time::setTimeScale(1);
        seconds(3); // past any second routine's wait
        EXPECT_EQ(shown(gm.levelCompleteScreen), k.completeFirst);
        EXPECT_EQ(shown(gm.levelFaildScreen), !k.completeFirst);
        EXPECT_EQ(Prefs::GetInt(StaticKey::GameCash), k.completeFirst ? 100 : 0);
    }
}

TEST_F(MissionTest, PausingDuringTheWaitHoldsIt) {
    GameManager& gm = play("01");
    gm.LevelComplete();
    seconds(1);
    gm.PauseGame();
    // 200 frames are about 3.3 seconds, well past the second still to wait, so a wait that ignored
    // the pause would show the panel here.
    frames(200);
    EXPECT_FALSE(shown(gm.levelCompleteScreen));
    gm.ResumeGame();
    seconds(1.05);
    EXPECT_TRUE(shown(gm.levelCompleteScreen));
}

// The end clears what set-up spawned; what corpse removal already took is skipped; the placed guard
// stays.
TEST_F(MissionTest, EndDestroysSpawnedObjectsOnly) {
    GameManager& gm = play("01");
    frames(2);
    // The six are Level01's two spawn points, health, M4, ammo pickup and barrel; the placed guard
    // is not among them.
    ASSERT_EQ(gm.levelResources.size(), 6u);
    engine::destroy(gm.levelResources[0].get()); // as corpse removal would
    frames(1);
    gm.LevelFaild();
    seconds(2.05);
    frames(2);
    // Entries stay in the list after their objects are gone and then test false, including the one
    // destroyed early.
    for (auto& r : gm.levelResources)
        EXPECT_FALSE(r) << "destroyed";
    EXPECT_NE(engine::find("Levels/Level01/MaleSoldierNPC_Walk/Guard"), nullptr);
}

TEST_F(MissionTest, RestartReloadsTheSameMission) {
    GameManager& gm = play("02");
    gm.LevelFaild();
    seconds(2.05);
    gm.LevelRestart();
    EXPECT_TRUE(shown(gm.loadingScreen));
    waitForLoad(); // the new scene's manager has not ended
    // Looked up afresh, because gm belonged to the scene that the load replaced.
    GameManager& again = manager();
    EXPECT_FALSE(shown(again.levelFaildScreen));
    EXPECT_EQ(again.levelNo, "02");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "set-up runs the game again";
    EXPECT_FALSE(again.missionEnded());
}

TEST_F(MissionTest, NextLevelStoresAndBuildsTheNextMission) {
    GameManager& gm = play("01");
    gm.LevelComplete();
    seconds(2.05);
    gm.NextLevel();
    EXPECT_EQ(Prefs::GetString(StaticKey::LevelToPlay), "02");
    waitForLoad();
    EXPECT_EQ(manager().levelNo, "02");
    // Children count from zero, so mission "02" is child 1.
    EXPECT_TRUE(shown(manager().allLevels->child(1)));
}

// The payout and the unlock are one step: refused at any of its write points, neither is kept, so
// the mission is neither paid without its unlock nor unlocked without its pay.
TEST_F(MissionTest, APayoutRefusedAtAnyWriteKeepsNeitherCashNorUnlock) {
    // The payout passes three write points, and each round refuses a different one. Kept whole, it
    // would leave 1000 + 100 bonus + 100 kills = 1200 and unlock 1.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("write point " + std::to_string(n));
        GameManager& gm = play("01");
        Prefs::SetInt(StaticKey::GameCash, 1000);
        Prefs::SetInt(StaticKey::LevelCompleteByUser, 0);
        auto seen = std::make_shared<std::vector<std::string>>();
        rt->prefs().setWriteFault(testing_support::faultAtWrite(
            n, testing_support::AtWrite::Refuse, seen, {"GameCash", "LevelCompleteByUser"}));
        engine::LogCapture log;
        gm.enemyKill = 100;
        gm.LevelComplete();
        seconds(2.05);
        // Exactly n write points seen means the fault was reached and the step went no further
        // after the refusal.
        EXPECT_EQ(seen->size(), static_cast<size_t>(n));
        EXPECT_TRUE(shown(gm.levelCompleteScreen));
        EXPECT_EQ(Prefs::GetInt(StaticKey::GameCash), 1000);
        EXPECT_EQ(Prefs::GetInt(StaticKey::LevelCompleteByUser), 0);
        EXPECT_TRUE(logged(log, engine::LogLevel::Error, "not saved"));
        // The checks above read the running game's values. The fault is lifted and a new run
        // started to show that the saved state holds the old pair too.
        rt->prefs().setWriteFault({});
        play("01");
        EXPECT_EQ(Prefs::GetInt(StaticKey::GameCash), 1000);
        EXPECT_EQ(Prefs::GetInt(StaticKey::LevelCompleteByUser), 0);
    }
}

// Killed at any write point of the payout (in a child process): the next start holds the cash and
// the unlock together, or neither.
TEST_F(MissionTest, APayoutKilledAtAnyWriteIsWholeOrAbsent) {
    // One round more than there are write points: at n = 4 the fault does not fire, and the child
    // dies only after the payout is complete.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("killed at write point " + std::to_string(n));
        play("01");
        Prefs::SetInt(StaticKey::GameCash, 1000);
        Prefs::SetInt(StaticKey::LevelCompleteByUser, 0);
        // Closed before the fork so that the starting values are saved and parent and child do not
        // share a live runtime; fork copies only the calling thread.
        rt.reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child opens its own runtime on the same data directory. It must end by a signal and
        // not fall out of this block, or it would carry on running the tests as a second process.
        if (child == 0) {
            GameManager& gm = play("01");
            auto seen = std::make_shared<std::vector<std::string>>();
            rt->prefs().setWriteFault(testing_support::faultAtWrite(
                n, testing_support::AtWrite::Kill, seen, {"GameCash", "LevelCompleteByUser"}));
            gm.enemyKill = 100;
            gm.LevelComplete();
            seconds(2.05);
            ::raise(SIGKILL); // past the last write point: killed after the step
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Failed expectations inside the child do not reach this process, so its way of dying is
        // what gets checked. An ordinary exit or another signal means it did not get as far as
        // intended.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        play("01");
        const int cash = Prefs::GetInt(StaticKey::GameCash), unlocked = Prefs::GetInt(StaticKey::LevelCompleteByUser);
        EXPECT_TRUE((cash == 1000 && unlocked == 0) || (cash == 1200 && unlocked == 1))
            << "cash " << cash << ", unlocked " << unlocked;
        // Rules out a payout that is whole too early or lost too late: kills at points 1 to 3
        // leave 1000 and 0, and only the kill after the step leaves 1200 and 1.
        EXPECT_EQ(cash == 1200, n == 4);
    }
}

TEST_F(MissionTest, APayoutOnCashNearTheLimitStopsAtTheLimit) {
    // The total is worked out before it is added to the cash. In the first case 120 is shown in
    // full although only 50 fits below the limit, and a plain int sum would overflow by 70.
    struct Case {
        int cash, bonus, kills;
        const char* total;
        int after;
    } cases[] = {
        {INT_MAX - 50, 100, 20, "120", INT_MAX},
        {INT_MAX, 100, 0, "100", INT_MAX},
        {0, INT_MAX, 100, "2147483647", INT_MAX}, // the shown total stops at the limit too
        {5, 100, 20, "120", 125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        records[0].levelCompleteBounes = c.bonus;
        GameManager& gm = play("01");
        Prefs::SetInt(StaticKey::GameCash, c.cash);
        gm.enemyKill = c.kills;
        gm.LevelComplete();
        seconds(2.05);
        EXPECT_EQ(text(gm.totleScoreText), c.total);
        EXPECT_EQ(Prefs::GetInt(StaticKey::GameCash), c.after);
    }
}
