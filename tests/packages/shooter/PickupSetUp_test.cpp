// A pickup's kind and slot are checked when the scene loads, not when the player walks over it.
#include "support/RuntimeFixture.h"

#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

class PickupSetUp : public testing_support::RuntimeFixture {};

TEST_F(PickupSetUp, KindAndSlotAreCheckedAtLoad) {
    // The fields are pasted as they stand into the JSON of a single Pickup component. A weapon
    // with no slot gives the same error as slot 8, so the slot a pickup has by default must lie
    // outside 3 to 7.
    struct Case {
        const char* fields;
        const char* error; // empty: loads
    } cases[] = {
        {R"("kind":"health")", ""},
        {R"("kind":"grenades")", ""},
        {R"("kind":"ammo","slot":0)", ""},
        {R"("kind":"ammo","slot":7)", ""},
        {R"("kind":"weapon","slot":3)", ""},
        {R"("kind":"medkit")", "Crate: Pickup.kind: \"medkit\" is not one of health, ammo, weapon, grenades"},
        {R"("kind":"weapon")", "Crate: Pickup.slot: a weapon pickup needs a weapon slot from 3 to 7"},
        {R"("kind":"weapon","slot":8)", "Crate: Pickup.slot: a weapon pickup needs a weapon slot from 3 to 7"},
        {R"("kind":"ammo","slot":2)", "Crate: Pickup.slot: ammunition is for slot 0"},
    };
    for (const Case& c : cases) {
        scene("Yard", std::string(R"({"objects":[{"name":"Crate","components":[{"type":"Pickup",)") + c.fields +
                          "}]}]}");
        // Made anew for each case, so a message from an earlier case cannot satisfy a later one.
        engine::LogCapture log;
        const bool loaded = rt->sceneManager().load("Yard");
        EXPECT_EQ(loaded, std::string(c.error).empty()) << c.fields;
        if (!loaded) {
            // Calling back() on an empty list is undefined, so an absent message has to stop the
            // test here.
            ASSERT_FALSE(log.lines().empty());
            // The reason for the refusal must be the last line logged; a substring match leaves
            // room for text around it.
            EXPECT_THAT(log.lines().back().text, ::testing::HasSubstr(c.error)) << c.fields;
        }
    }
}
