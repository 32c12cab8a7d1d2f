#pragma once
// A small software painter for the game's generated pictures: anti-aliased polygons (four samples a
// pixel row, exact coverage along the row), circles, gradients and grain, blended over RGBA pixels.
// Coordinates are pixels from the top left.
#include <cstdint>
#include <vector>

namespace picturegen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
struct Point {
    float x = 0, y = 0;
};

// Linear mix of two colours (t = 0: a, t = 1: b).
Rgba mix(Rgba a, Rgba b, float t);
Rgba withAlpha(Rgba c, float a);

class Canvas {
  public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }

    // Fills the whole canvas from `top` at row y0 to `bottom` at row y1 (clamped outside).
    void verticalGradient(Rgba top, Rgba bottom, float y0, float y1);
    void polygon(const std::vector<Point>& points, Rgba colour);
    void rect(float x, float y, float w, float h, Rgba colour);
    void roundRect(float x, float y, float w, float h, float radius, Rgba colour);
    void circle(float cx, float cy, float radius, Rgba colour);
    void ring(float cx, float cy, float inner, float outer, Rgba colour);
    // A thick line with square ends.
    void line(Point a, Point b, float thickness, Rgba colour);
    // Replaces every pixel by a colour that runs from `inner` within radius r0 of (cx, cy) to
    // `outer` from radius r1 on, smoothly between.
    void radialGradient(float cx, float cy, float r0, float r1, Rgba inner, Rgba outer);
    // Darkens towards the corners.
    void vignette(float strength);
    // Fine grain so large flat areas do not band; deterministic for a seed.
    void grain(float amount, uint32_t seed);

    // Rows from the top, 4 bytes a pixel, alpha not premultiplied.
    std::vector<uint8_t> rgba() const;

  private:
    void blend(int x, int y, Rgba c, float coverage);
    // Even-odd fill of one or more closed outlines.
    void fill(const std::vector<std::vector<Point>>& outlines, Rgba colour);

    int width_, height_;
    std::vector<Rgba> pixels_;
};

// A tiny deterministic random source for the recipes.
class Dice {
  public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float uniform(); // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

  private:
    uint32_t state_;
};

} // namespace picturegen
