#pragma once
// The renderer's half of skinned bodies (`SkinnedMeshRenderer`): each model's vertices and levels
// of detail on the device, the frame's bone matrices in one uniform buffer (a 64-matrix block a
// body), and their draws with the lit and the shadow programs, which skin a vertex when `uSkinned`
// is set.
#include "engine/anim/Model.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Camera;

namespace skinned {

// Before anything is drawn in a frame: finds the bodies, chooses each one's level of detail by its
// distance from `eye` (the first camera), uploads their bones and binds the block both programs read.
void beginFrame(unsigned litProgram, unsigned depthProgram, const Vec3& eye, const Camera& first);
// The bodies the camera sees, with the lit program in use and the frame's lighting set.
void drawLit(const Camera& cam, const Mat4& viewProj, RenderSystem::FrameStats& stats);
// The shadow casters among them inside `viewProj`, with the depth program in use.
void drawDepth(const Mat4& viewProj, RenderSystem::FrameStats& stats);
// The device went away: forget its buffers, textures and programs' block bindings.
void forgetDevice();

// The level of detail for a body `distance` metres away: the last whose distance it has reached.
int lodFor(const ModelData& model, float distance);

} // namespace skinned
} // namespace engine
