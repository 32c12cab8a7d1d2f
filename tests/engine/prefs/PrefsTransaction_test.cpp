// Steps of several sets: they reach the file together or not at all, and a refused set undoes the
// whole step, in what the game reads as well as in the file.
#include "support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefsTransaction;
using engine::PrefsWrite;
using testing::HasSubstr;

namespace {

std::vector<std::string> errors(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// Refuses the write point whose name is `what`, as a full disk would.
Prefs::WriteFault refuse(std::string what) {
    return [what](std::string_view point) { return point == what ? std::string("disk full") : std::string(); };
}

class PrefsStep : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        Prefs p(dir.str());
        p.setInt("GameCash", 1000);
    }
    // A purchase: cash, then the owned flag.
    PrefsWrite buy(Prefs& p) {
        PrefsTransaction step(p);
        p.setInt("GameCash", p.getInt("GameCash") - 300);
        p.setInt("HaseWeapon4", 1);
        return step.commit();
    }
    testing_support::TempDir dir;
};

} // namespace

TEST_F(PrefsStep, ACommittedStepReachesTheFileWhole) {
    {
        Prefs p(dir.str());
        EXPECT_TRUE(buy(p).ok());
        EXPECT_FALSE(p.savingFailed());
    }
    Prefs again(dir.str());
    EXPECT_EQ(again.getInt("GameCash"), 700);
    EXPECT_EQ(again.getInt("HaseWeapon4"), 1);
}

TEST_F(PrefsStep, ARefusedWriteUndoesTheWholeStepInMemoryAndInTheFile) {
    for (const char* point : {"GameCash", "HaseWeapon4", "commit"}) {
        SCOPED_TRACE(point);
        LogCapture log;
        {
            Prefs p(dir.str());
            p.setWriteFault(refuse(point));
            const PrefsWrite result = buy(p);
            EXPECT_FALSE(result.ok());
            EXPECT_FALSE(result.taken());
            EXPECT_THAT(result.error, HasSubstr("disk full"));
            // Read back in this run: nothing of the step is left, the cash included.
            EXPECT_EQ(p.getInt("GameCash"), 1000);
            EXPECT_FALSE(p.hasKey("HaseWeapon4"));
            EXPECT_TRUE(p.savingFailed());
            // Every key of the step is named as not saved.
            const auto lines = errors(log);
            for (const char* key : {"\"GameCash\" not saved", "\"HaseWeapon4\" not saved"})
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(key) != std::string::npos; }))
                    << key;
            // A later step is whole again.
            p.setWriteFault({});
            EXPECT_TRUE(p.setInt("LastWeaponSelected", 2).ok());
        }
        Prefs again(dir.str());
        EXPECT_EQ(again.getInt("GameCash"), 1000);
        EXPECT_FALSE(again.hasKey("HaseWeapon4"));
        EXPECT_EQ(again.getInt("LastWeaponSelected"), 2);
    }
}

TEST_F(PrefsStep, NestedStepsCommitWithTheOutermostAndFailWithAnyOfThem) {
    struct Case {
        const char* what;
        bool innerCommits;
        bool outerCommits;
        bool kept;
    } cases[] = {
        {"both commit", true, true, true},
        {"inner abandoned", false, true, false},
        {"outer abandoned", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir fresh;
        {
            Prefs p(fresh.str());
            PrefsTransaction outer(p);
            p.setInt("FirstRun", 1);
            {
                PrefsTransaction inner(p);
                p.setInt("HaseWeapon6", 1);
                if (c.innerCommits) {
                    EXPECT_TRUE(inner.commit().ok()) << "nothing has failed yet";
                }
            }
            EXPECT_TRUE(p.inStep());
            p.setInt("SoundOnOffButton", 1);
            if (c.outerCommits) {
                EXPECT_EQ(outer.commit().ok(), c.kept);
            }
        }
        Prefs again(fresh.str());
        for (const char* key : {"FirstRun", "HaseWeapon6", "SoundOnOffButton"})
            EXPECT_EQ(again.hasKey(key), c.kept) << key;
    }
}

TEST_F(PrefsStep, AStepLeftWithoutWritingSaysNothing) {
    LogCapture log;
    Prefs p(dir.str());
    {
        PrefsTransaction shortOfCash(p);
        EXPECT_LT(p.getInt("GameCash"), 5000); // short of cash: nothing is stored
    }
    EXPECT_FALSE(p.inStep());
    EXPECT_FALSE(p.savingFailed());
    EXPECT_TRUE(errors(log).empty());
}

TEST_F(PrefsStep, AStepInAStoreKeptInMemoryIsTakenForTheRun) {
    Prefs p(""); // a store without a folder still answers as a file would
    {
        PrefsTransaction step(p);
        p.setInt("GameCash", 5);
        EXPECT_TRUE(step.commit().taken());
    }
    EXPECT_EQ(p.getInt("GameCash"), 5);
}

// A process killed inside a step, before its commit, leaves the file as it was before the step;
// one killed after the commit leaves the whole step.
TEST_F(PrefsStep, AKillAtAnyWritePointLeavesTheStepWholeOrAbsent) {
    const char* points[] = {"GameCash", "HaseWeapon4", "commit", "after"};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(points[n]);
        testing_support::TempDir fresh;
        {
            Prefs p(fresh.str());
            p.setInt("GameCash", 1000);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Prefs p(fresh.str());
            const std::string at = points[n];
            p.setWriteFault([at](std::string_view point) {
                if (point == at) ::raise(SIGKILL);
                return std::string();
            });
            buy(p);
            ::raise(SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        Prefs again(fresh.str());
        const bool paid = again.getInt("GameCash") == 700;
        const bool owned = again.getInt("HaseWeapon4") == 1;
        EXPECT_EQ(paid, owned) << "cash " << again.getInt("GameCash");
        EXPECT_EQ(owned, n == 3);
    }
}
