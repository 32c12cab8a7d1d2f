#pragma once
// Draws a mesh with a material at its object's transform.
//   {"type": "MeshRenderer", "mesh": "Box", "material": {"color": "#808080", "texture": "tex/crate.png"}}
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    ~MeshRenderer() override; // leaves the renderer's lists even when freed without being disabled
    MeshRef mesh = Mesh::primitive(PrimitiveType::Box);
    Material material;
    static void reflect(Reflect<MeshRenderer>& r) {
        r.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
    }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend struct RenderRegistry;
    int renderSlot_ = -1;
};

} // namespace engine
