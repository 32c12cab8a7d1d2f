// The saved-state key table and the level catalogue.
#include "support/TestRuntime.h"

#include "game/data/GameData.h"
#include "game/data/StaticKey.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

// Pins the names under which progress is saved and the way a mission is found in the level
// catalogue. The key and number tests need no runtime, while the catalogue tests load the Splash
// scene, which sets the static `GameData::instance` they read through. Catalogue indexes count
// from 0 and mission numbers from 1, so index 0 holds "01" and index 19 holds "20".
TEST(StaticKeys, EachKeyIsItsOwnNameAndSlotsJoinWithoutSeparator) {
    EXPECT_EQ(StaticKey::GameCash, "GameCash");
    EXPECT_EQ(StaticKey::Rewarded_Video_AK47, "Rewarded_Video_AK47");
    EXPECT_EQ(StaticKey::Kestrel_Weapon_Level, "Kestrel_Weapon_Level");
    EXPECT_EQ(StaticKey::ForSlot(StaticKey::HaseWeapon, WeaponSlot::M4), "HaseWeapon6");
    EXPECT_EQ(StaticKey::ForSlot(StaticKey::Kestrel_Weapon_Level, WeaponSlot::Shotgun),
              "Kestrel_Weapon_Level3");
}

TEST(StaticKeys, MissionNumbersCarryAtLeastTwoDigits) {
    // Two digits are a minimum, so 100 is not cut, and the minus sign does not count as a digit:
    // -3 becomes "-03".
    const std::pair<int, const char*> cases[] = {{0, "00"},  {1, "01"},    {7, "07"},
                                                 {12, "12"}, {100, "100"}, {-3, "-03"}};
    for (auto [n, text] : cases)
        EXPECT_EQ(FormatTwoDigits(n), text) << n;
}

class Catalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        rt = std::make_unique<testing_support::TestRuntime>();
        ASSERT_TRUE(rt->sceneManager().load("Splash"));
        ASSERT_NE(GameData::instance, nullptr);
    }
    void TearDown() override { rt.reset(); }
    std::unique_ptr<testing_support::TestRuntime> rt;
};

TEST_F(Catalogue, MissionNReadsElementNMinusOne) {
    auto& all = GameData::instance->allLevelInformation;
    ASSERT_EQ(all.size(), 20u);
    // Addresses are compared, so the lookup has to return the catalogue's own element and not a
    // copy.
    EXPECT_EQ(&GameData::instance->getSelectedLevelInformation(0), &all.front());
    EXPECT_EQ(&GameData::instance->getSelectedLevelInformation(19), &all.back());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].getLevelNo(), FormatTwoDigits(static_cast<int>(i + 1)));
        EXPECT_FALSE(all[i].getLevelDescription().empty());
        EXPECT_GT(all[i].levelCompleteBounes, 0);
    }
}

TEST_F(Catalogue, AnIndexOutsideIsLoggedAndGivesAnEmptyRecord) {
    engine::LogCapture log;
    // 20 is the first index past the end. The caller still gets a record it can read, only an
    // empty one.
    auto& r = GameData::instance->getSelectedLevelInformation(20);
    EXPECT_TRUE(r.getLevelDescription().empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Level catalogue has no mission at index 20"));
}

TEST_F(Catalogue, ASecondHolderChangesNothing) {
    GameData* first = GameData::instance;
    const auto* firstRecord = &first->getSelectedLevelInformation(0);
    ASSERT_TRUE(rt->sceneManager().load("Splash")); // the scene brings another holder
    EXPECT_EQ(GameData::instance, first);
    // The same address as before the second load shows that the records were not rebuilt.
    EXPECT_EQ(&GameData::instance->getSelectedLevelInformation(0), firstRecord);
    int holders = 0;
    engine::forEachObject([&](engine::GameObject& o) {
        holders += o.getComponent<GameData>() != nullptr;
        return true;
    });
    // No frame is ticked after the load, so the surplus holder must already be gone when it
    // returns.
    EXPECT_EQ(holders, 1);
}
