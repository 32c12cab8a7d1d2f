// The preference store keeps values across restarts and survives a writer killed mid-burst.
#include "support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using engine::Prefs;

// The inner scope closes the first store before the second opens the same folder, so what is read
// afterwards can only come from what was saved there.
TEST(PrefsStore, GivesDefaultsThenStoredValuesAcrossARestart) {
    testing_support::TempDir dir;
    {
        Prefs p(dir.str());
        EXPECT_FALSE(p.hasKey("GameCash"));
        EXPECT_EQ(p.getInt("GameCash"), 0);
        EXPECT_EQ(p.getInt("LastLevelSelected", 1), 1);
        EXPECT_FLOAT_EQ(p.getFloat("GlobalVolume", 1.0f), 1.0f);
        EXPECT_EQ(p.getString("LevelToPlay", "01"), "01");
        p.setInt("GameCash", 500);
        p.setFloat("GlobalVolume", 0.0f);
        p.setString("LevelToPlay", "07");
        p.setString("Empty", "");
        p.setInt("GameCash", 750); // overwrite
    }
    Prefs p(dir.str());
    EXPECT_TRUE(p.hasKey("GameCash"));
    EXPECT_EQ(p.getInt("GameCash"), 750);
    // The fallback differs from the stored 0 on purpose: a store that took zero for a missing
    // value would answer 1 here.
    EXPECT_FLOAT_EQ(p.getFloat("GlobalVolume", 1.0f), 0.0f);
    EXPECT_EQ(p.getString("LevelToPlay", "01"), "07");
    EXPECT_TRUE(p.hasKey("Empty"));
    EXPECT_EQ(p.getString("Empty", "x"), "");
}

TEST(PrefsStore, KeysAreDataNotSql) {
    testing_support::TempDir dir;
    Prefs p(dir.str());
    // The quote and bracket would end a text literal if the key were pasted into a statement. The
    // later write and read of "after" would then fail for want of the table.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    p.setString(nasty, "v");
    p.setInt("after", 1);
    EXPECT_EQ(p.getString(nasty), "v");
    EXPECT_EQ(p.getInt("after"), 1);
}

TEST(PrefsStore, AWriterKilledMidBurstLeavesWholeValues) {
    testing_support::TempDir dir;
    engine::Log::setEcho(false);
    const std::string block(4096, 'x');
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs p(dir.str());
        for (int i = 1;; ++i) {
            // Each pair is written in order, so "count" never runs ahead of the block it names.
            p.setString("block", std::string(4096, static_cast<char>('a' + i % 26)));
            p.setInt("count", i);
        }
    }
    // Let the child get well into its burst, then kill it without warning. A busy machine may take
    // long to write fifty pairs; the wait ends as soon as it has.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int written = 0;
    while (written <= 50 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        written = Prefs(dir.str()).getInt("count");
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Prefs p(dir.str());
    const int count = p.getInt("count");
    EXPECT_GT(count, 0);
    const std::string value = p.getString("block");
    ASSERT_EQ(value.size(), 4096u);
    EXPECT_EQ(value.find_first_not_of(value[0]), std::string::npos) << "a torn value";
    const char expected = static_cast<char>('a' + count % 26);
    const char next = static_cast<char>('a' + (count + 1) % 26);
    EXPECT_TRUE(value[0] == expected || value[0] == next);
    p.setInt("count", 1); // still writable
    EXPECT_EQ(p.getInt("count"), 1);
}

// Reads come from memory: the store is read once for the whole run, and what the game reads agrees
// with what a new run reads from the file, for every kind of value and after an undone step.
TEST(PrefsStore, ReadsComeFromMemoryAndAgreeWithTheFile) {
    testing_support::TempDir dir;
    engine::Log::setEcho(false);
    {
        Prefs seed(dir.str());
        seed.setInt("GameCash", 300);
        seed.setFloat("GlobalVolume", 0.25f);
    }
    Prefs p(dir.str());
    EXPECT_EQ(p.getInt("GameCash"), 300);
    p.setString("LevelToPlay", "09");
    p.setInt("GameCash", 450);
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(p.getInt("GameCash"), 450);
        EXPECT_FLOAT_EQ(p.getFloat("GlobalVolume", 1.0f), 0.25f);
        EXPECT_EQ(p.getInt("GlobalVolume"), 0) << "a float read as a whole number";
        EXPECT_EQ(p.getString("LevelToPlay"), "09");
        EXPECT_EQ(p.getInt("LevelToPlay", 7), 7) << "a string read as a number gives the fallback";
        EXPECT_FALSE(p.hasKey("NeverSet"));
    }
    EXPECT_EQ(p.storeReads(), 1);

    {
        engine::PrefsTransaction step(p);
        p.setInt("GameCash", 10);
        p.setInt("HaseWeapon5", 1);
        EXPECT_EQ(p.getInt("GameCash"), 10) << "a step reads its own sets";
    } // abandoned
    EXPECT_EQ(p.getInt("GameCash"), 450);
    EXPECT_FALSE(p.hasKey("HaseWeapon5"));

    Prefs again(dir.str());
    for (const char* key : {"GameCash", "GlobalVolume", "LevelToPlay", "HaseWeapon5"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(again.hasKey(key), p.hasKey(key));
        EXPECT_EQ(again.getString(key, "-"), p.getString(key, "-"));
        EXPECT_FLOAT_EQ(again.getFloat(key, -1), p.getFloat(key, -1));
    }
}
