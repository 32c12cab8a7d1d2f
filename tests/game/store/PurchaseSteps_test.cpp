// A purchase or an upgrade is all or nothing: refused or killed at any of its write points, the
// game after a restart holds either the whole step or none of it, never the cash taken for nothing.
#include "game/frontend/FrontEndFixture.h"

#include "game/store/WeaponSystem.h"

#include "support/WriteFaults.h"

#include "engine/core/Objects.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace frontend_testing;
using testing_support::AtWrite;
using testing_support::faultAtWrite;

namespace {

constexpr int kCash = 10000;

// What a purchase or an upgrade changes, read from the saved state.
struct Saved {
    int cash, owned, level, damage, force;
    bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Saved& s) {
    return os << "{cash " << s.cash << ", owned " << s.owned << ", level " << s.level << ", damage "
              << s.damage << ", force " << s.force << "}";
}

struct Step {
    const char* op;
    int slot;
    int writes; // sets of the step; its commit is one write point more
};
const Step kSteps[] = {{"BuyWeapon", 4, 2}, {"UpgradeWeapon", 3, 4}};

class PurchaseSteps : public FrontEndTest {
  protected:
    // A seeded install with plenty of cash and the shotgun (slot 3) owned, then closed.
    void prepare(testing_support::TempDir& dir) {
        dataDir = dir.str();
        start();
        toMenu();
        setPref("GameCash", kCash);
        setPref("HaseWeapon3", 1);
        driver.reset();
        rt.reset();
    }
    // The menu with the store showing the weapon of `slot`.
    const weaponDataType::WeaponInformation& storeOn(int slot) {
        start();
        toMenu();
        menu("WeaponScreen");
        auto* store = engine::find("Canvas/WeaponScreen")->getComponent<WeaponSystem>();
        for (size_t p = 0; p < store->WeaponOrder.size(); ++p)
            if (store->WeaponOrder[p].index == slot) {
                setPref("LastWeaponSelected", static_cast<int>(p));
                call("Canvas/WeaponScreen", "WeaponSystem", "UpdateWeaponInformation");
                return store->WeaponOrder[p];
            }
        ADD_FAILURE() << "no weapon in slot " << slot;
        return store->WeaponOrder.front();
    }
    Saved saved(int slot, const weaponDataType::WeaponInformation& w) {
        const std::string k = std::to_string(slot);
        return {prefInt("GameCash"), prefInt("HaseWeapon" + k), prefInt("Kestrel_Weapon_Level" + k, 1),
                prefInt("Kestrel_Weapon_Damage" + k, w.damage), prefInt("Kestrel_Weapon_Force" + k, w.force)};
    }
    Saved before(const Step& s, const weaponDataType::WeaponInformation& w) const {
        return {kCash, s.slot == 3 ? 1 : 0, 1, w.damage, w.force};
    }
    Saved after(const Step& s, const weaponDataType::WeaponInformation& w) const {
        if (std::string(s.op) == "BuyWeapon") return {kCash - w.price, 1, 1, w.damage, w.force};
        return {kCash - w.price, 1, 2, 2 * w.damage, 2 * w.force};
    }
    void run(const Step& s) { call("Canvas/WeaponScreen", "WeaponSystem", s.op); }
};

} // namespace

TEST_F(PurchaseSteps, ARefusedWriteAtAnyPointUndoesTheWholeStep) {
    for (const Step& s : kSteps) {
        for (int n = 1; n <= s.writes + 1; ++n) {
            SCOPED_TRACE(std::string(s.op) + ", write point " + std::to_string(n));
            testing_support::TempDir dir;
            prepare(dir);
            const auto w = storeOn(s.slot);
            auto seen = std::make_shared<std::vector<std::string>>();
            rt->prefs().setWriteFault(faultAtWrite(n, AtWrite::Refuse, seen));
            engine::LogCapture log;
            run(s);
            ASSERT_EQ(seen->size(), static_cast<size_t>(n)) << "the writes after a refused one are not tried";
            EXPECT_EQ(saved(s.slot, w), before(s, w)) << "undone in this run too";
            bool said = false;
            for (const auto& l : log.lines())
                said |= l.level == engine::LogLevel::Error && l.text.find("not saved") != std::string::npos;
            EXPECT_TRUE(said);
            rt->prefs().setWriteFault({});
            start();
            EXPECT_EQ(saved(s.slot, w), before(s, w)) << "after a restart";
        }
    }
}

// The process is killed at the n-th write point of the step (n past the last: just after it), in a
// child process, and the saved state is read by a fresh start.
TEST_F(PurchaseSteps, AKillAtAnyWritePointLeavesTheWholeStepOrNone) {
    for (const Step& s : kSteps) {
        for (int n = 1; n <= s.writes + 2; ++n) {
            SCOPED_TRACE(std::string(s.op) + ", killed at write point " + std::to_string(n));
            testing_support::TempDir dir;
            prepare(dir);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                storeOn(s.slot);
                auto seen = std::make_shared<std::vector<std::string>>();
                rt->prefs().setWriteFault(faultAtWrite(n, AtWrite::Kill, seen));
                run(s);
                ::raise(SIGKILL);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            const auto w = storeOn(s.slot);
            const Saved now = saved(s.slot, w);
            EXPECT_EQ(now, n <= s.writes + 1 ? before(s, w) : after(s, w));
        }
    }
}
