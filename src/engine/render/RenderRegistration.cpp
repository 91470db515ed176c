// Render registration: editor fields of the render components and the render asset loaders.
#include "engine/render/RenderRegistration.h"

#include <fstream>
#include <sstream>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GradientCodec.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Text3D.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

namespace {

// A named choice read from a string, with the choices listed in the error.
template <class E>
auto choice(std::vector<std::pair<const char*, E>> names) {
    // The returned reader owns the list, so it may outlive this call, but the names are bare
    // pointers and must be string literals or live as long. Matching is exact, case included.
    return [names = std::move(names)](const nlohmann::json& value, E& out) {
        std::string all;
        if (value.is_string())
            for (const auto& [name, e] : names)
                if (value.get<std::string>() == name) {
                    out = e;
                    return;
                }
        // Reached for a string that matches nothing and for a value that is no string at all. The
        // output is untouched in both cases.
        for (const auto& [name, e] : names) all += (all.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        throw FieldError("expected one of " + all + ", got " + value.dump());
    };
}

// Our readers prefix their messages with the file; the content error names it already.
[[noreturn]] void rethrowAsContent(const std::string& prefix, const std::string& shown, const std::exception& e) {
    // With prefix "a.mesh", the message "a.mesh: no faces" becomes "no faces". The prefix must be
    // the very source name the reader was given, or it stays in the text and the file is named
    // twice.
    std::string what = e.what();
    if (what.rfind(prefix + ": ", 0) == 0) what.erase(0, prefix.size() + 2);
    throw ContentError(shown, what);
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The message carries no file name, as readText is called inside the loaders' try blocks,
    // where rethrowAsContent adds it.
    if (!in) throw std::runtime_error("cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void Camera::declareFields(FieldTable<Camera>& f) {
    // The quoted names are the keys content files use, so changing one breaks existing content
    // even when the member keeps its name.
    f.add("fieldOfView", &Camera::fieldOfView);
    f.add("nearClip", &Camera::nearClip);
    f.add("farClip", &Camera::farClip);
    f.add("clearColor", &Camera::clearColor);
}

void MeshRenderer::declareFields(FieldTable<MeshRenderer>& f) {
    // A built-in shape by name ("box") or a mesh file's resource path.
    f.add("mesh", "mesh name or asset path", [](const nlohmann::json& v, MeshRenderer& r, LoadContext& context) {
        if (!v.is_string()) throwExpected("mesh name or asset path", v);
        const auto& name = v.get_ref<const std::string&>();
        // Built-in names are tried first, so a mesh asset called "box" cannot be reached by that
        // name.
        std::shared_ptr<const Mesh> mesh = Mesh::primitive(name);
        if (!mesh) mesh = context.assets().find<Mesh>(name);
        if (!mesh) throw FieldError("no built-in shape or mesh asset \"" + name + "\"");
        // The setter also resets the kept placement stamp, so the bounding sphere is worked out
        // again for the new mesh.
        r.setMesh(std::move(mesh));
    }).required();
    f.add("material", "asset path", [](const nlohmann::json& v, MeshRenderer& r, LoadContext& context) {
        std::shared_ptr<Material> material;
        // Read into a local first, then passed to the setter, which also clears the flag for a
        // private copy. Writing the member directly would leave materialInstance believing it
        // already owns the new, shared material.
        FieldCodec<std::shared_ptr<Material>>::read(v, material, context);
        r.setSharedMaterial(std::move(material));
    }).required();
}

void DirectionalLight::declareFields(FieldTable<DirectionalLight>& f) {
    f.add("color", &DirectionalLight::color);
    f.add("intensity", &DirectionalLight::intensity);
}

void RenderSettings::declareFields(FieldTable<RenderSettings>& f) {
    f.add("ambientColor", &RenderSettings::ambientColor);
    f.add("fog", &RenderSettings::fog);
    f.add("fogColor", &RenderSettings::fogColor);
    f.add("fogMode", "fog mode", [](const nlohmann::json& v, RenderSettings& s, LoadContext&) {
        // The reader is built for each value read, and writes straight into the settings once a
        // name matches.
        choice<FogMode>({{"linear", FogMode::Linear},
                         {"exponential", FogMode::Exponential},
                         {"exponentialSquared", FogMode::ExponentialSquared}})(v, s.fogMode);
    });
    f.add("fogStart", &RenderSettings::fogStart);
    f.add("fogEnd", &RenderSettings::fogEnd);
    f.add("fogDensity", &RenderSettings::fogDensity);
}

void TrailRenderer::declareFields(FieldTable<TrailRenderer>& f) {
    f.add("emitting", &TrailRenderer::emitting);
    f.add("time", &TrailRenderer::time);
    f.add("startWidth", &TrailRenderer::startWidth);
    f.add("endWidth", &TrailRenderer::endWidth);
    f.add("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.add("color", &TrailRenderer::color);
    // A plain member is enough here, unlike in MeshRenderer, where a setter has more to keep in
    // step.
    f.add("material", &TrailRenderer::material);
}

void ParticleSystem::declareFields(FieldTable<ParticleSystem>& f) {
    f.add("duration", &ParticleSystem::duration);
    f.add("looping", &ParticleSystem::looping);
    f.add("playOnAwake", &ParticleSystem::playOnAwake);
    f.add("startLifetime", &ParticleSystem::startLifetime);
    f.add("startSpeed", &ParticleSystem::startSpeed);
    f.add("startSize", &ParticleSystem::startSize);
    f.add("startColor", &ParticleSystem::startColor);
    // The limit applies to values read from content; code that sets the members directly is not
    // held to it. At run time emit still stops at maxParticles.
    f.add("rateOverTime", &ParticleSystem::rateOverTime).between(0, kMaxParticleCount);
    f.add("burstCount", &ParticleSystem::burstCount).between(0, kMaxParticleCount);
    f.add("gravity", &ParticleSystem::gravity);
    f.add("shapeAngle", &ParticleSystem::shapeAngle);
    f.add("endSizeScale", &ParticleSystem::endSizeScale);
    f.add("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled);
    f.add("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.add("maxParticles", &ParticleSystem::maxParticles).between(0, kMaxParticleCount);
    f.add("stopAction", "stop action", [](const nlohmann::json& v, ParticleSystem& p, LoadContext&) {
        choice<StopAction>({{"none", StopAction::None}, {"destroy", StopAction::Destroy},
                            {"disable", StopAction::Disable}})(v, p.stopAction);
    });
    f.add("material", &ParticleSystem::material);
}

void Text3D::declareFields(FieldTable<Text3D>& f) {
    f.add("text", "string", [](const nlohmann::json& v, Text3D& t, LoadContext& context) {
        std::string text;
        FieldCodec<std::string>::read(v, text, context);
        // Goes through setText where the fields below bind to members directly.
        t.setText(std::move(text));
    });
    f.add("color", &Text3D::color);
    f.add("characterSize", &Text3D::characterSize);
    f.add("align", "alignment", [](const nlohmann::json& v, Text3D& t, LoadContext&) {
        // Align is a plain value read by name, so "Left" with a capital is refused with the three
        // accepted spellings listed.
        choice<Align>({{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}})(v, t.align);
    });
}

void registerRenderContent(ComponentRegistry& registry, Assets& assets) {
    // These strings are the names content uses for component types, kept equal to the class names
    // here.
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<DirectionalLight>("DirectionalLight");
    registry.add<RenderSettings>("RenderSettings");
    registry.add<TrailRenderer>("TrailRenderer");
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<Text3D>("Text3D");

    assets.registerKind<Texture>({".png", ".jpg"}, [](const std::filesystem::path& file, Assets& a) {
        try {
            return Texture::fromImage(loadImageFile(file));
        } catch (const std::exception& e) {
            // The image reader was given the real path, so that is the prefix to strip, while the
            // error shows the display path. The two loaders below pass the display name to their
            // readers and use it for both.
            rethrowAsContent(file.string(), a.displayPath(file), e);
        }
    });
    assets.registerKind<Material>({".mat"}, [](const std::filesystem::path& file, Assets& a) {
        std::string shown = a.displayPath(file);
        try {
            // Textures a material names are loaded through the same asset store while the material
            // is being read, so one material can bring in several files.
            return loadJsonMaterial(readText(file), shown, [&a](const std::string& path) {
                return std::shared_ptr<const Texture>(a.load<Texture>(path));
            });
        } catch (const ContentError&) {
            // Such an error already names its file, which may be a texture and not this material.
            // Passing it on unchanged keeps the blame on the right file.
            throw;
        } catch (const std::exception& e) {
            rethrowAsContent(shown, shown, e);
        }
    });
    assets.registerKind<Mesh>({".obj", ".mesh"}, [](const std::filesystem::path& file, Assets& a) {
        std::string shown = a.displayPath(file);
        try {
            // Meshes never change once loaded; the cache hands them out as plain Mesh.
            auto mesh = file.extension() == ".obj" ? [&] {
                // Opened here and not through loadMeshFile, so that messages carry the display
                // name and the prefix matches when it is stripped.
                std::ifstream in(file, std::ios::binary);
                if (!in) throw std::runtime_error(shown + ": cannot be read");
                return loadObjMesh(in, shown);
            }()
                                                   : loadJsonMesh(readText(file), shown);
            // The cast only fits the store's type; nobody may write through the result. A file
            // holding {"primitive": "box"} yields the built-in mesh itself, so a change would show
            // in every box.
            return std::const_pointer_cast<Mesh>(mesh);
        } catch (const std::exception& e) {
            rethrowAsContent(shown, shown, e);
        }
    });
}

}  // namespace eng
