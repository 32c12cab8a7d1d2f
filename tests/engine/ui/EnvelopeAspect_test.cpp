// An enveloping picture covers its rectangle and cuts what sticks out equally on both sides.
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

TEST(EnvelopeAspect, CutsTheLongerSideOfTheSpriteToTheRectanglesShape) {
    using engine::Vec4;
    const struct {
        Vec4 uv;
        float sprite, rect;
        Vec4 shown;
    } cases[] = {
        {{0, 0, 1, 1}, 16.f / 9, 16.f / 9, {0, 0, 1, 1}},                 // same shape: all of it
        {{0, 0, 1, 1}, 16.f / 9, 9.f / 16, {0.341797f, 0, 0.658203f, 1}}, // portrait screen: a middle strip
        {{0, 0, 1, 1}, 1, 2, {0, 0.25f, 1, 0.75f}},                       // wider: top and bottom go
        {{0.5f, 0, 1, 0.5f}, 1, 0.5f, {0.625f, 0, 0.875f, 0.5f}},         // within an atlas rectangle
        {{0, 0, 1, 1}, 0, 1, {0, 0, 1, 1}},                               // no shape: unchanged
    };
    for (const auto& k : cases) {
        const Vec4 got = engine::ui::Image::envelopeUv(k.uv, k.sprite, k.rect);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], k.shown[i], 1e-5f) << k.sprite << " in " << k.rect << " [" << i << "]";
    }
}
