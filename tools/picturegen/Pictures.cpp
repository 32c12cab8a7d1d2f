/*
 * Paints the generated pictures from simple shapes and offers them as a table of name, size and
 * paint function. Building the table draws nothing: a caller makes a canvas of the stated size and
 * hands it to the paint function. Outdoor scenes go through one landscape painter, which takes a
 * colour theme, a seed and a number of soldiers and works from the sky forward, so later shapes
 * hide earlier ones. One Dice runs through such a scene, so adding or dropping a draw changes what
 * is painted after it.
 */
#include "tools/picturegen/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace picturegen {

namespace {

constexpr Rgba kGold{0.98f, 0.78f, 0.3f, 1};

// Where and how a landscape is painted.
struct Theme {
    // `far` and `mid` colour the two ridges behind, `ground` the foreground, and `light` the sun
    // or moon, its glow and the lit windows. The tables below give three numbers a colour, which
    // leaves alpha at its default of 1.
    Rgba skyTop, skyBottom, far, mid, ground, light;
    // Chooses stars and a moon over a sun, lit windows over dark ones, and the darker figure
    // colour.
    bool night;
};

// Picks the palette by remainder, so region 4 would give the forest again. `region` must not be
// negative, since the remainder would be too and would index before the table.
Theme theme(int region, bool night) {
    // Regions by groups of five missions: forest, desert, snow, ruined town.
    static const Theme day[4] = {
        {{0.33f, 0.55f, 0.8f},
         {0.78f, 0.86f, 0.9f},
         {0.46f, 0.58f, 0.55f},
         {0.25f, 0.36f, 0.24f},
         {0.14f, 0.2f, 0.12f},
         {1, 0.93f, 0.7f},
         false},
        {{0.45f, 0.62f, 0.82f},
         {0.95f, 0.86f, 0.68f},
         {0.78f, 0.62f, 0.43f},
         {0.58f, 0.43f, 0.27f},
         {0.36f, 0.26f, 0.16f},
         {1, 0.95f, 0.75f},
         false},
        {{0.52f, 0.64f, 0.78f},
         {0.88f, 0.91f, 0.94f},
         {0.78f, 0.82f, 0.88f},
         {0.55f, 0.6f, 0.66f},
         {0.85f, 0.88f, 0.92f},
         {1, 1, 0.92f},
         false},
        {{0.5f, 0.52f, 0.55f},
         {0.86f, 0.76f, 0.62f},
         {0.5f, 0.48f, 0.47f},
         {0.3f, 0.29f, 0.29f},
         {0.18f, 0.17f, 0.17f},
         {1, 0.82f, 0.55f},
         false},
    };
    // Rows stand in the same order of regions as in `day`; a region added to one table needs its
    // partner here and a new divisor below.
    static const Theme dark[4] = {
        {{0.02f, 0.04f, 0.1f},
         {0.08f, 0.16f, 0.24f},
         {0.08f, 0.13f, 0.17f},
         {0.05f, 0.08f, 0.09f},
         {0.03f, 0.05f, 0.05f},
         {0.85f, 0.9f, 1},
         true},
        {{0.03f, 0.04f, 0.12f},
         {0.16f, 0.15f, 0.26f},
         {0.16f, 0.14f, 0.2f},
         {0.09f, 0.08f, 0.11f},
         {0.05f, 0.05f, 0.07f},
         {0.95f, 0.92f, 0.8f},
         true},
        {{0.03f, 0.05f, 0.12f},
         {0.15f, 0.2f, 0.3f},
         {0.28f, 0.32f, 0.4f},
         {0.16f, 0.19f, 0.25f},
         {0.3f, 0.33f, 0.4f},
         {0.9f, 0.95f, 1},
         true},
        {{0.04f, 0.03f, 0.06f},
         {0.22f, 0.12f, 0.1f},
         {0.12f, 0.1f, 0.11f},
         {0.07f, 0.06f, 0.07f},
         {0.04f, 0.04f, 0.04f},
         {1, 0.6f, 0.3f},
         true},
    };
    return night ? dark[region % 4] : day[region % 4];
}

// A ridge line across the canvas at about `base` (fraction of the height), painted down to the bottom.
void ridge(Canvas& c, Dice& dice, float base, float roughness, Rgba colour) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The outline starts and ends in the bottom corners, so the polygon closes along the canvas's
    // lower edge and fills everything under the ridge.
    std::vector<Point> pts{{0, h}};
    const int n = 9;
    // Ten points from the left edge to the right edge, one draw each. On a canvas 300 high, base
    // 0.55 and roughness 0.08 put them between rows 141 and 189.
    for (int i = 0; i <= n; ++i)
        pts.push_back({w * static_cast<float>(i) / n, h * (base + dice.range(-roughness, roughness))});
    pts.push_back({w, h});
    c.polygon(pts, colour);
}

// A standing soldier with a rifle, `h` pixels tall, feet at (x, ground); facing right unless `left`.
void soldier(Canvas& c, float x, float ground, float h, Rgba colour, bool left = false, float stride = 0.1f) {
    // Mirrors the figure about x, so one set of body coordinates serves both directions.
    const float s = left ? -1.0f : 1.0f;
    // Turns body coordinates into pixels: fractions of the figure's height, dx forwards and dy
    // upwards from the feet. With x 200, ground 280 and h 100, the rifle's muzzle at (0.42, 0.76)
    // lands on (242, 204), or on (158, 204) when facing left.
    auto P = [&](float dx, float dy) { return Point{x + s * dx * h, ground - dy * h}; };
    // `stride` moves the feet apart, while the tops of both legs stay at 0.47 under the torso,
    // which starts at 0.45 and so hides the joint.
    c.polygon({P(-0.05f, 0), P(-0.01f - stride, 0), P(-0.07f, 0.47f), P(0.05f, 0.47f)}, colour); // back leg
    c.polygon({P(0.06f + stride, 0), P(0.02f + stride, 0), P(-0.02f, 0.47f), P(0.08f, 0.47f)},
              colour);                                                                         // front leg
    c.polygon({P(-0.1f, 0.45f), P(0.1f, 0.45f), P(0.12f, 0.8f), P(-0.11f, 0.82f)}, colour);    // torso
    c.polygon({P(-0.17f, 0.5f), P(-0.09f, 0.5f), P(-0.09f, 0.78f), P(-0.17f, 0.76f)}, colour); // pack
    // x depends on dx alone and y on dy alone, so the two calls together give the centre (0.01,
    // 0.88).
    c.circle(P(0.01f, 0.88f).x, P(0, 0.88f).y, 0.065f * h, colour);                            // head
    c.polygon({P(-0.08f, 0.9f), P(0.1f, 0.9f), P(0.07f, 0.97f), P(-0.05f, 0.97f)}, colour);    // helmet
    c.line(P(-0.02f, 0.72f), P(0.42f, 0.76f), 0.04f * h, colour);                              // rifle
    c.line(P(0.0f, 0.78f), P(0.18f, 0.7f), 0.05f * h, colour);                                 // arms
    c.line(P(0.16f, 0.74f), P(0.16f, 0.64f), 0.035f * h, colour);                              // magazine
}

// Sets two to four buildings from left to right, their feet on the row `ground`. They are drawn in
// one flat colour, with windows that glow at night.
void structures(Canvas& c, Dice& dice, const Theme& t, float ground) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const int count = 2 + static_cast<int>(dice.range(0, 3));
    for (int i = 0; i < count; ++i) {
        // Gives each building its own slot and a random place within it. The second of three with
        // a draw of 0.5 stands at 0.08 + 0.84 * 1.5 / 3 = 0.5 of the width. Draws of 0.1 to 0.7
        // keep neighbouring centres at least 0.4 of a slot apart.
        const float x = w * (0.08f + 0.84f * (static_cast<float>(i) + dice.range(0.1f, 0.7f)) /
                                         static_cast<float>(count));
        // The draw stays below 4, so the cast gives 0 to 3 and the last branch stands for 3.
        const int kind = static_cast<int>(dice.range(0, 4));
        const Rgba col = mix(t.mid, t.ground, 0.5f);
        if (kind == 0) { // watchtower
            const float th = h * dice.range(0.3f, 0.42f), tw = h * 0.1f;
            // The legs lean inwards, from half of `tw` off the centre at the ground to a third of
            // it under the cabin.
            c.line({x - tw / 2, ground}, {x - tw / 3, ground - th}, h * 0.012f, col);
            c.line({x + tw / 2, ground}, {x + tw / 3, ground - th}, h * 0.012f, col);
            c.rect(x - tw * 0.6f, ground - th - h * 0.07f, tw * 1.2f, h * 0.07f, col);
            c.polygon({{x - tw * 0.75f, ground - th - h * 0.07f},
                       {x + tw * 0.75f, ground - th - h * 0.07f},
                       {x, ground - th - h * 0.12f}},
                      col);
            if (t.night)
                c.rect(x - tw * 0.35f, ground - th - h * 0.055f, tw * 0.7f, h * 0.025f,
                       withAlpha(t.light, 0.9f));
        } else if (kind == 1) { // bunker
            const float bw = h * dice.range(0.25f, 0.4f), bh = h * 0.1f;
            // Two pixels taller than `bh`, so the bunker's foot sinks below the ground line.
            c.roundRect(x - bw / 2, ground - bh, bw, bh + 2, h * 0.03f, col);
            c.rect(x - bw * 0.3f, ground - bh * 0.65f, bw * 0.6f, bh * 0.16f,
                   t.night ? withAlpha(t.light, 0.8f) : Rgba{0.05f, 0.05f, 0.05f, 1});
        } else if (kind == 2) { // tent
            const float tw = h * dice.range(0.2f, 0.3f);
            c.polygon({{x - tw / 2, ground}, {x + tw / 2, ground}, {x, ground - tw * 0.55f}}, col);
        } else { // ruined house
            const float bw = h * dice.range(0.2f, 0.32f), bh = h * dice.range(0.16f, 0.26f);
            // Uneven heights along the top make the broken wall: 0.95 of `bh` at the left, a dip
            // to 0.8, the peak, then 0.7 at the right.
            c.polygon({{x - bw / 2, ground},
                       {x + bw / 2, ground},
                       {x + bw / 2, ground - bh * 0.7f},
                       {x + bw * 0.1f, ground - bh},
                       {x - bw * 0.2f, ground - bh * 0.8f},
                       {x - bw / 2, ground - bh * 0.95f}},
                      col);
            // The two windows start 0.35 of the width left of the centre and 0.07 right of it.
            for (int k = 0; k < 2; ++k)
                c.rect(x - bw * 0.35f + static_cast<float>(k) * bw * 0.42f, ground - bh * 0.6f, bw * 0.2f,
                       bh * 0.2f, t.night ? withAlpha(t.light, 0.75f) : Rgba{0.08f, 0.08f, 0.08f, 1});
        }
    }
}

// Paints a whole scene from back to front: sky, sun or moon, two ridges, buildings, foreground,
// soldiers. The vignette and grain come last because they are meant to lie over all of it.
void landscape(Canvas& c, const Theme& t, uint32_t seed, int soldiers) {
    Dice dice(seed);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(t.skyTop, t.skyBottom, 0, h * 0.7f);
    if (t.night) {
        // Star sizes follow the canvas height: at 256 pixels the radii run from about 0.34 to 1.1.
        // They stay in the upper 55 % of the picture.
        for (int i = 0; i < 90; ++i)
            c.circle(dice.range(0, w), dice.range(0, h * 0.55f), dice.range(0.4f, 1.3f) * h / 300,
                     withAlpha({1, 1, 1}, dice.range(0.3f, 0.9f)));
        const float mx = w * dice.range(0.6f, 0.85f), my = h * 0.2f, r = h * 0.07f;
        c.circle(mx, my, r * 2.2f, withAlpha(t.light, 0.08f));
        c.circle(mx, my, r, t.light);
        // The crescent is made by painting a disc of sky colour over the moon, not by cutting it,
        // so the disc also covers the glow and any stars beneath it.
        c.circle(mx + r * 0.35f, my - r * 0.2f, r * 0.85f, t.skyTop); // crescent
    } else {
        const float sx = w * dice.range(0.15f, 0.8f), sy = h * dice.range(0.15f, 0.3f), r = h * 0.06f;
        // The two halos add up where they overlap: near the sun they cover 1 - 0.88 * 0.75 = 0.34
        // of the sky, further out only 0.12.
        c.circle(sx, sy, r * 3, withAlpha(t.light, 0.12f));
        c.circle(sx, sy, r * 1.7f, withAlpha(t.light, 0.25f));
        c.circle(sx, sy, r, t.light);
    }
    // Base and roughness keep the layers in order: this ridge's top lies between 0.47 and 0.63 of
    // the height, the next between 0.63 and 0.73, and the foreground's between 0.78 and 0.82.
    // Larger roughness would let a nearer ridge swallow a farther one.
    ridge(c, dice, 0.55f, 0.08f, t.far);
    ridge(c, dice, 0.68f, 0.05f, t.mid);
    const float ground = h * 0.8f;
    // The buildings stand at 0.82 of the height, the lowest the foreground ridge can dip. That
    // ridge is painted after them and hides their feet, so none seems to float.
    structures(c, dice, t, ground + h * 0.02f);
    ridge(c, dice, 0.8f, 0.02f, t.ground);
    const Rgba figure = t.night ? Rgba{0.01f, 0.01f, 0.02f, 1} : Rgba{0.07f, 0.08f, 0.07f, 1};
    for (int i = 0; i < soldiers; ++i) {
        // Soldiers stand a fifth of the width apart, starting at 0.3, with a shift of up to 0.03
        // either way that cannot swap their order.
        const float x = w * (0.3f + 0.2f * static_cast<float>(i)) + dice.range(-w * 0.03f, w * 0.03f);
        // Heights alternate between 0.42 and 0.37 of the canvas, and the third soldier faces left.
        soldier(c, x, h * 0.93f, h * (0.42f - 0.05f * static_cast<float>(i % 2)), figure, i == 2,
                dice.range(0.04f, 0.14f));
    }
    c.vignette(0.5f);
    // Grain after the vignette, so it also breaks up the bands that the darkening would show.
    c.grain(0.02f, seed + 7);
}

// Serves the wide and the square button alike, since the corner radii come from the height alone.
void button(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.roundRect(0, 0, w, h, h * 0.22f, {0.55f, 0.55f, 0.55f, 1});
    Canvas face(c.width(), c.height());
    // The face leaves 3 pixels of the darker shape at the sides, 2 above and 6 below; the wider
    // strip below looks like the button's thickness.
    c.roundRect(3, 2, w - 6, h - 8, h * 0.2f, {0.92f, 0.92f, 0.92f, 1});
    c.roundRect(3, 2, w - 6, h * 0.45f, h * 0.2f, {1, 1, 1, 1});
    c.rect(8, h * 0.42f, w - 16, 3, {1, 1, 1, 0.5f});
}

void panel(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.roundRect(0, 0, w, h, 18, {0.6f, 0.48f, 0.2f, 1});
    // Inset by 4 pixels, which leaves the first shape showing as a border. The smaller radius
    // keeps the corners roughly parallel.
    c.roundRect(4, 4, w - 8, h - 8, 15, {0.08f, 0.1f, 0.11f, 0.96f});
    c.roundRect(4, 4, w - 8, h * 0.25f, 15, {0.13f, 0.15f, 0.17f, 0.96f});
    // Stripes are 15 pixels wide and start every 30, so the gaps equal the stripes; a shift of 8
    // over a height of 8 slants them at 45 degrees.
    for (int i = 0; i < 6; ++i) // hazard stripes along the bottom edge
        c.polygon({{40.0f + 30.0f * static_cast<float>(i), h - 14},
                   {55.0f + 30.0f * static_cast<float>(i), h - 14},
                   {47.0f + 30.0f * static_cast<float>(i), h - 6},
                   {32.0f + 30.0f * static_cast<float>(i), h - 6}},
                  withAlpha(kGold, 0.35f));
}

void coin(Canvas& c) {
    const float r = static_cast<float>(c.width()) / 2;
    c.circle(r, r, r - 1, {0.72f, 0.48f, 0.1f, 1});
    // Raised by 1.5 pixels, so the dark rim is thicker below: on the 64-pixel coin it shows 1.5
    // pixels at the top and 4.5 at the bottom.
    c.circle(r, r - 1.5f, r - 4, kGold);
    c.ring(r, r - 1.5f, r * 0.55f, r * 0.68f, {0.8f, 0.55f, 0.12f, 1});
    c.rect(r - r * 0.12f, r * 0.62f, r * 0.24f, r * 0.72f, {0.8f, 0.55f, 0.12f, 1});
}

void lock(Canvas& c) {
    const float w = static_cast<float>(c.width());
    // The shackle is a full ring; the body, painted next from 0.4 of the width down, hides its
    // lower part and leaves an arch.
    c.ring(w / 2, w * 0.38f, w * 0.16f, w * 0.26f, {0.85f, 0.87f, 0.9f, 1});
    c.roundRect(w * 0.18f, w * 0.4f, w * 0.64f, w * 0.52f, w * 0.08f, {0.85f, 0.87f, 0.9f, 1});
    c.circle(w / 2, w * 0.6f, w * 0.07f, {0.15f, 0.16f, 0.18f, 1});
    c.rect(w * 0.47f, w * 0.62f, w * 0.06f, w * 0.16f, {0.15f, 0.16f, 0.18f, 1});
}

// A completed mission's mark: a dark tick on a gold disc.
void tick(Canvas& c) {
    const float w = static_cast<float>(c.width());
    c.circle(w / 2, w / 2, w * 0.47f, kGold);
    const Rgba ink{0.12f, 0.09f, 0.05f, 1};
    c.line({w * 0.27f, w * 0.52f}, {w * 0.44f, w * 0.69f}, w * 0.12f, ink);
    // Starts slightly left of the first stroke's end, so the two square-ended strokes overlap at
    // the corner without a notch.
    c.line({w * 0.42f, w * 0.69f}, {w * 0.74f, w * 0.33f}, w * 0.12f, ink);
}

// The game's icon: a gold crosshair on a granite-green tile, drawn in proportion at any size.
// The icon's gun sight, centred, its sizes as fractions of the canvas: the ring's radii, how far out
// the four ticks reach, and the line and dot widths.
void sight(Canvas& c, float inner, float outer, float reach, float line, float dot) {
    const float s = static_cast<float>(c.width()), m = s / 2;
    c.ring(m, m, s * inner, s * outer, kGold);
    // `a` and `b` are the ticks' outer and inner ends, measured from the canvas edge. A reach of
    // 0.34 gives 0.16 to 0.38 of the size, so `reach` must stay above 0.12. The floor of one pixel
    // keeps thin lines visible: at 16 pixels a width of 0.05 would be 0.8.
    const float t = std::max(1.0f, s * line), a = s * (0.5f - reach), b = s * 0.38f;
    c.line({m, a}, {m, b}, t, kGold);
    c.line({m, s - b}, {m, s - a}, t, kGold);
    c.line({a, m}, {b, m}, t, kGold);
    c.line({s - b, m}, {s - a, m}, t, kGold);
    c.circle(m, m, std::max(1.0f, s * dot), {0.95f, 0.3f, 0.2f, 1});
}

void icon(Canvas& c) {
    const float s = static_cast<float>(c.width());
    c.roundRect(s * 0.03f, s * 0.03f, s * 0.94f, s * 0.94f, s * 0.2f, {0.72f, 0.55f, 0.16f, 1});
    // The inner tile is inset 0.04 further than the outer one, which leaves a gold border of that
    // width.
    c.roundRect(s * 0.07f, s * 0.07f, s * 0.86f, s * 0.86f, s * 0.17f, {0.16f, 0.22f, 0.17f, 1});
    sight(c, 0.24f, 0.3f, 0.34f, 0.05f, 0.045f);
}

// The icon for launchers that cut their own shape (Android's maskable icons, the iPhone's home
// screen): the field fills the whole square and the sight keeps inside its middle 80 % circle.
void iconFullBleed(Canvas& c) {
    const float s = static_cast<float>(c.width());
    c.rect(0, 0, s, s, {0.16f, 0.22f, 0.17f, 1});
    // The ticks reach 0.3 of the width from the centre, inside the 0.4 radius of that circle.
    sight(c, 0.19f, 0.24f, 0.3f, 0.04f, 0.036f);
}

void backdrop(Canvas& c) {
    // A dark field map: contour lines and a grid, so stretching to either orientation looks alike.
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient({0.12f, 0.16f, 0.13f}, {0.05f, 0.07f, 0.07f}, 0, h);
    Dice dice(11);
    for (int k = 0; k < 7; ++k) {
        const float cx = dice.range(0, w), cy = dice.range(0, h);
        for (int i = 1; i <= 7; ++i) {
            // Each ring draws its own spacing, so the lines are uneven and neighbours may cross:
            // the third ring has a radius of 84 to 120 pixels, the fourth 112 to 160.
            const float r = static_cast<float>(i) * dice.range(28, 40);
            c.ring(cx, cy, r, r + 2.5f, {0.35f, 0.45f, 0.32f, 0.18f});
        }
    }
    for (float x = 0; x < w; x += w / 16)
        c.rect(x, 0, 1.5f, h, {0.6f, 0.7f, 0.6f, 0.07f});
    for (float y = 0; y < h; y += h / 16)
        c.rect(0, y, w, 1.5f, {0.6f, 0.7f, 0.6f, 0.07f});
    c.vignette(0.7f);
    c.grain(0.025f, 5);
}

// The sniper scope as the eye sees it: black all round a round lens, a fine reticle with thicker
// posts from the edge and range marks below the centre.
void scope(Canvas& c) {
    const float w = static_cast<float>(c.width()), mid = w / 2, r = w * 0.47f;
    // Must come first, because the gradient replaces every pixel and would wipe out the reticle.
    c.radialGradient(mid, mid, r - 10, r, {0.55f, 0.7f, 0.65f, 0.06f}, {0, 0, 0, 1});
    const Rgba ink{0.02f, 0.02f, 0.02f, 0.95f};
    c.line({mid - r, mid}, {mid + r, mid}, 1.6f, ink);
    c.line({mid, mid - r}, {mid, mid + r}, 1.6f, ink);
    const float gap = w * 0.18f;
    // The posts stop 0.18 of the width short of the centre, and there is none at the top.
    c.line({mid - r, mid}, {mid - gap, mid}, 7, ink);
    c.line({mid + gap, mid}, {mid + r, mid}, 7, ink);
    c.line({mid, mid + gap}, {mid, mid + r}, 7, ink);
    // Marks get shorter as they go down. On the 512-pixel scope the first is about 18 pixels below
    // the centre and 27 wide, the fourth 72 below and 14 wide, which ends above the lower post.
    for (int i = 1; i <= 4; ++i) {
        const float y = mid + static_cast<float>(i) * w * 0.035f;
        const float half = w * (0.03f - 0.004f * static_cast<float>(i));
        c.line({mid - half, y}, {mid + half, y}, 1.6f, ink);
    }
    c.circle(mid, mid, 2.2f, {0.85f, 0.1f, 0.05f, 0.95f});
}

// Edges of the screen darkening towards red-black: low health.
void lowHealthVignette(Canvas& c) {
    const float w = static_cast<float>(c.width());
    // Clear out to 0.2 of the width. Full strength comes at 0.62, beyond the middle of an edge
    // (0.5) but before the corners (about 0.71), so the corners are darkest.
    c.radialGradient(w / 2, w / 2, w * 0.2f, w * 0.62f, {0.4f, 0, 0, 0}, {0.3f, 0, 0, 0.96f});
}

// A muzzle flash seen from behind the gun: a white-hot core and flame tongues, on transparency.
void muzzleFlash(Canvas& c) {
    const float w = static_cast<float>(c.width()), mid = w / 2;
    // Fades to a transparent orange instead of transparent black: alpha is not premultiplied, so a
    // black end would dirty the colours on the way out.
    c.radialGradient(mid, mid, w * 0.02f, w * 0.3f, {1, 0.95f, 0.8f, 0.95f}, {1, 0.55f, 0.1f, 0});
    Dice dice(71);
    for (int i = 0; i < 7; ++i) {
        // Seven steps of 0.8976 make one full turn. The jitter of 0.2 is under half a step, so the
        // tongues keep their order round the centre.
        const float a = static_cast<float>(i) * 0.8976f + dice.range(-0.2f, 0.2f);
        const float len = w * dice.range(0.32f, 0.48f), half = w * 0.05f;
        const Point tip{mid + std::cos(a) * len, mid + std::sin(a) * len};
        // The base corners lie a quarter turn to either side of the tongue's direction, so the
        // triangle is widest at the centre, where the core painted last covers its middle.
        const Point l{mid + std::cos(a + 1.5708f) * half, mid + std::sin(a + 1.5708f) * half};
        const Point rr{mid + std::cos(a - 1.5708f) * half, mid + std::sin(a - 1.5708f) * half};
        c.polygon({l, tip, rr}, {1, 0.62f, 0.16f, 0.55f});
    }
    c.circle(mid, mid, w * 0.1f, {1, 0.97f, 0.88f, 0.9f});
}

// A soft puff of smoke or dust: dense in the middle, ragged at the rim; tinted by the material.
void puff(Canvas& c) {
    const float w = static_cast<float>(c.width()), mid = w / 2;
    c.radialGradient(mid, mid, w * 0.05f, w * 0.48f, {1, 1, 1, 0.85f}, {1, 1, 1, 0});
    Dice dice(83);
    for (int i = 0; i < 9; ++i) {
        // Blobs reach at most 0.26 + 0.16 = 0.42 of the width from the centre, so they roughen the
        // fading part without touching the canvas edge.
        const float a = dice.range(0, 6.2832f), d = w * dice.range(0.1f, 0.26f);
        c.circle(mid + std::cos(a) * d, mid + std::sin(a) * d, w * dice.range(0.08f, 0.16f), {1, 1, 1, 0.18f});
    }
}

std::string missionName(bool night, int mission) {
    char buf[32];
    // Pads the number to two digits, as in "mission_day_07". The name is the picture's file name,
    // so changing the pattern renames the files.
    std::snprintf(buf, sizeof buf, "mission_%s_%02d", night ? "night" : "day", mission);
    return buf;
}

} // namespace

// The table is built on the first call and kept until the program ends, so the reference stays
// valid.
const std::vector<PictureRecipe>& pictureRecipes() {
    static const std::vector<PictureRecipe> recipes = [] {
        std::vector<PictureRecipe> r{
            {"splash", 1280, 720, [](Canvas& c) { landscape(c, theme(3, false), 2024, 3); }},
            {"backdrop", 1024, 1024, backdrop},
            {"button", 256, 96, button},
            {"button_square", 96, 96, button},
            {"panel", 256, 256, panel},
            {"coin", 64, 64, coin},
            {"lock", 96, 96, lock},
            {"icon", 256, 256, icon},
            {"tick", 64, 64, tick},
            {"card_day", 400, 300, [](Canvas& c) { landscape(c, theme(0, false), 31, 2); }},
            {"card_night", 400, 300, [](Canvas& c) { landscape(c, theme(0, true), 47, 2); }},
            {"scope", 512, 512, scope},
            {"low_health", 256, 256, lowHealthVignette},
            {"muzzle_flash", 128, 128, muzzleFlash},
            {"puff", 128, 128, puff},
        };
        // The icon at the sizes desktops look for (installed under share/icons/hicolor).
        for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
            r.push_back({"icon_" + std::to_string(size), size, size, icon});
        // The browser game's installed icons.
        r.push_back({"web_icon_192", 192, 192, icon});
        r.push_back({"web_icon_maskable_512", 512, 512, iconFullBleed});
        r.push_back({"web_apple_touch_icon", 180, 180, iconFullBleed});
        // Forty pictures, twenty a set. `night` and `m` are captured by value because the paint
        // functions run after these loops have ended.
        for (int night = 0; night < 2; ++night)
            for (int m = 1; m <= 20; ++m)
                r.push_back({missionName(night != 0, m), 256, 256, [night, m](Canvas& c) {
                                 // Mission 7 by day gets region (7 - 1) / 5 = 1, the desert, and
                                 // seed 679; by night its seed is 692. Steps of 97 against an
                                 // offset of 13 keep all forty seeds different. Every third
                                 // mission shows one soldier.
                                 landscape(c, theme((m - 1) / 5, night != 0),
                                           static_cast<uint32_t>(m * 97 + night * 13), m % 3 == 0 ? 1 : 0);
                             }});
        return r;
    }();
    return recipes;
}

} // namespace picturegen
