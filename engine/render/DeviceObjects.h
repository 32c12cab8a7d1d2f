#pragma once
// Textures and meshes on the graphics device: a texture's pixels are uploaded when it is first bound
// and again when they change, a mesh's buffers when it is first bound. Each releases its own when it
// goes; all of them are forgotten together when the drawing context goes.
namespace engine {
class Mesh;
class Texture;
} // namespace engine

namespace engine::gl {

// Binds the texture to the active unit, tiled (with smaller copies for the distance) or clamped at
// its edges; answers its device name.
unsigned bindTexture(Texture& texture, bool repeat);
// Binds the mesh's vertex array: positions, normals and texture coordinates at locations 0 to 2.
void bindMesh(Mesh& mesh);
// Lets textures and meshes that go release what they hold on the device (a context was made).
void attachDeviceObjects();
// Releases every texture's and mesh's device objects, so a new context receives them again.
void releaseDeviceObjects();

} // namespace engine::gl
