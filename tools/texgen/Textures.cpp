/*
 * Paints the 256-pixel surface textures and lists them by name in a table of functions, each
 * building a new Image when called. The painters share no state: they make their own Noise and
 * Random from fixed seeds, so a recipe gives the same pixels on every call. A base painter fills
 * the image first, then steps such as specks, frames or joints draw over it, so their order
 * decides what stays visible.
 */
#include "tools/texgen/Textures.h"

#include <algorithm>
#include <cmath>

namespace texgen {

namespace {

constexpr int kSize = 256;

// Samples at pixel centres: pixel 0 gives about 0.002 and pixel 255 about 0.998, so the last and
// first columns are one pixel step apart when the texture repeats.
float uv(int i) {
    return (static_cast<float>(i) + 0.5f) / kSize;
}

// Noise between two colours, with fine grain on top.
Image mottled(uint32_t seed, Rgb dark, Rgb light, int cells, float grain) {
    Image img(kSize);
    Noise n(seed), g(seed + 7);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float t = n.fbm(uv(x), uv(y), cells, 5);
            // Whole-number coordinates land exactly on lattice points, so each pixel gets its own
            // random value; a grain of 0.2 varies brightness between 0.9 and 1.1.
            const float fine = (g.value(static_cast<float>(x), static_cast<float>(y), kSize) - 0.5f) * grain;
            // Stretches contrast about the middle: noise of 0.5 stays 0.5, while values under
            // about 0.14 or over about 0.86 become pure dark or light.
            img.at(x, y) = scale(mix(dark, light, std::clamp(t * 1.4f - 0.2f, 0.f, 1.f)), 1 + fine);
        }
    return img;
}

// Small stones or specks scattered over a base.
void specks(Image& img, uint32_t seed, int count, int radius, Rgb a, Rgb b) {
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        const int cx = r.below(kSize), cy = r.below(kSize);
        // radius must be at least 1, since below() takes a remainder by it; 3 gives discs of
        // radius 1 to 3.
        const int rad = 1 + r.below(radius);
        const Rgb c = mix(a, b, r.next());
        // Blends at 80% so some of the base shows through; at() wraps discs that cross an edge.
        for (int y = -rad; y <= rad; ++y)
            for (int x = -rad; x <= rad; ++x)
                if (x * x + y * y <= rad * rad) img.at(cx + x, cy + y) = mix(img.at(cx + x, cy + y), c, 0.8f);
    }
}

// Rows of bricks or blocks with mortar between them, every other row shifted by half.
Image courses(uint32_t seed, int rows, int cols, int mortar, Rgb face, Rgb faceAlt, Rgb joint) {
    Image img(kSize);
    Noise n(seed);
    Random r(seed);
    const int h = kSize / rows, w = kSize / cols;
    for (int row = 0; row < rows; ++row) {
        // With 4 columns w is 64, so odd rows move 32 pixels right; their last brick runs past 255
        // and at() wraps it to the left edge.
        const int shift = (row % 2) * w / 2;
        for (int col = 0; col < cols; ++col) {
            const Rgb c = mix(face, faceAlt, r.next());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = col * w + x + shift, py = row * h + y;
                    // Joint pixels lie only along a brick's top and left; the neighbours below and
                    // to the right supply the other two sides.
                    const bool isJoint = y < mortar || x < mortar;
                    const float t = n.fbm(uv(px % kSize), uv(py), 16, 3);
                    img.at(px, py) = isJoint ? scale(joint, 0.9f + 0.2f * t) : scale(c, 0.85f + 0.3f * t);
                }
        }
    }
    return img;
}

// Wooden boards running across, with grain and dark gaps.
Image planks(uint32_t seed, int boards, Rgb wood, Rgb woodAlt) {
    Image img(kSize);
    Noise n(seed);
    Random r(seed);
    const int h = kSize / boards;
    for (int b = 0; b < boards; ++b) {
        const Rgb c = mix(wood, woodAlt, r.next());
        const float phase = r.next() * 10;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Noise bends the sine's phase, which makes the grain wavy, and the random phase
                // per board keeps neighbouring boards from lining up.
                const float grain = std::sin(uv(x) * 40 + phase + n.fbm(uv(x), uv(b * h + y), 4, 3) * 12);
                Rgb p = scale(c, 0.85f + 0.12f * grain);
                if (y < 2) p = scale(c, 0.35f);
                img.at(x, b * h + y) = p;
            }
    }
    return img;
}

// Blotches in layers of colour, as on a printed uniform.
Image camouflage(uint32_t seed, std::vector<Rgb> colours, int cells) {
    Image img(kSize);
    std::vector<Noise> layers;
    for (size_t i = 0; i < colours.size(); ++i)
        layers.emplace_back(seed + static_cast<uint32_t>(i) * 31);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Later colours win: each overwrites the pixel where its own noise passes 0.55, so
            // colours[0] shows only where none does. The list must not be empty.
            Rgb c = colours[0];
            for (size_t i = 1; i < colours.size(); ++i)
                if (layers[i].fbm(uv(x), uv(y), cells, 3) > 0.55f) c = colours[i];
            img.at(x, y) = c;
        }
    return img;
}

Image crate() {
    // Six boards of 42 rows cover 252 of the 256; the last 4 rows stay black until the bottom
    // frame bar, 20 rows high, covers them.
    Image img = planks(41, 6, hex(0xa07848), hex(0x8a6438));
    const Rgb frame = hex(0x5e4326);
    const int b = 20;
    img.rect(0, 0, kSize, b, frame);
    img.rect(0, kSize - b, kSize, b, frame);
    img.rect(0, 0, b, kSize, frame);
    img.rect(kSize - b, 0, b, kSize, frame);
    for (int i = 0; i < kSize; ++i) // the diagonal brace
        for (int t = -9; t <= 9; ++t)
            img.at(i + t, i) = scale(frame, 1.05f);
    // Drawn last because the brace crosses the top-left and bottom-right corners, where two of the
    // nails sit.
    for (int x : {b / 2, kSize - b / 2}) // nail heads
        for (int y : {b / 2, kSize - b / 2})
            img.rect(x - 2, y - 2, 4, 4, hex(0x3a3a3a));
    return img;
}

Image sandbags() {
    Image img(kSize);
    Noise n(53);
    const int rows = 4, cols = 2, h = kSize / rows, w = kSize / cols;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = col * w + x + (row % 2) * w / 2, py = row * h + y;
                    const float ex = (static_cast<float>(x) / static_cast<float>(w)) * 2 - 1;
                    const float ey = (static_cast<float>(y) / static_cast<float>(h)) * 2 - 1;
                    // Fourth powers keep the middle flat and fall off quickly near the rim: 1.2
                    // clamped to 1 at the centre, 0.2 halfway along an edge, 0 at the corners.
                    const float bulge = std::clamp(1.2f - (ex * ex * ex * ex + ey * ey * ey * ey), 0.f, 1.f);
                    const float weave = ((px + py) % 4 < 2) ? 0.97f : 1.03f;
                    img.at(px, py) =
                        scale(hex(0xb4a47a), (0.55f + 0.5f * bulge) * weave *
                                                 (0.9f + 0.2f * n.fbm(uv(px % kSize), uv(py), 8, 3)));
                }
    return img;
}

Image metal(uint32_t seed, bool rust) {
    Image img = mottled(seed, hex(0xb8bcc2), hex(0xdfe2e6), 4, 0.08f);
    Noise streak(seed + 3), rustN(seed + 5);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgb& p = img.at(x, y);
            p = scale(p, 0.94f + 0.08f * streak.value(uv(x) * 64, uv(y) * 2, 64));
            if (x % 64 < 3) p = scale(p, 0.7f); // panel seams and ribs
            if (rust) {
                const float r = rustN.fbm(uv(x), uv(y), 6, 5);
                // Rust fades in above 0.5: noise of 0.6 blends 40%, and from 0.725 the blend stops
                // at 90%, so some metal still shows.
                if (r > 0.5f) p = mix(p, hex(0x8a4a24), std::clamp((r - 0.5f) * 4, 0.f, 0.9f));
            }
        }
    return img;
}

Image asphalt() {
    Image img = mottled(61, hex(0x4a4c50), hex(0x65676b), 8, 0.25f);
    specks(img, 62, 900, 1, hex(0x3a3a3c), hex(0x8a8a8a));
    return img;
}

} // namespace

const std::vector<TextureRecipe>& textureRecipes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Only the functions are stored; no image is painted until make is called.
    static const std::vector<TextureRecipe> recipes = {
        {"dirt",
         [] {
             Image i = mottled(11, hex(0x7a6548), hex(0xa08a66), 6, 0.2f);
             specks(i, 12, 500, 2, hex(0x5e5040), hex(0xb0a080));
             return i;
         }},
        {"grass",
         [] {
             Image i = mottled(21, hex(0x4e6a30), hex(0x7a9448), 8, 0.35f);
             specks(i, 22, 1400, 1, hex(0x3e5a26), hex(0x9aae5a));
             return i;
         }},
        {"sand",
         [] {
             Image i = mottled(31, hex(0xc0a470), hex(0xdcc48e), 5, 0.12f);
             specks(i, 32, 300, 1, hex(0xa08a5a), hex(0xe8d8a8));
             return i;
         }},
        {"snow", [] { return mottled(35, hex(0xd4dce6), hex(0xf6f8fa), 5, 0.05f); }},
        {"asphalt", [] { return asphalt(); }},
        {"gravel",
         [] {
             Image i = mottled(71, hex(0x7a766e), hex(0x9a968c), 12, 0.2f);
             specks(i, 72, 2600, 2, hex(0x5a5852), hex(0xbab6aa));
             return i;
         }},
        {"concrete",
         [] {
             Image i = mottled(81, hex(0x9e9a90), hex(0xbcb8ae), 6, 0.12f);
             for (int x = 0; x < kSize; ++x) // form-work joints
                 for (int t = 0; t < 2; ++t) {
                     // The 2 x 2 pixels in the top-left corner belong to both strips and are
                     // darkened twice, to about 0.56.
                     i.at(x, t) = scale(i.at(x, t), 0.75f);
                     i.at(t, x) = scale(i.at(t, x), 0.75f);
                 }
             specks(i, 82, 120, 1, hex(0x77736a), hex(0x8a867c));
             return i;
         }},
        {"brick", [] { return courses(91, 8, 4, 4, hex(0x9a4e36), hex(0xb0644a), hex(0xb8b0a0)); }},
        {"plaster",
         [] {
             Image i = mottled(101, hex(0xbcae90), hex(0xd8cdb4), 5, 0.1f);
             specks(i, 102, 60, 3, hex(0xa09478), hex(0xa89a7c));
             return i;
         }},
        {"metal", [] { return metal(111, false); }},
        {"metal_rust", [] { return metal(121, true); }},
        {"planks", [] { return planks(131, 8, hex(0x8e6a3c), hex(0x74542e)); }},
        {"crate", [] { return crate(); }},
        {"sandbag", [] { return sandbags(); }},
        {"rock",
         [] {
             Image i = mottled(141, hex(0x6a665e), hex(0x9a958a), 4, 0.25f);
             specks(i, 142, 200, 3, hex(0x55524c), hex(0xaaa69c));
             return i;
         }},
        {"camo_woodland",
         [] {
             return camouflage(151, {hex(0x5a6a40), hex(0x3c4a2a), hex(0x6e5a3a), hex(0x22281c)}, 5);
         }},
        {"camo_desert",
         [] {
             return camouflage(161, {hex(0xc2ae82), hex(0x9a8458), hex(0x7a6a4a)}, 4);
         }},
        {"camo_urban",
         [] {
             return camouflage(171, {hex(0x8a8c90), hex(0x5a5c60), hex(0x2e3034), hex(0xb0b2b4)}, 6);
         }},
        {"camo_night",
         [] {
             return camouflage(181, {hex(0x2e3440), hex(0x1e222a), hex(0x44404a)}, 5);
         }},
    };
    return recipes;
}

} // namespace texgen
