// The render quality tiers: what each choice comes to on a device, that a lower tier never costs
// more than a higher one, and the resolution the world is drawn at.
#include "engine/render/QualityTiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

using engine::QualityChoice;
using engine::QualityTier;

// Auto follows the device, while a named choice keeps its own tier. Medium is tried on a desktop
// and High on a phone, where Auto would give the other of the two, so a resolver that looked at
// the device for a named choice would fail here.
TEST(QualityTiers, AutoPicksByDeviceAndOnlyItFollowsTheFrameTime) {
    const struct {
        QualityChoice choice;
        bool phone;
        QualityTier tier;
        bool dynamic;
    } cases[] = {
        {QualityChoice::Auto, true, QualityTier::Medium, true},
        {QualityChoice::Auto, false, QualityTier::High, false},
        {QualityChoice::Low, true, QualityTier::Low, false},
        {QualityChoice::Medium, false, QualityTier::Medium, false},
        {QualityChoice::High, true, QualityTier::High, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(engine::qualityName(k.choice)) + (k.phone ? " on a phone" : " on a desktop"));
        EXPECT_EQ(engine::resolveTier(k.choice, k.phone), k.tier);
        EXPECT_EQ(engine::dynamicScaleFor(k.choice, k.phone), k.dynamic);
    }
}

TEST(QualityTiers, ALowerTierNeverCostsMore) {
    const auto& low = engine::qualityTable(QualityTier::Low);
    const auto& medium = engine::qualityTable(QualityTier::Medium);
    const auto& high = engine::qualityTable(QualityTier::High);
    // A draw distance of 0 draws everything, the farthest of all.
    auto reach = [](float d) { return d <= 0 ? std::numeric_limits<float>::infinity() : d; };
    // Comparing neighbours is enough: low at most medium and medium at most high also gives low at
    // most high. A new tier has to join this chain in order of cost.
    for (auto [cheap, dear] : {std::pair{&low, &medium}, std::pair{&medium, &high}}) {
        EXPECT_LE(cheap->shadowMapSize, dear->shadowMapSize);
        EXPECT_LE(cheap->shadowReach, dear->shadowReach);
        EXPECT_LE(cheap->lampShadows, dear->lampShadows);
        EXPECT_LE(cheap->lampTileSize, dear->lampTileSize);
        EXPECT_LE(cheap->softShadowTaps, dear->softShadowTaps);
        EXPECT_LE(cheap->occlusion, dear->occlusion);
        EXPECT_LE(cheap->particleShare, dear->particleShare);
        // High stores 0 here, which as a plain number would sit below every positive distance;
        // turned into infinity it compares as the farthest.
        EXPECT_LE(reach(cheap->drawDistance), reach(dear->drawDistance));
    }
    // High is the full look: nothing cut.
    EXPECT_EQ(high.lampShadows, 2);
    EXPECT_EQ(high.softShadowTaps, 9);
    EXPECT_FLOAT_EQ(high.particleShare, 1);
    EXPECT_EQ(high.drawDistance, 0);
    // Medium and low draw fewer shadow texels than high.
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    // The loop above also accepts equal values, so this strict check is what keeps medium below
    // high's 2 lamps; with the range check below, medium may have only 0 or 1.
    EXPECT_LT(medium.lampShadows, high.lampShadows);
    for (const auto* t : {&low, &medium, &high}) {
        EXPECT_TRUE(t->softShadowTaps == 1 || t->softShadowTaps == 4 || t->softShadowTaps == 9);
        EXPECT_GE(t->lampShadows, 0);
        EXPECT_LE(t->lampShadows, 2);
    }
}

TEST(QualityTiers, TheWorldIsDrawnAtTheTiersPixelRatio) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected scale is the tier's pixel ratio divided by the device's, capped at 1: Medium at
    // 2 gives 1.5 / 2 = 0.75, and at 1 the quotient 1.5 is cut to 1.
    const struct {
        QualityTier tier;
        float dpr, scale;
    } cases[] = {
        {QualityTier::High, 3, 1},      // the screen's own resolution
        {QualityTier::Medium, 3, 0.5f}, // 1.5 of 3
        {QualityTier::Medium, 2, 0.75f},
        {QualityTier::Medium, 1.5f, 1},
        {QualityTier::Medium, 1, 1}, // never above the screen's
        {QualityTier::Low, 3, 1.0f / 3},
        {QualityTier::Low, 1, 1},
        {QualityTier::Medium, 0, 1}, // a ratio the device did not give
        {QualityTier::Medium, nan, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(engine::tierName(k.tier)) + " at " + std::to_string(k.dpr));
        EXPECT_NEAR(engine::baseRenderScale(k.tier, k.dpr), k.scale, 1e-6);
    }
}

TEST(QualityTiers, NamesReadBackAndOthersAreRefused) {
    for (auto c : {QualityChoice::Low, QualityChoice::Medium, QualityChoice::High, QualityChoice::Auto})
        EXPECT_EQ(engine::parseQuality(engine::qualityName(c)), c);
    // Names must match exactly: a capital letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "ultra", "Medium", "high "})
        EXPECT_FALSE(engine::parseQuality(bad)) << '"' << bad << '"';
}

TEST(QualityTiers, ParticlesAreCountedDownButNeverToNone) {
    // The choice is shared by the whole process, so it is put back at the end. The checks are
    // EXPECTs, which carry on after a failure; an ASSERT would return early and leave Low set for
    // later tests.
    const QualityChoice was = engine::RenderQuality::choice();
    engine::RenderQuality::setChoice(QualityChoice::Low); // a share of 0.4
    const struct {
        int pieces, kept;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {5, 2}, {8, 3}, {-3, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(engine::RenderQuality::particles(k.pieces), k.kept) << k.pieces;
    engine::RenderQuality::setChoice(QualityChoice::High);
    EXPECT_EQ(engine::RenderQuality::particles(7), 7);
    engine::RenderQuality::setChoice(was);
}
