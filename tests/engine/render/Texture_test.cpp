// Textures decoded from image bytes and sprites cut from them.
#include "engine/image/ImageSize.h"
#include "engine/image/Sprite.h"

#include "support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;

// Encodes a w x h image whose pixel (x, y) is (x * 40, y * 40, 200) as PNG or JPEG bytes.
std::vector<uint8_t> encode(int w, int h, bool png) {
    // RGBA32 means the byte order red, green, blue, alpha in memory on any machine, which the byte
    // writes below rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows lie pitch bytes apart, which may be more than w * 4, so the row offset must
            // come from the pitch.
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // The casts wrap above 255: x = 6 gives 240, but x = 7 gives 280 - 256 = 24. Tests
            // that compare colours therefore use small pictures.
            p[0] = uint8_t(x * 40), p[1] = uint8_t(y * 40), p[2] = 200, p[3] = 255;
        }
    // The memory stream cannot grow, so the encoded picture has to fit into these 65536 bytes.
    std::vector<uint8_t> buf(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    if (png)
        IMG_SavePNG_RW(s, rw, 0);
    else
        IMG_SaveJPG_RW(s, rw, 0, 95);
    // The savers are told not to close the stream, so its position still gives the number of bytes
    // written. It must be read before the stream is closed.
    buf.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buf;
}

TEST(Texture, PixelsEncodedAsPngDecodeBackUnchanged) {
    auto t = Texture::create(5, 3);
    std::vector<uint8_t> px;
    // Alpha alternates between 128 and 255, so a round trip that dropped alpha or multiplied the
    // colours by it would change some pixels.
    for (int i = 0; i < 5 * 3; ++i)
        px.insert(px.end(), {uint8_t(i * 17), uint8_t(255 - i), uint8_t(i * 3), uint8_t(i % 2 ? 255 : 128)});
    t->setPixels(5, 3, px);
    const std::string png = t->encodePng();
    ASSERT_GT(png.size(), 8u);
    // The signature's letters start at index 1, after a byte that is not text.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto back = Texture::create(2, 2);
    ASSERT_TRUE(back->loadImage(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size())));
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->pixels(), px);
}

TEST(Texture, DecodedImageGivesTheTextureItsSizeAndPixels) {
    for (bool png : {true, false}) {
        SCOPED_TRACE(png ? "png" : "jpeg");
        auto t = Texture::create(2, 2);
        // The version is compared only for being different, so the test does not depend on how far
        // a load moves it.
        const auto before = t->version();
        ASSERT_TRUE(t->loadImage(encode(6, 4, png)));
        EXPECT_EQ(t->width(), 6);
        EXPECT_EQ(t->height(), 4);
        EXPECT_NE(t->version(), before);
        const uint32_t p = t->pixel(5, 3); // rows from the top
        // Red is the top byte of the packed pixel and green the next: x = 5 gives 5 * 40 = 200 and
        // y = 3 gives 3 * 40 = 120. JPEG is lossy, hence its tolerance of 24, while PNG must match
        // exactly.
        EXPECT_NEAR(int(p >> 24), 200, png ? 0 : 24);
        EXPECT_NEAR(int((p >> 16) & 255), 120, png ? 0 : 24);
    }
}

TEST(Texture, BytesThatDoNotDecodeLeaveTheTextureAsItWas) {
    auto t = Texture::create(2, 2);
    const auto before = t->pixels();
    const auto png = encode(6, 4, true);
    // The cut PNG keeps its 8 signature bytes and the 25 of its header chunk, 33 in all. Its size
    // can still be read and the failure comes from the missing picture data.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        std::vector<uint8_t>(png.begin(), png.begin() + 40), // truncated
    };
    for (const auto& bytes : bad) {
        // A new capture for each case, so the last line checked below was logged by this load and
        // not by an earlier one.
        LogCapture log;
        EXPECT_FALSE(t->loadImage(bytes));
        EXPECT_EQ(t->width(), 2);
        EXPECT_EQ(t->pixels(), before);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back().level, LogLevel::Warning);
    }
}

TEST(Sprite, WholeTextureSpriteWithBottomLeftPivot) {
    auto t = Texture::create(2, 2);
    ASSERT_TRUE(t->loadImage(encode(300, 150, true)));
    auto s = Sprite::create(t, {0, 0, float(t->width()), float(t->height())}, {0, 0}, 100);
    EXPECT_EQ(s->rect().width, 300);
    EXPECT_EQ(s->pivot(), Vec2(0, 0));
    EXPECT_EQ(s->pixelsPerUnit(), 100);
    EXPECT_EQ(s->uvRect(), Vec4(0, 0, 1, 1));
    // A part of the texture, counted from the bottom left: its top is row 50 from the top.
    auto part = Sprite::create(t, {150, 0, 150, 100}, {0.5f, 0.5f});
    EXPECT_NEAR(part->uvRect().x, 0.5f, 1e-6f);
    // The rectangle counts from the bottom, the texture coordinates from the top. A height of 100
    // in a 150 pixel texture starts at row 50, so y is 50 / 150 = 1/3, and the lower edge w is 150
    // / 150 = 1.
    EXPECT_NEAR(part->uvRect().y, 1.0f / 3, 1e-6f);
    EXPECT_NEAR(part->uvRect().w, 1.0f, 1e-6f);
    EXPECT_EQ(Sprite::create(nullptr, {}, {}), nullptr);
}

TEST(Sprite, MissingImageFileIsLoggedAndGivesNoSprite) {
    LogCapture log;
    EXPECT_EQ(Sprite::fromAsset("no/such/picture.png"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Image file not found: no/such/picture.png"));
    // A builtin: name gives a sprite without a picture file.
    EXPECT_NE(Sprite::fromAsset("builtin:ring"), nullptr);
}

TEST(Sprite, BuiltInTrianglePointsUpFromItsBottomEdge) {
    auto s = Sprite::fromAsset("builtin:triangle");
    ASSERT_NE(s, nullptr);
    const Texture& t = *s->texture();
    const int n = t.width();
    // Alpha is the lowest byte of the packed pixel.
    const auto alpha = [&](int x, int y) { return int(t.pixel(x, y) & 255); };
    struct Case {
        int x, y;
        bool solid;
    } cases[] = {
        {n / 2, n - 1, true}, {2, n - 1, true},      {n - 3, n - 1, true}, // the base spans the width
        {n / 2, 2, true},     {n / 4, 2, false},     {0, 0, false},        // the tip only in the middle
        {n / 2, n / 2, true}, {n / 8, n / 2, false}, {n * 7 / 8, n / 2, false},
    };
    // Only the side of half alpha counts, so the exact value of a soft edge does not matter. At
    // mid height the triangle spans about n/4 to 3n/4, which leaves n/8 and 7n/8 clear.
    for (const auto& c : cases)
        EXPECT_EQ(alpha(c.x, c.y) > 128, c.solid) << c.x << "," << c.y;
}

} // namespace

namespace image_limits {

// A PNG signature and header chunk declaring w x h, with nothing after it.
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the highest byte first: 20000 is 0x4E20 and becomes 0, 0, 0x4E,
    // 0x20.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(uint8_t(v >> shift));
    // Five bytes complete the 13 that the chunk's length announces, after 8 for width and height.
    // The last four fill the place of the checksum.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// A JPEG start, an application segment and a baseline frame header declaring w x h.
std::vector<uint8_t> jpegHeader(uint16_t w, uint16_t h) {
    // JPEG puts the height before the width, the reverse of PNG. A reader has to step over the
    // application segment by its length, 4, which counts the two length bytes themselves, to reach
    // the frame header.
    return {0xff, 0xd8, 0xff, 0xe0, 0, 4, 'J', 'F', 0xff, 0xc0, 0, 11, 8, uint8_t(h >> 8), uint8_t(h),
            uint8_t(w >> 8), uint8_t(w), 1, 1, 0x11, 0};
}

} // namespace image_limits

TEST(ImageLimits, TheHeaderGivesTheSizeAndTheLimitRefusesLargePictures) {
    using namespace image_limits;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int width, height; // 0: no size readable
        bool refused;
    } cases[] = {
        {"png at the limit", pngHeader(4096, 4096), 4096, 4096, false},
        {"png one wider", pngHeader(4097, 1), 4097, 1, true},
        {"png bomb", pngHeader(20000, 20000), 20000, 20000, true},
        {"png beyond int", pngHeader(0xffffffff, 2), 0x7fffffff, 0x7fffffff, true},
        {"jpeg small", jpegHeader(64, 32), 64, 32, false},
        {"jpeg bomb", jpegHeader(20000, 20000), 20000, 20000, true},
        {"jpeg of no pixels", jpegHeader(0, 10), 0, 10, true},
        {"encoded jpeg", encode(6, 4, false), 6, 4, false},
        {"encoded png", encode(6, 4, true), 6, 4, false},
        {"text", {'h', 'e', 'l', 'l', 'o'}, 0, 0, true},
        {"png cut in its header", [] { auto b = pngHeader(5, 5); b.resize(20); return b; }(), 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = readImageSize(c.bytes);
        // A size with one side of 0 still counts as read: the 0 x 10 JPEG yields a size and is
        // refused later, while text yields none.
        EXPECT_EQ(size.has_value(), c.width || c.height);
        if (size) {
            // A width of 0xffffffff does not fit an int. The table then expects the largest int
            // for both sides, although the declared height is 2, so the picture stays above the
            // limit.
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
        // An empty refusal text means that the picture may be decoded; a picture without a
        // readable size is refused too.
        EXPECT_EQ(!imageRefusal(c.bytes).empty(), c.refused);
    }
}

// The bomb is refused from its header, before anything is allocated for its pixels.
TEST(ImageLimits, ATextureRefusesAPictureAboveTheLimitWithAWarning) {
    auto t = Texture::create(2, 2);
    LogCapture log;
    // These bytes hold no picture data and could not load in any case, so it is the warning's text
    // that proves the size was the reason.
    EXPECT_FALSE(t->loadImage(image_limits::pngHeader(20000, 20000)));
    EXPECT_EQ(t->width(), 2);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Image not decoded: 20000 x 20000 pixels is above the 4096 x 4096 limit"));
}

namespace {

TEST(Texture, PicturesFromFilesAreDecodedWhenTheirPixelsAreFirstRead) {
    // Both folders are declared before the runtime that uses them, so they are removed after it
    // has gone.
    testing_support::TempDir data, assets;
    const auto writeFile = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        assets.write(name, std::string(bytes.begin(), bytes.end()));
    };
    const std::vector<uint8_t> png = encode(6, 2, true);
    // Files go below assets/ in the folder given as assetsDir, and the names passed to fromAsset
    // leave that prefix out.
    writeFile("assets/pics/good.png", png);
    writeFile("assets/pics/broken.png", {png.begin(), png.begin() + 40}); // header whole, picture cut short
    RuntimeOptions o;
    o.dataDir = data.str();
    o.assetsDir = assets.str();
    Runtime rt(o);

    auto good = Texture::fromAsset("pics/good.png");
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->pending());
    EXPECT_EQ(good->width(), 6);
    EXPECT_EQ(good->height(), 2);
    // Reading a pixel makes the texture decode its file: (5, 1) is red 5 * 40 = 200, green 40,
    // blue 200 and full alpha.
    EXPECT_EQ(good->pixel(5, 1), (uint32_t(200) << 24) | (uint32_t(40) << 16) | (200u << 8) | 255u);
    EXPECT_FALSE(good->pending());

    auto broken = Texture::fromAsset("pics/broken.png");
    ASSERT_NE(broken, nullptr);
    // The whole header gives the size even though the picture cannot be decoded. That failure
    // shows only in the pixels, which become 6 * 2 * 4 = 48 bytes of 255.
    EXPECT_EQ(broken->width(), 6);
    EXPECT_EQ(broken->pixels(), std::vector<uint8_t>(6 * 2 * 4, 255)) << "shown white";
}

TEST(Texture, DeferredPixelsAreMadeOnceAndGiveWayToPixelsSetMeanwhile) {
    int made = 0;
    // The function must return width * height * 4 bytes, here 2 * 1 * 4 = 8. It counts its calls
    // through a reference, so the counter has to outlive the texture.
    auto t = Texture::deferred(2, 1, [&] {
        ++made;
        return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(t->pixels().front(), 1);
    // Encoding needs the pixels as well and must reuse those already made, so the count stays at
    // one.
    EXPECT_EQ(t->encodePng().empty(), false);
    EXPECT_EQ(made, 1);

    auto replaced = Texture::deferred(2, 1, [&] {
        ++made;
        return std::vector<uint8_t>(8, 9);
    });
    // Setting pixels before the first read replaces the size as well, 2 x 1 by 1 x 1, and the
    // waiting function must never run, or it would overwrite them.
    replaced->setPixels(1, 1, {4, 4, 4, 4});
    EXPECT_EQ(replaced->pixels(), (std::vector<uint8_t>{4, 4, 4, 4}));
    EXPECT_EQ(made, 1);

    // An empty result counts as a failure and gives white at the declared size: 3 * 1 * 4 = 12
    // bytes.
    auto failing = Texture::deferred(3, 1, [] { return std::vector<uint8_t>{}; });
    EXPECT_EQ(failing->pixels(), std::vector<uint8_t>(3 * 4, 255));
}

} // namespace
