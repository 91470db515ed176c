// Material: named colours and the material file reader.
#include "engine/render/Material.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"

namespace eng {

namespace {

// Stores a material's named colours and builds materials from JSON. The base colour has a member
// of its own, while other names live in a map; setColor, getColor and hasColor all branch on this
// name first, so the map never holds it. Loading walks the document's fields, turns each into a
// setter call and throws on the first bad one, so a caller gets a complete material or an
// exception. Both parseColor and the loader read colours through colorFromJson.
constexpr std::string_view kBaseColor = "_Color";

// Writes `out` only on success, so a caller's value survives a bad colour. Alpha stays 1 when it
// is not given.
bool colorFromJson(const nlohmann::json& j, glm::vec4& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            std::string pair = s.substr(1 + i * 2, 2);
            char* end = nullptr;
            long v = std::strtol(pair.c_str(), &end, 16);
            // Both characters must be consumed, so "1G" is refused. "#FF8000" passes as pairs FF,
            // 80 and 00, giving 1.0, 0.502 and 0.0.
            if (end != pair.c_str() + 2) return false;
            c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
        }
        out = c;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            // Array components are taken as they stand, neither divided by 255 nor clamped: [1,
            // 0.5, 0] is the counterpart of "#FF8000", and values above 1 are kept.
            c[static_cast<int>(i)] = j[i].get<float>();
        }
        out = c;
        return true;
    }
    return false;
}

}  // namespace

void Material::setColor(std::string_view property, glm::vec4 color) {
    if (property == kBaseColor) {
        color_ = color;
        return;
    }
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), color);
    else
        it->second = color;
}

glm::vec4 Material::getColor(std::string_view property) const {
    if (property == kBaseColor) return color_;
    auto it = colors_.find(property);
    // An unset name reads as opaque black, the same as one set to that colour; hasColor tells them
    // apart.
    return it == colors_.end() ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : it->second;
}

bool Material::hasColor(std::string_view property) const {
    return property == kBaseColor || colors_.find(property) != colors_.end();
}

bool parseColor(std::string_view json, glm::vec4& out) {
    // Parsing runs with exceptions off, so malformed text comes back as a discarded value and
    // yields false. A hex colour needs its JSON quotes here.
    auto j = nlohmann::json::parse(json, nullptr, false);
    return !j.is_discarded() && colorFromJson(j, out);
}

std::shared_ptr<Material> loadJsonMaterial(std::string_view text, const std::string& source,
                                           const TextureLoader& loadTexture) {
    // Puts the source in front of every message and always throws, so the code after a failed
    // check can rely on the value's type.
    auto fail = [&](const std::string& what) { throw std::runtime_error(source + ": " + what); };
    // ContentError naming the file for a repeated key, a number past a double or nesting too deep.
    auto doc = parseJsonText(source, std::string(text));
    if (!doc.is_object()) fail("not a JSON object");
    auto material = std::make_shared<Material>();
    material->setName(source);
    for (const auto& [key, value] : doc.items()) {
        glm::vec4 c;
        if (key == "color") {
            if (!colorFromJson(value, c)) fail("field 'color': expected a colour, got " + value.dump());
            material->setColor(c);
        } else if (key == "colors") {
            if (!value.is_object()) fail("field 'colors': expected an object");
            for (const auto& [name, v] : value.items()) {
                if (!colorFromJson(v, c))
                    fail("field 'colors." + name + "': expected a colour, got " + v.dump());
                // The name "_Color" is accepted here too and lands in the base colour rather than
                // the map.
                material->setColor(name, c);
            }
        } else if (key == "mainTexture") {
            if (!value.is_string()) fail("field 'mainTexture': expected a resource path");
            try {
                // Without a loader the texture is set to null and the path is not looked up,
                // though it must still be a string.
                material->setMainTexture(loadTexture ? loadTexture(value.get<std::string>()) : nullptr);
            } catch (const std::exception& e) {
                // Rethrown so that the message names the material and the field as well as the
                // loader's own reason.
                fail(std::string("field 'mainTexture': ") + e.what());
            }
        } else if (key == "unlit") {
            if (!value.is_boolean()) fail("field 'unlit': expected true or false");
            material->setUnlit(value.get<bool>());
        } else if (key == "blend") {
            std::string b = value.is_string() ? value.get<std::string>() : "";
            if (b == "opaque") material->setBlend(Material::Blend::Opaque);
            else if (b == "alpha") material->setBlend(Material::Blend::Alpha);
            else if (b == "additive") material->setBlend(Material::Blend::Additive);
            else fail("field 'blend': expected \"opaque\", \"alpha\" or \"additive\", got " + value.dump());
        } else {
            // Unknown fields are errors, so a misspelt key is reported instead of silently leaving
            // a default in place. A new field needs its own branch above.
            fail("unknown field '" + key + "'");
        }
    }
    return material;
}

}  // namespace eng
