#pragma once
// Draws a mesh with a material at its object's transform.
//   {"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#808080", "texture": "tex/crate.png"}}
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderListed.h"

namespace engine {

class MeshRenderer : public RenderListed<MeshRenderer> {
  public:
    MeshRef mesh = Mesh::primitive(PrimitiveType::Box);
    Material material;
    static void reflect(Reflect<MeshRenderer>& r) {
        r.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
    }

};

} // namespace engine
