// The weapon store on the menu's store screen: paging, buying, upgrading and the level marker.
#include "game/frontend/FrontEndFixture.h"

#include "game/store/WeaponSystem.h"

#include "engine/core/Objects.h"

#include <set>

using namespace frontend_testing;

// Tests call openStore() first, because store stays null until then. They set up state by writing
// prefs directly, which goes round the store, so an already open screen needs an op before its
// labels follow.
class WeaponStoreTest : public FrontEndTest {
  protected:
    void openStore() {
        toMenu();
        menu("WeaponScreen");
        store = engine::find("Canvas/WeaponScreen")->getComponent<WeaponSystem>();
        // A failed ASSERT here only leaves openStore(); the calling test would carry on with a
        // null store.
        ASSERT_NE(store, nullptr);
    }
    json op(const std::string& name) { return call("Canvas/WeaponScreen", "WeaponSystem", name); }
    // Moves the store to the weapon of a slot.
    const weaponDataType::WeaponInformation& showSlot(int slot) {
        // A slot is the weapon's own number, while LastWeaponSelected holds its position in
        // WeaponOrder, so the slot has to be looked up first.
        for (size_t p = 0; p < store->WeaponOrder.size(); ++p)
            if (store->WeaponOrder[p].index == slot) {
                setPref("LastWeaponSelected", static_cast<int>(p));
                op("UpdateWeaponInformation");
                return store->WeaponOrder[p];
            }
        // ADD_FAILURE marks the test failed but does not stop it, and a reference must still be
        // returned, hence the first weapon.
        ADD_FAILURE() << "no weapon in slot " << slot;
        return store->WeaponOrder.front();
    }
    // Gives one character for each bar, first to third: x where the bar has the
    // gunLevelDeactiveColor, - where it has another colour. The bar at the current level is the x,
    // so level 2 reads "-x-".
    std::string bars() {
        std::string out;
        for (int i = 1; i <= 3; ++i) {
            const json c = field("Canvas/WeaponScreen/Levels/Bars/Bar" + std::to_string(i), "Image", "color");
            out += c == field("Canvas/WeaponScreen", "WeaponSystem", "gunLevelDeactiveColor") ? 'x' : '-';
        }
        return out;
    }
    bool buyShown() { return shown("Canvas/WeaponScreen/Buy"); }
    bool upgradeShown() { return shown("Canvas/WeaponScreen/Upgrade"); }
    WeaponSystem* store = nullptr;
};

TEST_F(WeaponStoreTest, ListHoldsTheFiveWeaponsWithPricesAPlayerCanEarn) {
    openStore();
    std::set<int> slots;
    for (const auto& w : store->WeaponOrder) {
        slots.insert(w.index);
        EXPECT_FALSE(w.name.empty());
        EXPECT_FALSE(w.weaponDetail.empty());
        EXPECT_NE(w.sprite, nullptr) << w.name << ": a picture painted at build time";
        EXPECT_GT(w.price, 0);
        EXPECT_GT(w.damage, 0);
        EXPECT_GT(w.force, 0);
    }
    // A set hides duplicates, so the size is checked as well: a second entry for slot 3 would pass
    // here but make the list six long.
    EXPECT_EQ(slots, (std::set<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(store->WeaponOrder.size(), 5u);
}

TEST_F(WeaponStoreTest, PagingWrapsAroundBothWays) {
    openStore();
    const int last = static_cast<int>(store->WeaponOrder.size()) - 1;
    struct Case {
        int from;
        const char* op;
        int to;
    } cases[] = {
        {0, "NextWeapon", 1}, {last, "NextWeapon", 0}, {0, "PreviousWeapon", last}, {2, "PreviousWeapon", 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.op) + " from " + std::to_string(k.from));
        setPref("LastWeaponSelected", k.from);
        // Read before the op because only a change of the id is checked, not its value.
        const int before = clickId();
        op(k.op);
        EXPECT_NE(clickId(), before);
        EXPECT_EQ(prefInt("LastWeaponSelected"), k.to);
        // The label is compared as well as the pref, so a page turn that stores the new position
        // without redrawing the screen fails.
        EXPECT_EQ(text("Canvas/WeaponScreen/Name"), store->WeaponOrder[static_cast<size_t>(k.to)].name);
    }
}

TEST_F(WeaponStoreTest, AStoredPositionOutsideTheListShowsAndStoresTheFirstWeapon) {
    // Stored before the store opens, so opening it has to cope with a position past the end of the
    // list.
    setPref("LastWeaponSelected", 9);
    openStore();
    EXPECT_EQ(prefInt("LastWeaponSelected"), 0);
    EXPECT_EQ(text("Canvas/WeaponScreen/Name"), store->WeaponOrder.front().name);
    // Written while the store is open and with no refresh after it, so BuyWeapon itself has to
    // bring the position back to 0.
    setPref("LastWeaponSelected", -4);
    op("BuyWeapon"); // buys the weapon on show, never one outside the list
    EXPECT_EQ(prefInt("LastWeaponSelected"), 0);
}

TEST_F(WeaponStoreTest, ExactCashBuysAndOneShortOpensTheMoreCashOffer) {
    openStore();
    const auto& w = showSlot(4);
    EXPECT_TRUE(buyShown());
    EXPECT_FALSE(upgradeShown());
    EXPECT_EQ(text("Canvas/WeaponScreen/PriceTag/Price"), std::to_string(w.price));

    // One below the price is the highest cash that must be refused, and the refusal leaves both
    // the cash and the ownership as they were.
    setPref("GameCash", w.price - 1);
    op("BuyWeapon");
    EXPECT_TRUE(shown("Canvas/MoreCashScreen"));
    EXPECT_EQ(prefInt("GameCash"), w.price - 1);
    EXPECT_EQ(prefInt("HaseWeapon4"), 0);
    // The offer is closed so that finding it hidden after the second try says something about that
    // try.
    menu("MoreCashScreenClose");

    setPref("GameCash", w.price);
    op("BuyWeapon");
    EXPECT_FALSE(shown("Canvas/MoreCashScreen"));
    EXPECT_EQ(prefInt("GameCash"), 0);
    EXPECT_EQ(prefInt("HaseWeapon4"), 1);
    EXPECT_FALSE(buyShown());
    EXPECT_TRUE(upgradeShown());
    EXPECT_EQ(text("Canvas/MainMenu/TopBar/Cash/CashText"), "0") << "the menu's cash labels follow";
    EXPECT_EQ(text("Canvas/WeaponScreen/CashBar/Cash/CashText"), "0");
}

// The marker sits at the current level; upgrades cost the price again and add the base values.
TEST_F(WeaponStoreTest, UpgradesMoveTheLevelMarkerAndAddTheBaseValues) {
    setPref("HaseWeapon3", 1);
    openStore();
    const auto& w = showSlot(3);
    struct Case {
        const char* bars;
        bool upgrade;
        int level;
        int factor; // stored damage and force as multiples of the record's
    } after[] = {{"x--", true, 1, 1}, {"-x-", true, 2, 2}, {"--x", false, 3, 3}};
    // Passes 0 and 1 check a level and then upgrade with exactly the price in hand; pass 2 only
    // checks the top level.
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const auto& k = after[n];
        EXPECT_EQ(bars(), k.bars);
        EXPECT_EQ(upgradeShown(), k.upgrade);
        // The fallback of 1 stands for a weapon that has no stored level yet.
        EXPECT_EQ(prefInt("Kestrel_Weapon_Level3", 1), k.level);
        // The stored figures are compared only once an upgrade has run. Each upgrade adds the base
        // value, not a doubling: a base damage of 10 would read 20, then 30.
        if (n > 0) {
            EXPECT_EQ(prefInt("Kestrel_Weapon_Damage3"), k.factor * w.damage);
            EXPECT_EQ(prefInt("Kestrel_Weapon_Force3"), k.factor * w.force);
        }
        if (n < 2) {
            setPref("GameCash", w.price);
            op("UpgradeWeapon");
            EXPECT_EQ(prefInt("GameCash"), 0);
        }
    }
    setPref("GameCash", w.price - 1);
    // The level goes back to 1 so that the missing cash, not the top level, is what refuses the
    // upgrade. The stored damage is left at three times the base, which shows below that the
    // refused upgrade wrote nothing.
    setPref("Kestrel_Weapon_Level3", 1);
    op("UpgradeWeapon");
    EXPECT_TRUE(shown("Canvas/MoreCashScreen")) << "one short";
    EXPECT_EQ(prefInt("Kestrel_Weapon_Level3"), 1);
    EXPECT_EQ(prefInt("Kestrel_Weapon_Damage3"), 3 * w.damage);
}

// What the screen says beside the specified labels: the button on show names its cost, the level has
// its number, an owned weapon says so, and the gun's figures follow the weapon (damage as upgraded).
TEST_F(WeaponStoreTest, ButtonsNameTheirCostAndTheLevelReadsAsANumber) {
    openStore();
    const auto& w = showSlot(4);
    const std::string cost = std::to_string(w.price);
    // Enough for exactly one purchase and two upgrades, since each costs the same price.
    setPref("GameCash", w.price * 3);
    const struct {
        const char* step;
        const char* button; // the one on show
        const char* caption;
        const char* level;
        bool owned;
        int damage;
    } steps[] = {
        {"for sale", "Buy", "BUY ", "LEVEL 1 / 3", false, 1},
        {"BuyWeapon", "Upgrade", "UPGRADE ", "LEVEL 1 / 3", true, 1},
        {"UpgradeWeapon", "Upgrade", "UPGRADE ", "LEVEL 2 / 3", true, 2},
        {"UpgradeWeapon", nullptr, nullptr, "LEVEL 3 / 3  MAX", true, 3},
    };
    for (const auto& k : steps) {
        SCOPED_TRACE(k.step);
        // "for sale" is only a label for the starting state, not an op of the store.
        if (std::string(k.step) != "for sale") op(k.step);
        // A null button means that neither button may show, as at the top level; the null test
        // also keeps std::string from being built from a null pointer.
        EXPECT_EQ(buyShown(), k.button && std::string(k.button) == "Buy");
        EXPECT_EQ(upgradeShown(), k.button && std::string(k.button) == "Upgrade");
        if (k.button) {
            EXPECT_EQ(text(std::string("Canvas/WeaponScreen/") + k.button + "/Label"), k.caption + cost);
        }
        EXPECT_EQ(text("Canvas/WeaponScreen/PriceTag/Price"), cost) << "the price shows whatever is on sale";
        EXPECT_EQ(text("Canvas/WeaponScreen/Levels/Caption"), k.level);
        EXPECT_EQ(shown("Canvas/WeaponScreen/Owned"), k.owned);
        EXPECT_EQ(text("Canvas/WeaponScreen/Figures/Damage/Value"), std::to_string(w.damage * k.damage));
    }
    EXPECT_EQ(text("Canvas/WeaponScreen/Figures/Magazine/Value"), std::to_string(w.magazine));
    EXPECT_EQ(text("Canvas/WeaponScreen/Figures/Range/Value"), std::to_string(w.range) + " m");
    showSlot(3); // another gun: its own figures, not owned
    EXPECT_FALSE(shown("Canvas/WeaponScreen/Owned"));
    // w is still the record of slot 4, so this check needs the two guns to have different magazine
    // sizes.
    EXPECT_NE(text("Canvas/WeaponScreen/Figures/Magazine/Value"), std::to_string(w.magazine));
}

// The label keeps at most one decimal and drops it when it is zero, so 12.04 reads "12/s". Zero
// and negative rates both read "0/s".
TEST(WeaponStoreLabels, FireRatesReadAsShotsPerSecond) {
    const struct {
        float rate;
        const char* shown;
    } cases[] = {{10, "10/s"}, {1.2f, "1.2/s"}, {0.8f, "0.8/s"}, {12.04f, "12/s"}, {0, "0/s"}, {-3, "0/s"}};
    for (const auto& k : cases)
        EXPECT_EQ(WeaponSystem::RateLabel(k.rate), k.shown) << k.rate;
}
