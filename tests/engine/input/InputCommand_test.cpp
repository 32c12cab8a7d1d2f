// The driver's "input" command: what it writes, how long it lasts, and bad requests.
#include "engine/automation/Driver.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Sends JSON lines to the driver and compares its replies with the state behind engine::input().
// That state lives outside the fixture, so it is cleared before and after each test. The runtime
// is declared before the driver because the driver is built on it and must be destroyed first.
class InputCommand : public ::testing::Test {
  protected:
    InputCommand() { engine::input() = {}; }
    ~InputCommand() override { engine::input() = {}; }
    json send(const std::string& line) { return json::parse(driver_.handleLine(line)); }
    engine::Runtime rt_{engine::RuntimeOptions{}};
    engine::Driver driver_{rt_};
};

TEST_F(InputCommand, HeldStatesStayAndPressesLastOneFrame) {
    // The move [3,4] has length 5, so it is scaled to 3/5 and 4/5; the look is stored as sent.
    json r = send(R"({"cmd":"input","move":[3,4],"fireHeld":true,"reloadPressed":true,"look":[5,-2]})");
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_FLOAT_EQ(r["move"][0].get<float>(), 0.6f) << "a longer move is cut to length 1";
    EXPECT_FLOAT_EQ(r["move"][1].get<float>(), 0.8f);
    EXPECT_TRUE(engine::input().reloadPressed);
    EXPECT_EQ(engine::input().look, engine::Vec2(5, -2));
    send(R"({"cmd":"step"})");
    const engine::InputState& in = engine::input();
    EXPECT_TRUE(in.fireHeld);
    EXPECT_FLOAT_EQ(in.move.y, 0.8f);
    EXPECT_FALSE(in.reloadPressed);
    EXPECT_EQ(in.look, engine::Vec2(0, 0));
    // Left-out members keep their values; an empty request only reads.
    r = send(R"({"cmd":"input","fireHeld":false})");
    // The request named only fireHeld, yet the reply also gives the move, still 0.8.
    EXPECT_FALSE(r["fireHeld"].get<bool>());
    EXPECT_FLOAT_EQ(r["move"][1].get<float>(), 0.8f);
}

TEST_F(InputCommand, ABadRequestFailsAndChangesNothing) {
    // A starting state that the bad requests would visibly disturb: fireHeld off, aimHeld on and a
    // move of its own.
    send(R"({"cmd":"input","move":[0,1],"aimHeld":true})");
    // Each request pairs a valid fireHeld with one faulty member, so a handler that stored members
    // before checking them all would leave fireHeld on.
    for (const char* bad : {R"({"cmd":"input","fireHeld":true,"move":[1]})",
                            R"({"cmd":"input","fireHeld":true,"move":"forward"})",
                            R"({"cmd":"input","fireHeld":true,"look":[1,"x"]})",
                            R"({"cmd":"input","fireHeld":true,"aimHeld":1})"}) {
        const json r = send(bad);
        EXPECT_FALSE(r["ok"].get<bool>()) << bad;
        EXPECT_FALSE(engine::input().fireHeld) << bad;
        EXPECT_TRUE(engine::input().aimHeld) << bad;
        EXPECT_EQ(engine::input().move, engine::Vec2(0, 1)) << bad;
    }
}

} // namespace
