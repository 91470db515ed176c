// Render registration: the render components content files may name, and the asset kinds
// textures (.png), materials (.mat, JSON inside) and meshes (.mesh, JSON inside, or .obj).
#pragma once

namespace eng {

class ComponentRegistry;
class Assets;

void registerRenderContent(ComponentRegistry& registry, Assets& assets);

}  // namespace eng
