/*
 * Draws antialiased shapes and effects on a canvas of floating-point RGBA pixels and converts the
 * result to bytes. Shapes such as rectangles, circles and lines become outlines, which fill turns
 * into a coverage value per pixel and hands to blend. The radial gradient, vignette and grain work
 * on the pixels directly, so the order of calls decides what they affect. Nothing is rounded to 8
 * bits until rgba is called.
 */
#include "tools/picturegen/Painter.h"

#include <algorithm>
#include <cmath>

namespace picturegen {

// t is not clamped here: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba withAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    // Source-over blending with colours not premultiplied, hence the division by outA. Over an
    // opaque pixel, a = 0.25 keeps outA at 1 and gives a quarter of the new colour plus three
    // quarters of the old.
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Canvas::verticalGradient(Rgba top, Rgba bottom, float y0, float y1) {
    for (int y = 0; y < height_; ++y) {
        // Rows are measured at their centre. When y1 is not below y0, t stays 0 and the whole
        // canvas gets the top colour.
        const float t = y1 > y0 ? std::clamp((static_cast<float>(y) + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f) : 0;
        const Rgba c = mix(top, bottom, t);
        for (int x = 0; x < width_; ++x)
            blend(x, y, c, 1);
    }
}

// Fills by the even-odd rule: crossings with a sample line are sorted by x and the spans between
// pairs are filled. An outline inside another therefore cuts a hole, whichever way its points run.
void Canvas::fill(const std::vector<std::vector<Point>>& outlines, Rgba colour) {
    // With no points the bounds stay inverted, so the row loop below does not run.
    float minY = 1e9f, maxY = -1e9f;
    for (auto& o : outlines)
        for (auto& p : o) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
    constexpr int kSamples = 4;
    std::vector<float> coverage(static_cast<size_t>(width_) + 1);
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        int lo = width_, hi = -1;
        for (int s = 0; s < kSamples; ++s) {
            // Four sample lines per row, at 0.125, 0.375, 0.625 and 0.875, smooth the edges
            // vertically.
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSamples;
            xs.clear();
            for (auto& o : outlines)
                for (size_t i = 0; i < o.size(); ++i) {
                    const Point a = o[i], b = o[(i + 1) % o.size()];
                    // Treating only one end as on the line counts a shared vertex once and keeps
                    // the crossings of a closed outline even. It also skips horizontal edges,
                    // which would divide by zero below.
                    if ((a.y <= sy) == (b.y <= sy)) continue;
                    xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                const float xa = std::clamp(xs[i], 0.0f, static_cast<float>(width_));
                const float xb = std::clamp(xs[i + 1], 0.0f, static_cast<float>(width_));
                if (xb <= xa) continue;
                const int pa = static_cast<int>(xa), pb = std::min(width_ - 1, static_cast<int>(xb));
                lo = std::min(lo, pa);
                hi = std::max(hi, pb);
                for (int px = pa; px <= pb; ++px) {
                    const float l = std::max(xa, static_cast<float>(px));
                    const float r = std::min(xb, static_cast<float>(px + 1));
                    // Horizontal overlap is exact: a span from 2.25 to 4.5 adds 0.75, 1 and 0.5 of
                    // a quarter to pixels 2, 3 and 4.
                    if (r > l) coverage[static_cast<size_t>(px)] += (r - l) / kSamples;
                }
            }
        }
        // Blending waits until all sample lines are summed, so a translucent colour is applied
        // once per pixel and shape. With no spans, lo stays above hi and nothing is drawn.
        for (int x = lo; x <= hi; ++x)
            blend(x, y, colour, coverage[static_cast<size_t>(x)]);
    }
}

void Canvas::polygon(const std::vector<Point>& points, Rgba colour) {
    fill({points}, colour);
}

void Canvas::rect(float x, float y, float w, float h, Rgba colour) {
    polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, colour);
}

namespace {
std::vector<Point> circlePoints(float cx, float cy, float r) {
    // Larger circles get more corners to stay smooth: radius 100 gives 150 points, within limits
    // of 24 and 256.
    const int n = std::clamp(static_cast<int>(r * 1.5f), 24, 256);
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}
} // namespace

void Canvas::roundRect(float x, float y, float w, float h, float radius, Rgba colour) {
    // A radius above half the shorter side would make the corner arcs overlap.
    radius = std::min({radius, w / 2, h / 2});
    std::vector<Point> pts;
    const Point centres[4] = {{x + w - radius, y + radius},
                              {x + w - radius, y + h - radius},
                              {x + radius, y + h - radius},
                              {x + radius, y + radius}};
    // Each corner adds nine points over a quarter turn, starting at the top of the upper right
    // one. The centres are listed in the same order as the angles, so the straight sides arise
    // from joining one arc to the next.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 8; ++i) {
            const float a = 1.5707963f * (static_cast<float>(c) + static_cast<float>(i) / 8.0f) - 1.5707963f;
            pts.push_back({centres[c].x + radius * std::cos(a), centres[c].y + radius * std::sin(a)});
        }
    polygon(pts, colour);
}

void Canvas::circle(float cx, float cy, float radius, Rgba colour) {
    polygon(circlePoints(cx, cy, radius), colour);
}

void Canvas::ring(float cx, float cy, float inner, float outer, Rgba colour) {
    // Both circles go into one fill call, where the even-odd rule leaves the inner one empty.
    fill({circlePoints(cx, cy, outer), circlePoints(cx, cy, inner)}, colour);
}

void Canvas::line(Point a, Point b, float thickness, Rgba colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    // A normal of half the thickness, added on both sides of the segment; the ends are cut square
    // at a and b.
    const float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
    polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, colour);
}

void Canvas::radialGradient(float cx, float cy, float r0, float r1, Rgba inner, Rgba outer) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // When r1 is not above r0 there is no ramp, only a hard edge at r1.
            float t = r1 > r0 ? std::clamp((d - r0) / (r1 - r0), 0.0f, 1.0f) : (d >= r1 ? 1.0f : 0.0f);
            // Smoothstep flattens both ends of the ramp, so 0.25 becomes about 0.156 while 0.5
            // stays 0.5.
            t = t * t * (3 - 2 * t);
            // This replaces the pixel, alpha included, instead of blending, so anything drawn
            // earlier is lost.
            pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
                mix(inner, outer, t);
        }
}

void Canvas::vignette(float strength) {
    const float cx = static_cast<float>(width_) / 2, cy = static_cast<float>(height_) / 2;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float dx = (static_cast<float>(x) - cx) / cx, dy = (static_cast<float>(y) - cy) / cy;
            // d is about 0.5 at the middle of an edge and 1 in a corner. With strength 0.4 the
            // factor below is then 0.9 and 0.6.
            const float d = std::clamp((dx * dx + dy * dy) / 2, 0.0f, 1.0f);
            Rgba& p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            const float k = 1 - strength * d * d;
            p.r *= k;
            p.g *= k;
            p.b *= k;
        }
}

void Canvas::grain(float amount, uint32_t seed) {
    Dice dice(seed);
    for (auto& p : pixels_) {
        // One offset is shared by the three channels, which keeps the grain grey; an amount of 0.1
        // shifts them by at most 0.05.
        const float n = (dice.uniform() - 0.5f) * amount;
        p.r = std::clamp(p.r + n, 0.0f, 1.0f);
        p.g = std::clamp(p.g + n, 0.0f, 1.0f);
        p.b = std::clamp(p.b + n, 0.0f, 1.0f);
    }
}

std::vector<uint8_t> Canvas::rgba() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 4);
    // Clamping comes before rounding, so values out of range cannot wrap around in the byte; 0.5
    // becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (auto& p : pixels_) {
        out.push_back(byte(p.r));
        out.push_back(byte(p.g));
        out.push_back(byte(p.b));
        out.push_back(byte(p.a));
    }
    return out;
}

float Dice::uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The 24 bits kept fit a float exactly, so the result can be 0 but does not round up to 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

} // namespace picturegen
