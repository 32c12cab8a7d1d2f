#pragma once
// The off-screen picture the world is drawn into when it is drawn below the screen's resolution: a
// colour texture and a depth buffer of the scaled size, stretched over the screen (filtered) before
// the interface is drawn on top at full sharpness.
namespace engine {

class WorldTarget {
  public:
    // Makes the stretching program; false when it does not build (the world is then drawn full size).
    bool init();
    // Deletes what it made on the device (the context goes, or was lost).
    void release();
    // Binds a target of that size for drawing, making or remaking it; false when the device cannot
    // draw into one (the caller draws into the screen instead).
    bool bind(int width, int height);
    // Draws the picture over the whole screen of that size, into the window's framebuffer.
    void present(int screenWidth, int screenHeight);

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void freeTarget();
    unsigned program_ = 0, vao_ = 0, fbo_ = 0, colour_ = 0, depth_ = 0;
    int uPicture_ = -1;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

} // namespace engine
