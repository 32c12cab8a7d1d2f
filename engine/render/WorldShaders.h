#pragma once
// The GLSL of the world's programs (without the version line, which gl::buildProgram adds): the lit
// surfaces, the sky and the shadow maps' depth.
namespace engine::shaders {

// The skinning snippet the lit and the depth vertex programs begin with (engine/render/SkinnedDraw).
extern const char* const skinning;
extern const char* const litVertex;
extern const char* const litFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const depthVertex;
extern const char* const depthFragment;

} // namespace engine::shaders
