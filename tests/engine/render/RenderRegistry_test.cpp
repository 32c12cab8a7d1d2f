// What the renderer walks each frame: the renderers, cameras, lights and settings enabled on shown
// objects, in the order they were enabled, and nothing hidden, disabled or destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The registry's list may hold null or destroyed entries until it is compacted, so they are
// skipped here as anything walking the list must do.
std::vector<MeshRenderer*> drawn() {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : renderRegistry().renderers.items())
        if (r && !r->isDestroyed()) out.push_back(r);
    return out;
}

TEST(RenderRegistry, FollowsShowHideEnableAndDestroyInEnableOrder) {
    Runtime rt{RuntimeOptions{}};
    GameObject* level = GameObject::create("Level");
    level->setActive(false);
    // The wall is created first but under a hidden level, so it registers only when the level is
    // shown. That is why it comes after the barrel below: the order is that of enabling, not of
    // creation.
    MeshRenderer* wall = GameObject::create("Wall", level)->addComponent<MeshRenderer>();
    MeshRenderer* crate = GameObject::create("Crate")->addComponent<MeshRenderer>();
    MeshRenderer* barrel = GameObject::create("Barrel")->addComponent<MeshRenderer>();
    EXPECT_EQ(drawn(), (std::vector<MeshRenderer*>{crate, barrel})) << "a hidden level draws nothing";

    level->setActive(true);
    crate->setEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<MeshRenderer*>{barrel, wall}));

    crate->setEnabled(true); // enabled again: it joins at the end
    destroy(&barrel->gameObject());
    rt.tick(1.0 / 60);
    renderRegistry().compact();
    // Before the destroy the list ran barrel, wall, crate. The raw list is compared here, not
    // drawn(), so an entry left behind by the barrel after compact() would fail the test.
    EXPECT_EQ(renderRegistry().renderers.items(), (std::vector<MeshRenderer*>{wall, crate}));

    // A component added to a hidden object waits for its object to be shown.
    GameObject* later = GameObject::create("Later");
    later->setActive(false);
    MeshRenderer* pending = later->addComponent<MeshRenderer>();
    // Still just the wall and the crate: adding a component to a hidden object does not register
    // it.
    EXPECT_EQ(drawn().size(), 2u);
    later->setActive(true);
    EXPECT_EQ(drawn().back(), pending);
}

TEST(RenderRegistry, MainCameraIsTheTaggedOneElseTheLowestDepthOfThoseEnabled) {
    Runtime rt{RuntimeOptions{}};
    auto camera = [](const char* name, float depth) {
        Camera* c = GameObject::create(name)->addComponent<Camera>();
        c->depth = depth;
        return c;
    };
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* weapon = camera("Weapon Camera", 1);
    Camera* low = camera("Low", -1);
    // Without a tagged camera the lowest depth wins, here -1 over 1.
    EXPECT_EQ(Camera::main(), low);
    Camera* tagged = camera("Main Camera", 0);
    tagged->gameObject().setTag("MainCamera");
    // The tagged camera has depth 0, above the -1 of low, so the tag outranks depth.
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject().setActive(false);
    low->setEnabled(false);
    // Hiding the object and disabling the component both take a camera out of the choice, which
    // leaves the weapon camera in spite of its higher depth.
    EXPECT_EQ(Camera::main(), weapon);
    destroy(&weapon->gameObject());
    // No tick runs after the destroy, so the lookup itself must pass over a camera that is on its
    // way out.
    EXPECT_EQ(Camera::main(), nullptr) << "a camera reads as gone from the call that destroys it";
}

TEST(RenderRegistry, SettingsComeFromTheShownOneElseTheDefaults) {
    Runtime rt{RuntimeOptions{}};
    const RenderSettings defaults;
    GameObject* night = GameObject::create("Night");
    night->setActive(false);
    auto* dark = night->addComponent<RenderSettings>();
    dark->fog = true;
    // Fog was switched on while the object was hidden, so a lookup that ignored visibility would
    // show it here.
    EXPECT_EQ(RenderSettings::current().fog, defaults.fog);
    night->setActive(true);
    // Addresses are compared, not values: current() returns the shown component itself, so later
    // edits to it take effect without a copy.
    EXPECT_EQ(&RenderSettings::current(), dark);
    night->setActive(false);
    EXPECT_NE(&RenderSettings::current(), dark);
}

} // namespace
