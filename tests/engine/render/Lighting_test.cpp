// Point lights the renderer picks, their falloff, the sky's horizon, the ground shadow picture and
// PNG files written for generated textures.
#include "support/TempDir.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/files/Files.h"
#include "engine/image/PngWriter.h"
#include "engine/image/Sprite.h"
#include "engine/render/Light.h"
#include "engine/render/Lighting.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The runtime is a member, so it exists before a test body creates its first lamp. The lamps are
// never moved: the position that counts is the one given in each PointLightPick.
class PointLights : public ::testing::Test {
  protected:
    Light* lamp(float range, float intensity = 1) {
        GameObject* o = GameObject::create("Lamp");
        Light* l = o->addComponent<Light>();
        l->lightType = LightType::Point;
        l->range = range;
        l->intensity = intensity;
        return l;
    }
    Runtime rt_{RuntimeOptions{}};
};

TEST_F(PointLights, NearestReachFirstAndOnlyAsManyAsAsked) {
    Light* small = lamp(2);
    Light* wide = lamp(30);
    Light* off = lamp(10, 0);
    Light* none = lamp(0);
    Light* close = lamp(5);
    // The order follows the distance to the edge of each lamp's reach, not to the lamp itself:
    // close gives 3 - 5 = -2, small 8 - 2 = 6, wide 40 - 30 = 10. The two that give no light are
    // dropped although they stand nearest, so three are left with room for eight.
    const std::vector<PointLightPick> all = {{small, Vec3(0, 0, 8)},  // reach ends 6 away
                                             {wide, Vec3(0, 0, 40)},  // 10 away
                                             {off, Vec3(0, 0, 1)},    // dark
                                             {none, Vec3(0, 0, 1)},   // reaches nothing
                                             {close, Vec3(0, 0, 3)}}; // the camera stands in it
    const auto picked = pickPointLights(all, Vec3(0), 8);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked[0].light, close);
    EXPECT_EQ(picked[1].light, small);
    EXPECT_EQ(picked[2].light, wide) << "a far lamp with a wide reach still counts";
    EXPECT_EQ(pickPointLights(all, Vec3(0), 2).size(), 2u);
    EXPECT_TRUE(pickPointLights({}, Vec3(0), 8).empty());
}

TEST_F(PointLights, OnlyTheNearestLampsThatAskForShadowsCastThem) {
    Light* flash = lamp(6);
    Light* a = lamp(16);
    Light* b = lamp(16);
    Light* c = lamp(16);
    Light* sun = lamp(16);
    // The flash is left out here, and the expected picks rely on a new light not asking for
    // shadows.
    for (Light* l : {a, b, c, sun})
        l->shadows = true;
    sun->lightType = LightType::Directional; // a point map means nothing for it
    const std::vector<PointLightPick> nearestFirst = {
        {flash, Vec3(0)}, {sun, Vec3(0)}, {b, Vec3(0)}, {a, Vec3(0)}, {c, Vec3(0)}};
    // The result holds positions in the list passed in, not lights: 2 is b and 3 is a. The limit
    // counts chosen lamps, not entries looked at; otherwise the flash and the sun would use up
    // both places.
    EXPECT_EQ(pickShadowLamps(nearestFirst, 2), (std::vector<size_t>{2, 3}));
    EXPECT_EQ(pickShadowLamps(nearestFirst, 8), (std::vector<size_t>{2, 3, 4}));
    EXPECT_TRUE(pickShadowLamps(nearestFirst, 0).empty());
    EXPECT_TRUE(pickShadowLamps({{flash, Vec3(0)}}, 2).empty());
}

// The lamp's map looks down: the foot of the post is its centre, the ground well out to the side
// still inside its square, and nothing level with the lamp or above it.
TEST(Lighting, ALampShadowMapSeesTheGroundBelowIt) {
    const Vec3 lamp{10, 4, -8};
    const Mat4 m = lampShadowViewProj(lamp, 16);
    auto project = [&](Vec3 p) {
        const Vec4 c = m * Vec4(p, 1);
        // A point level with or behind the viewpoint has no usable w: dividing would fail or
        // mirror it into view. The 9 stands outside the -1 to 1 cube, so such a point counts as
        // not seen.
        return c.w > 0 ? Vec3(c) / c.w : Vec3(9);
    };
    // The side points set how wide the map must open: 10 m out and 4 m down is a slope of 2.5,
    // about 68 degrees from straight down. The last case is 24 m below the lamp, past its range of
    // 16, and must fall outside by depth.
    const struct {
        const char* what;
        Vec3 at;
        bool inside;
    } cases[] = {
        {"below", {10, 0, -8}, true},
        {"ground 10 m off to the side", {20, 0, -8}, true},
        {"ground 10 m along the other axis", {10, 0, 2}, true},
        {"level with the lamp", {14, 4, -8}, false},
        {"above it", {10, 6, -8}, false},
        {"beyond its range below", {10, -20, -8}, false},
    };
    for (const auto& k : cases) {
        const Vec3 p = project(k.at);
        const bool inside = std::abs(p.x) < 1 && std::abs(p.y) < 1 && p.z > -1 && p.z < 1;
        EXPECT_EQ(inside, k.inside) << k.what;
    }
    EXPECT_NEAR(project({10, 0, -8}).x, 0, 1e-5f);
    EXPECT_NEAR(project({10, 0, -8}).y, 0, 1e-5f);
    // These points lie 3 m and 4 m below the lamp. A shadow test compares such depths, so they
    // must grow with the distance from the lamp.
    EXPECT_LT(project({10, 1, -8}).z, project({10, 0, -8}).z) << "nearer the lamp is nearer in depth";
}

TEST(Lighting, FalloffIsFullAtTheLampAndNothingAtItsRange) {
    // Halfway out the light is 0.25, as (1 - 5/10) squared gives, where a straight fade would
    // leave 0.5. The case at 15 guards the far side: the same square without a clamp would climb
    // back to 0.25 there.
    const std::pair<float, float> cases[] = {{0, 1}, {5, 0.25f}, {10, 0}, {15, 0}};
    for (auto [d, expected] : cases)
        EXPECT_FLOAT_EQ(pointLightFalloff(d, 10), expected) << d;
    // A range of zero must be caught before the distance is divided by it.
    EXPECT_EQ(pointLightFalloff(1, 0), 0) << "no range, no light";
}

TEST(Lighting, TheHorizonTakesTheFogsColourWhenThereIsFog) {
    RenderSettings rs;
    rs.skyHorizonColor = Color{0.1f, 0.2f, 0.3f, 1};
    rs.fogColor = Color{0.7f, 0.7f, 0.7f, 1};
    EXPECT_EQ(rs.horizon().r, 0.1f);
    // Only the switch changes between the two checks, so horizon() has to choose its colour on
    // each call.
    rs.fog = true;
    EXPECT_EQ(rs.horizon().r, 0.7f);
}

TEST(Lighting, GroundShadowIsDarkestInTheMiddleAndFadesToNothing) {
    auto s = Sprite::fromAsset("builtin:shadow");
    ASSERT_NE(s, nullptr);
    const Texture& t = *s->texture();
    // A pixel is packed as red, green, blue, alpha from the high byte down, so the low byte is the
    // alpha.
    auto alpha = [&](int x, int y) { return t.pixel(x, y) & 0xff; };
    const int c = t.width() / 2;
    EXPECT_GT(alpha(c, c), 240u);
    EXPECT_GT(alpha(c, c), alpha(c + c / 2, c));
    EXPECT_GT(alpha(c + c / 2, c), 0u) << "soft, not a hard disc";
    EXPECT_EQ(alpha(0, 0), 0u);
    // The middle of an edge must be clear as well as the corner, or the picture's square outline
    // would show on the ground.
    EXPECT_EQ(alpha(c, 0), 0u);
}

TEST(PngFiles, WrittenPixelsDecodeAgainAndBadSizesAreRefused) {
    testing_support::TempDir dir;
    // An opaque picture is stored without alpha (PNG colour type 2), one with a see-through pixel
    // keeps it (type 6); both decode to the pixels written.
    const struct {
        const char* name;
        uint8_t lastAlpha;
        uint8_t colourType;
    } cases[] = {{"opaque", 255, 2}, {"see-through", 128, 6}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Four RGBA pixels, row by row: red and green, then blue and the one whose alpha varies.
        std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, k.lastAlpha};
        const std::string file = dir.str() + "/" + k.name + ".png";
        ASSERT_TRUE(writePng(file, 2, 2, px));
        const FileRead bytes = Files::readAll(file);
        ASSERT_TRUE(bytes.ok()) << bytes.error;
        ASSERT_GT(bytes.data.size(), 25u);
        // Offset 25 follows from the PNG layout: 8 bytes of signature, 4 of length, 4 of chunk
        // name, 4 each for width and height, and 1 for bit depth.
        EXPECT_EQ(static_cast<uint8_t>(bytes.data[25]), k.colourType); // the header's colour type
        Texture t(1, 1);
        // The texture starts as 1 x 1, so the width of 2 checked next shows that loading takes on
        // the picture's own size.
        ASSERT_TRUE(t.loadImage(std::vector<uint8_t>(bytes.data.begin(), bytes.data.end())));
        EXPECT_EQ(t.width(), 2);
        // Green is the second pixel of the first row; a picture stored upside down would give the
        // varying pixel here.
        EXPECT_EQ(t.pixel(1, 0), 0x00ff00ffu);
        EXPECT_EQ(t.pixel(1, 1), 0x0a141e00u | k.lastAlpha);
    }
    // 16 bytes fill 2 x 2 pixels, while 3 x 2 needs 24, so the first call is refused for its size.
    // The second has the right size and can only fail on the missing folder.
    std::vector<uint8_t> px(16, 255);
    EXPECT_FALSE(writePng(dir.str() + "/bad.png", 3, 2, px));
    EXPECT_FALSE(writePng(dir.str() + "/no/such/folder/x.png", 2, 2, px));
}

} // namespace
