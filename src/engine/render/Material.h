// Material: how a surface looks: a base colour, named colour properties ("_Color" is the base
// colour, "_EmissionColor" adds light of its own), a main texture and how it blends.
//
// Materials are shared: every MeshRenderer holding the same Material changes with it. Copy one
// (MeshRenderer::materialInstance) for a private look.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace eng {

class Material {
public:
    enum class Blend { Opaque, Alpha, Additive };

    Material() = default;
    explicit Material(glm::vec4 color) : color_(color) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }

    // Named colours. "_Color" reads and writes the base colour; an unset name reads as black.
    void setColor(std::string_view property, glm::vec4 color);
    glm::vec4 getColor(std::string_view property) const;
    bool hasColor(std::string_view property) const;
    glm::vec3 emission() const { return glm::vec3(getColor("_EmissionColor")); }

    const std::shared_ptr<const Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<const Texture> texture) { mainTexture_ = std::move(texture); }

    // Unlit surfaces ignore the light and fog (effects: trails, particles, glows).
    bool unlit() const { return unlit_; }
    void setUnlit(bool unlit) { unlit_ = unlit; }
    Blend blend() const { return blend_; }
    void setBlend(Blend blend) { blend_ = blend; }
    bool transparent() const { return blend_ != Blend::Opaque; }

private:
    std::string name_;
    glm::vec4 color_{1.0f};
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::shared_ptr<const Texture> mainTexture_;
    bool unlit_ = false;
    Blend blend_ = Blend::Opaque;
};

// A material file:
//   {"color": [r,g,b,a] | "#rrggbb[aa]", "colors": {"_EmissionColor": ...},
//    "mainTexture": "Graphics/...", "unlit": false, "blend": "opaque" | "alpha" | "additive"}
// every field optional; colour components are 0..1. `loadTexture` resolves a texture path (it may
// throw). Throws std::runtime_error naming the file and field on bad content.
using TextureLoader = std::function<std::shared_ptr<const Texture>(const std::string& path)>;
std::shared_ptr<Material> loadJsonMaterial(std::string_view text, const std::string& source,
                                           const TextureLoader& loadTexture);
// "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a]; false for anything else.
bool parseColor(std::string_view json, glm::vec4& out);

}  // namespace eng
