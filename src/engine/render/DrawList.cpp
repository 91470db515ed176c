// DrawList: gathering batches and effect geometry from a scene.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <map>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Text3D.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

namespace {

void pushQuad(std::vector<DynamicVertex>& out, const DynamicVertex& a, const DynamicVertex& b,
              const DynamicVertex& c, const DynamicVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

void DrawList::clear() {
    hasCamera = false;
    instances.clear();
    opaque.clear();
    transparent.clear();
    dynamicVertices.clear();
    dynamicDraws.clear();
}

void DrawList::build(const Scene& scene, const Camera& camera, const Font* defaultFont) {
    clear();
    hasCamera = true;
    clearColor = camera.clearColor;
    viewProjection = camera.viewProjection();
    cameraPosition = camera.transform().position();
    glm::vec3 camForward = camera.transform().forward();
    glm::vec3 camUp = camera.transform().up();
    glm::vec3 camRight = camera.transform().right();

    lighting = SceneLighting{};
    if (const DirectionalLight* light = DirectionalLight::first(scene)) {
        lighting.lightDirection = light->direction();
        lighting.lightColor = light->color * light->intensity;
    }
    if (const RenderSettings* settings = RenderSettings::first(scene)) {
        lighting.ambient = settings->ambientColor;
        lighting.fogMode = settings->fog ? 1 + static_cast<int>(settings->fogMode) : 0;
        lighting.fogColor = settings->fogColor;
        lighting.fogStart = settings->fogStart;
        lighting.fogEnd = settings->fogEnd;
        lighting.fogDensity = settings->fogDensity;
    }

    // Mesh renderers, grouped by (mesh, material) in first-seen order so frames are stable.
    struct Group {
        std::shared_ptr<const Mesh> mesh;
        const Material* material;
        std::vector<glm::mat4> models;
        float depth = 0.0f;
    };
    std::vector<Group> groups;
    std::map<std::pair<const Mesh*, const Material*>, std::size_t> index;
    for (MeshRenderer* r : scene.findComponents<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh() || !r->sharedMaterial()) continue;
        auto key = std::pair{r->mesh().get(), static_cast<const Material*>(r->sharedMaterial().get())};
        auto [it, fresh] = index.try_emplace(key, groups.size());
        if (fresh) groups.push_back({r->mesh(), key.second, {}, 0.0f});
        Group& g = groups[it->second];
        glm::mat4 model = r->transform().localToWorld();
        g.models.push_back(model);
        g.depth = std::max(g.depth, glm::dot(glm::vec3(model[3]) - cameraPosition, camForward));
    }
    for (Group& g : groups) {
        MeshBatch batch{g.mesh, g.material, instances.size(), g.models.size(), g.depth};
        instances.insert(instances.end(), g.models.begin(), g.models.end());
        (g.material->transparent() ? transparent : opaque).push_back(batch);
    }
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const MeshBatch& a, const MeshBatch& b) { return a.depth > b.depth; });

    auto beginDraw = [&](const Material* material) -> DynamicDraw& {
        dynamicDraws.push_back({material, nullptr, false, dynamicVertices.size(), 0});
        return dynamicDraws.back();
    };
    auto endDraw = [&](DynamicDraw& draw) {
        draw.vertexCount = dynamicVertices.size() - draw.firstVertex;
        if (draw.vertexCount == 0) dynamicDraws.pop_back();
    };

    // Trails: a strip whose width lies across the path and the view direction.
    for (TrailRenderer* trail : scene.findComponents<TrailRenderer>()) {
        if (!trail->enabled()) continue;
        auto points = trail->ribbon();
        if (points.size() < 2) continue;
        double now = points.back().time;
        glm::vec4 color = trail->color * (trail->material ? trail->material->color() : glm::vec4(1.0f));
        DynamicDraw& draw = beginDraw(trail->material.get());
        auto edge = [&](std::size_t i, glm::vec3& left, glm::vec3& right) {
            std::size_t a = i == 0 ? 0 : i - 1;
            std::size_t b = std::min(i + 1, points.size() - 1);
            glm::vec3 along = points[b].position - points[a].position;
            glm::vec3 toEye = cameraPosition - points[i].position;
            glm::vec3 side = glm::cross(along, toEye);
            float len = glm::length(side);
            side = len > 1e-6f ? side / len : camRight;
            float half = trail->widthAt(now - points[i].time) * 0.5f;
            left = points[i].position - side * half;
            right = points[i].position + side * half;
        };
        glm::vec3 l0, r0;
        edge(0, l0, r0);
        for (std::size_t i = 1; i < points.size(); ++i) {
            glm::vec3 l1, r1;
            edge(i, l1, r1);
            float v0 = static_cast<float>(i - 1) / static_cast<float>(points.size() - 1);
            float v1 = static_cast<float>(i) / static_cast<float>(points.size() - 1);
            pushQuad(dynamicVertices, {l0, {0, v0}, color}, {r0, {1, v0}, color},
                     {r1, {1, v1}, color}, {l1, {0, v1}, color});
            l0 = l1;
            r0 = r1;
        }
        endDraw(draw);
    }

    // Particles: billboards facing the camera.
    for (ParticleSystem* system : scene.findComponents<ParticleSystem>()) {
        if (!system->enabled() || system->particles().empty()) continue;
        glm::vec4 tint = system->material ? system->material->color() : glm::vec4(1.0f);
        DynamicDraw& draw = beginDraw(system->material.get());
        for (const auto& p : system->particles()) {
            float half = system->sizeOf(p) * 0.5f;
            glm::vec3 r = camRight * half, u = camUp * half;
            glm::vec4 c = system->colorOf(p) * tint;
            pushQuad(dynamicVertices, {p.position - r - u, {0, 0}, c}, {p.position + r - u, {1, 0}, c},
                     {p.position + r + u, {1, 1}, c}, {p.position - r + u, {0, 1}, c});
        }
        endDraw(draw);
    }

    // 3D text: the font's glyph quads, laid out in pixels at the bake size, scaled into the
    // object's plane (x right, y up).
    for (Text3D* label : scene.findComponents<Text3D>()) {
        const Font* font = label->font ? label->font.get() : defaultFont;
        if (!label->enabled() || !font || label->text().empty()) continue;
        float px = Font::kBakeSize;
        auto quads = font->layout(label->text(), px, {0.0f, 0.0f});
        if (quads.empty()) continue;
        float width = font->measure(label->text(), px);
        float shift = label->align == Text3D::Align::Left ? 0.0f
                      : label->align == Text3D::Align::Center ? -width * 0.5f
                                                              : -width;
        // Vertically centred on the first line's ascent and descent.
        float middle = -(font->ascent(px) + font->descent(px)) * 0.5f;
        float scale = label->characterSize / px;
        glm::mat4 model = label->transform().localToWorld();
        auto place = [&](glm::vec2 pixel) {
            glm::vec3 local((pixel.x + shift) * scale, -(pixel.y - middle) * scale, 0.0f);
            return glm::vec3(model * glm::vec4(local, 1.0f));
        };
        DynamicDraw& draw = beginDraw(nullptr);
        draw.texture = font->texture();
        draw.distanceField = true;
        glm::vec4 c = label->color;
        for (const auto& q : quads) {
            // Atlas uvs are top-down; flip into the mesh convention.
            pushQuad(dynamicVertices, {place({q.min.x, q.max.y}), {q.uvMin.x, 1 - q.uvMax.y}, c},
                     {place({q.max.x, q.max.y}), {q.uvMax.x, 1 - q.uvMax.y}, c},
                     {place({q.max.x, q.min.y}), {q.uvMax.x, 1 - q.uvMin.y}, c},
                     {place({q.min.x, q.min.y}), {q.uvMin.x, 1 - q.uvMin.y}, c});
        }
        endDraw(draw);
    }
}

}  // namespace eng
