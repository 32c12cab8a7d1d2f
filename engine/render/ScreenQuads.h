#pragma once
// What the renderer offers for drawing over the world in screen pixels: textured, tinted quads, each
// a rectangle of its own plane placed on the screen by a matrix and cut to a clip rectangle. The
// interface toolkit draws every canvas through it, so the renderer knows nothing of the interface.
// Quads are drawn in the order given; consecutive ones of one texture and clip share a draw call.
#include "engine/core/Math.h"

namespace engine {

class Texture;

struct ScreenQuad {
    Texture* texture;     // Texture::white() for a plain colour
    const Mat4* toScreen; // from the quad's plane to screen pixels (bottom-left origin)
    float x, y, width, height; // the rectangle in that plane, from its lower-left corner
    Vec4 uv;                   // the texture's left, top, right and bottom edges
    Color color;
    // How much of the rectangle shows: method (-1 all of it, 0 horizontal, 1 vertical, 4 radial),
    // amount (0 to 1), origin (the edge or corner it fills from), clockwise (1) or not (0).
    Vec4 fill;
    Vec4 clip; // screen pixels (x0, y0, x1, y1) outside which nothing shows; ±1e9 for no clip
};

class ScreenQuads {
  public:
    virtual void add(const ScreenQuad& quad) = 0;

  protected:
    ~ScreenQuads() = default;
};

// Draws over the world, after every camera, each frame drawn. One painter draws; it registers at
// start-up with a static ScreenPainting.
using ScreenPainter = void (*)(ScreenQuads& quads);

struct ScreenPainting {
    explicit ScreenPainting(ScreenPainter painter);
};

// The registered painter, or null.
ScreenPainter screenPainter();

} // namespace engine
