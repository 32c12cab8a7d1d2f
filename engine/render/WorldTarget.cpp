/*
 * Keeps one colour-and-depth framebuffer for drawing the world at a chosen size, then stretches
 * its picture over the window. init makes the program and vertex array, and bind makes the
 * framebuffer on its first use or when the size changes. The caller draws the world after a
 * successful bind and then calls present, which goes back to the window's framebuffer.
 */
#include "engine/render/WorldTarget.h"

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

// One triangle larger than the screen, its texture coordinates running 0 to 1 over the screen.
const char* const kVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is written as 1, so whatever alpha the world left in the picture does not reach the
// window.
const char* const kFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

} // namespace

bool WorldTarget::init() {
    program_ = gl::buildProgram("world picture", kVertex, kFragment);
    if (!program_) return false;
    uPicture_ = glGetUniformLocation(program_, "uPicture");
    glGenVertexArrays(1, &vao_);
    return true;
}

void WorldTarget::freeTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names tell bind that there is no target and let release run twice without deleting
    // anything again.
    fbo_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

void WorldTarget::release() {
    freeTarget();
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    program_ = vao_ = 0;
    failed_ = false;
}

bool WorldTarget::bind(int width, int height) {
    // A device that refused once is not asked again: failed_ holds until release clears it.
    if (!program_ || failed_ || width <= 0 || height <= 0) return false;
    if (fbo_ && (width != width_ || height != height_)) freeTarget();
    if (!fbo_) {
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has no mipmaps, and GL's default minifying filter needs them, so the filter
        // has to be set here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::warning("No off-screen target on this device: the world is drawn at full resolution");
            freeTarget();
            failed_ = true;
            return false;
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    return true;
}

void WorldTarget::present(int screenWidth, int screenHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glUniform1i(uPicture_, 0);
    glBindVertexArray(vao_);
    // The vertex shader needs no buffers: vertices 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so
    // corners (-1,-1), (3,-1) and (-1,3), which cover the screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace engine
