#pragma once
// The OpenGL API the renderer draws with: desktop OpenGL 3.3 core through epoxy, or in the browser
// WebGL 2 (OpenGL ES 3.0). The shaders stay within what both accept.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// True on desktop OpenGL, false on OpenGL ES (the browser, or an ES context on the desktop).
inline bool desktopGl() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

} // namespace engine::gl
