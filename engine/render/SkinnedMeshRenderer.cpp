/*
 * Registers the component under its name without the namespace.
 */
#include "engine/render/SkinnedMeshRenderer.h"

GSA_COMPONENT_NAMED(engine::SkinnedMeshRenderer, "SkinnedMeshRenderer");
