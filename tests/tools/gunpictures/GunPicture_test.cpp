#include "tools/gunpictures/GunPicture.h"

#include "engine/image/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

namespace {

using engine::ModelData;
using engine::SkinVertex;
using engine::Vec3;

struct Rgba {
    uint8_t r, g, b, a;
};

Rgba pixel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A flat square facing the gun's side (the YZ plane) at `x`, in one colour.
void addSquare(ModelData& m, float x, std::array<uint8_t, 3> colour) {
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (auto [y, z] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        SkinVertex v;
        v.position = {x, y, z};
        v.normal = {-1, 0, 0};
        v.color[0] = colour[0], v.color[1] = colour[1], v.color[2] = colour[2];
        m.vertices.push_back(v);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.lods[0].indices.push_back(first + i);
}

ModelData twoSquares(bool nearFirst) {
    ModelData m;
    m.lods.resize(1);
    // The camera looks from the -X side, so the square at -0.2 is the nearer one.
    const std::array<uint8_t, 3> red{230, 20, 20}, blue{20, 20, 230};
    if (nearFirst) {
        addSquare(m, -0.2f, red);
        addSquare(m, 0.2f, blue);
    } else {
        addSquare(m, 0.2f, blue);
        addSquare(m, -0.2f, red);
    }
    return m;
}

// The nearer face shows whichever order the triangles come in, the background stays clear, and
// the model fills the frame but for its margin.
TEST(GunPicture, DrawsTheNearerFaceOnAClearBackground) {
    constexpr int w = 80, h = 40;
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near square first" : "near square last");
        const auto rgba = gunpictures::renderGunPicture(twoSquares(nearFirst), w, h);
        ASSERT_EQ(rgba.size(), size_t(w) * h * 4);
        const Rgba centre = pixel(rgba, w, w / 2, h / 2);
        EXPECT_EQ(centre.a, 255);
        EXPECT_GT(centre.r, centre.b);
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(pixel(rgba, w, x, y).a, 0) << x << "," << y;
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixel(rgba, w, x, y).a > 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        // Fitted on one axis to within the margin, centred on both.
        EXPECT_TRUE((left <= 6 && right >= w - 7) || (top <= 3 && bottom >= h - 4));
        EXPECT_NEAR(left + right, w - 1, 2);
        EXPECT_NEAR(top + bottom, h - 1, 2);
    }
}

TEST(GunPicture, ModelWithoutVerticesGivesAClearPicture) {
    ModelData m;
    m.lods.resize(1);
    m.lods[0].indices = {0, 1, 2}; // naming vertices it does not have
    const auto rgba = gunpictures::renderGunPicture(m, 16, 8);
    ASSERT_EQ(rgba.size(), size_t(16) * 8 * 4);
    for (size_t i = 3; i < rgba.size(); i += 4)
        EXPECT_EQ(rgba[i], 0);
}

// The store's gun pictures the build drew: every one there, sharp on a phone at three pixels a
// point in the store's picture slot, a gun on a clear background, and each a different gun.
TEST(GunPicture, StorePicturesShowEachGun) {
    std::vector<std::vector<uint8_t>> pictures;
    for (const char* name : {"weapon_m4", "weapon_mp5", "weapon_shotgun", "weapon_ak47", "weapon_sniper"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(GSA_ASSETS_ROOT) + "/assets/pictures/" + name + ".png", std::ios::binary);
        ASSERT_TRUE(in);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Texture picture(1, 1);
        ASSERT_TRUE(picture.loadImage(bytes));
        const int w = picture.width(), h = picture.height();
        // The store fits the picture into its slot keeping its aspect: landscape 480 x 160 points,
        // portrait 470 x 200.
        for (auto [slotW, slotH] : {std::pair{480, 160}, {470, 200}})
            EXPECT_GE(std::max(double(w) / slotW, double(h) / slotH), 3.0) << slotW << "x" << slotH;
        const auto& px = picture.pixels();
        EXPECT_EQ(pixel(px, w, 0, 0).a, 0);
        EXPECT_EQ(pixel(px, w, w - 1, h - 1).a, 0);
        size_t opaque = 0, lit = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba p = pixel(px, w, x, y);
                opaque += p.a == 255;
                lit += p.a == 255 && std::max({p.r, p.g, p.b}) > 40;
            }
        const double share = double(opaque) / (double(w) * h);
        EXPECT_GT(share, 0.05);
        EXPECT_LT(share, 0.8);
        EXPECT_GT(lit, opaque / 4); // lit, not a black silhouette
        for (const auto& other : pictures)
            EXPECT_NE(other, px);
        pictures.push_back(px);
    }
}

} // namespace
