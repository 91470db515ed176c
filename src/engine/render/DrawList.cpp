// DrawList: gathering batches and effect geometry from a scene.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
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

// List order decides between several candidates; null when no entry is active, which leaves the
// caller's defaults standing.
template <class T>
T* firstEnabled(const RenderRegistry::List<T>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->isActiveAndEnabled()) return list[i];
    return nullptr;
}

// Splits the quad along a-c into triangles a-b-c and a-c-d, six vertices without an index list.
// The corners must be given in order around the edge, or the two triangles overlap.
void pushQuad(std::vector<DynamicVertex>& out, const DynamicVertex& a, const DynamicVertex& b,
              const DynamicVertex& c, const DynamicVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

std::atomic<std::uint64_t> DrawList::ListId::next{1};

// Empties only what one build hands out. Groups, slots and the instance matrices stay, since the
// next build reuses the matrices that are still right.
void DrawList::clear() {
    hasCamera = false;
    culled = 0;
    instancesChanged = false;
    opaque.clear();
    transparent.clear();
    dynamicVertices.clear();
    dynamicDraws.clear();
}

namespace {

// The six planes of a view-projection's clip volume, each (normal, offset), inside positive.
std::array<glm::vec4, 6> clipPlanes(const glm::mat4& m) {
    // glm stores columns first, so m[column][row]; a row has to be picked out of all four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Since x is row
    // 0 times the point and w is row 3, x + w >= 0 is the plane row 3 + row 0, and w - x >= 0 is
    // row 3 - row 0.
    std::array<glm::vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                    row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // With unit normals the plane equation gives a distance in world units, which outside() can
    // compare with a sphere's radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

// One plane with the whole sphere behind it is enough: at radius 2, a centre 1.5 behind the plane
// still reaches in, one 2.5 behind does not. A sphere beyond a corner may pass every plane and be
// drawn needlessly, but no visible one is dropped.
bool outside(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

// Compares as 8-bit channels would hold the values: 0.5 and 0.501 both round to 128 and count as
// equal.
bool sameByte(float a, float b) { return std::lround(a * 255.0f) == std::lround(b * 255.0f); }

// Whether a fragment wholly in fog leaves the pixel as the clear colour left it: linear fog that
// ends in the clear colour, and a material whose alpha out is that of the clear colour (its
// colour's, through a texture whose every texel has alpha 1).
bool fogHides(const SceneLighting& l, const glm::vec4& clear, const Material& m) {
    if (l.fogMode != 1 || !sameByte(clear.r, l.fogColor.r) || !sameByte(clear.g, l.fogColor.g) ||
        !sameByte(clear.b, l.fogColor.b))
        return false;
    if (m.blend() != Material::Blend::Opaque) return true;
    return (!m.mainTexture() || m.mainTexture()->opaque()) && sameByte(m.color().a, clear.a);
}

}  // namespace

std::size_t DrawList::GroupKeyHash::operator()(const GroupKey& k) const {
    return std::hash<const void*>{}(k.mesh) * 31u ^ std::hash<const void*>{}(k.material);
}

// Collects the scene's components into this list's own registry first, then takes the same path as
// a registry kept elsewhere.
void DrawList::build(const Scene& scene, const Camera& camera, const Font* defaultFont) {
    scanned_.fill(scene);
    build(scanned_, camera, defaultFont);
}

void DrawList::build(const RenderRegistry& drawn, const Camera& camera, const Font* defaultFont) {
    // The camera values and the lighting must be set before the gathering below: placeMeshes takes
    // its clip planes from viewProjection and its fog test from lighting and clearColor, and the
    // effects use cameraPosition.
    clear();
    hasCamera = true;
    clearColor = camera.clearColor;
    viewProjection = camera.viewProjection();
    cameraPosition = camera.transform().position();

    // Starts from defaults each time, so a light or settings object that has gone leaves nothing
    // behind from the previous build.
    lighting = SceneLighting{};
    if (const DirectionalLight* light = firstEnabled(drawn.lights)) {
        lighting.lightDirection = light->direction();
        lighting.lightColor = light->color * light->intensity;
    }
    if (const RenderSettings* settings = firstEnabled(drawn.settings)) {
        lighting.ambient = settings->ambientColor;
        // 0 means no fog; otherwise the mode is the enum value plus one, which is why fogHides
        // tests for 1 when it wants the enum's first mode.
        lighting.fogMode = settings->fog ? 1 + static_cast<int>(settings->fogMode) : 0;
        lighting.fogColor = settings->fogColor;
        lighting.fogStart = settings->fogStart;
        lighting.fogEnd = settings->fogEnd;
        lighting.fogDensity = settings->fogDensity;
    }
    gatherMeshes(drawn, camera);
    gatherEffects(drawn, camera, defaultFont);
}

// Mesh renderers, grouped by (mesh, material) in first-seen order so frames are stable.
void DrawList::gatherMeshes(const RenderRegistry& drawn, const Camera& camera) {
    ++builds_;
    // The first pass tries the ranges laid out by earlier builds. If a group has outgrown its
    // range, the member counts from that pass size a new layout and a second pass fills it, so the
    // counters of the first must be reset.
    if (!placeMeshes(drawn, camera)) {
        layOut();
        culled = 0;
        instancesChanged = false;
        placeMeshes(drawn, camera);  // fits: every group now has room for all its members
    }
    for (std::size_t index : groupOrder_) {
        // Batches are made only after the placing has succeeded, because a new layout changes
        // g.first. A group whose members were all culled makes no batch.
        const Group& g = groups_[index];
        if (g.drawn == 0) continue;
        (g.transparent ? transparent : opaque).push_back({g.mesh, g.material, g.first, g.drawn, g.depth});
    }
    // Farthest first, so nearer surfaces blend over those behind them; the stable sort keeps
    // groups of equal depth in first-seen order from frame to frame.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const MeshBatch& a, const MeshBatch& b) { return a.depth > b.depth; });
    // Groups of pairs no longer drawn give back their mesh once they pile up.
    if (groups_.size() > 2 * groupOrder_.size() + 64) forgetUnusedGroups();
    // So do the slots of renderers gone: every renderer starts afresh.
    if (slots_.size() > 2 * renderersSeen_ + 64) {
        // The three steps belong together: writers_ holds indices into slots_, and renderers hold
        // hints under the old key. With 10 renderers seen, this happens above 84 slots.
        slots_.clear();
        std::fill(writers_.begin(), writers_.end(), kNoSlot);
        hintKey_ = ListId{};
    }
}

bool DrawList::placeMeshes(const RenderRegistry& drawn, const Camera& camera) {
    // The pass number marks which groups this pass has touched, so no loop over all groups is
    // needed to reset them.
    ++passes_;
    groupOrder_.clear();
    renderersSeen_ = 0;
    bool fits = true;
    const glm::vec3 camForward = camera.transform().forward();
    const auto planes = clipPlanes(viewProjection);
    // Past this distance, fog has the whole of an instance (with a margin for the GPU's rounding).
    const float fogGone = lighting.fogEnd + 0.01f * std::max(1.0f, lighting.fogEnd);
    for (std::size_t i = 0; i < drawn.meshes.size(); ++i) {
        MeshRenderer* r = drawn.meshes[i];
        if (!r->isActiveAndEnabled() || !r->mesh() || !r->sharedMaterial()) continue;
        ++renderersSeen_;
        const std::size_t slotIndex = slotOf(*r);
        Slot& s = slots_[slotIndex];
        const Mesh* mesh = r->mesh().get();
        const Material* material = r->sharedMaterial().get();
        const std::uint64_t stamp = s.transform->changeStamp();
        // A new mesh counts as a move because the bounding sphere depends on it as well as on the
        // transform.
        const bool moved = stamp != s.transformStamp || s.mesh != mesh;
        // s.mesh is left alone here: a different mesh also sets `moved`, and the block below
        // stores it. Until the pair changes, the group index in the slot saves the map lookup.
        if (s.mesh != mesh || s.material != material) {
            s.group = groupOf(r->mesh(), material);
            s.material = material;
        }
        // Taken only after groupOf, which may grow groups_ and move its elements.
        Group& g = groups_[s.group];
        // The first member met in a pass resets the group's counts and reads the material's
        // current state, so a change of blending or fog takes effect in the next build. It also
        // fixes the group's place in the draw order.
        if (g.seenAt != passes_) {
            g.seenAt = passes_;
            g.members = g.drawn = 0;
            g.depth = 0.0f;
            g.transparent = material->transparent();
            g.fogHides = fogHides(lighting, clearColor, *material);
            groupOrder_.push_back(s.group);
        }
        // Counted before culling, so the room layOut gives is enough even when every member comes
        // into view.
        ++g.members;
        if (moved) {
            // Placement is asked for only after a change; otherwise the slot's sphere, origin and
            // matrix pointer from an earlier build are used again.
            const MeshRenderer::WorldPlacement& place = r->placementAt(stamp);
            s.mesh = mesh;
            s.transformStamp = stamp;
            s.placed = place.stamp;
            s.sphere = place.sphere;
            s.origin = glm::vec3(place.model[3]);
            // Kept as a pointer and read in later builds while the stamp stands, so the placement
            // must stay at its address that long.
            s.model = &place.model;
        }
        // The depth that orders transparent batches counts every instance, drawn or not.
        if (g.transparent) g.depth = std::max(g.depth, glm::dot(s.origin - cameraPosition, camForward));
        const auto& [centre, radius] = s.sphere;
        // Measures to the nearest point of the sphere. With fogEnd 50 the limit is 50.5: a sphere
        // of radius 2 centred 53 away starts at 51 and is skipped, one centred 52 away starts at
        // 50 and is kept.
        const bool fogged = g.fogHides && glm::length(centre - cameraPosition) - radius >= fogGone;
        if (fogged || outside(planes, centre, radius)) {
            ++culled;
            continue;
        }
        const std::size_t at = g.drawn++;
        // The loop goes on after an overflow instead of stopping, because layOut needs the full
        // member count of every group.
        if (at >= g.room) {
            fits = false;
            continue;
        }
        // A matrix this renderer wrote where it stands, unmoved since, is there still; one that is
        // the same as what stands there changes nothing, in the GPU's copy neither.
        const std::size_t to = g.first + at;
        if (writers_[to] == slotIndex && s.written == s.placed) continue;
        writers_[to] = static_cast<std::uint32_t>(slotIndex);
        s.written = s.placed;
        const glm::mat4& model = *s.model;
        glm::mat4& slot = instances[to];
        if (std::memcmp(&slot, &model, sizeof slot) == 0) continue;
        slot = model;
        instancesChanged = true;
    }
    return fits;
}

// Must run before passes_ is raised again: seenAt == passes_ picks out the groups of the pass that
// has just failed to fit.
void DrawList::layOut() {
    ++layout_;
    std::size_t next = 0;
    for (Group& g : groups_) {
        g.first = next;
        // The spare room lets a group grow a little without a new layout. Groups of 40 and 8
        // members get 47 and 11 places, starting at 0 and 47, 58 in all; a group not seen gets
        // none.
        g.room = g.seenAt == passes_ ? g.members + g.members / 8 + 2 : 0;
        next += g.room;
    }
    // Matrices and writers are reset together: the old contents belong to other ranges, and
    // kNoSlot forces every drawn instance to be written anew.
    instances.assign(next, glm::mat4(0.0f));
    writers_.assign(next, kNoSlot);
}

std::size_t DrawList::slotOf(const MeshRenderer& r) {
    // The hint stored on the renderer replaces a map lookup. It counts only if it was made under
    // the present key, lies within slots_ and leads to a slot that names this very renderer.
    if (r.drawHint.list == hintKey_.value && r.drawHint.slot < slots_.size() && slots_[r.drawHint.slot].renderer == &r)
        return r.drawHint.slot;
    // Growing slots_ can move its elements, so callers take a reference to a slot only after this
    // method returns.
    Slot& s = slots_.emplace_back();
    s.renderer = &r;
    s.transform = &r.transform();
    r.drawHint = {hintKey_.value, slots_.size() - 1};
    return slots_.size() - 1;
}

std::size_t DrawList::groupOf(const std::shared_ptr<const Mesh>& mesh, const Material* material) {
    // groups_.size() is the index the new group will get, so it has to be read before the group is
    // appended; an existing pair ignores it.
    auto [it, fresh] = groupIndex_.try_emplace(GroupKey{mesh.get(), material}, groups_.size());
    if (fresh) {
        Group& g = groups_.emplace_back();
        // Sharing ownership keeps the mesh alive as long as its group, so no other mesh can appear
        // at the address used as key.
        g.mesh = mesh;
        g.material = material;
    }
    return it->second;
}

void DrawList::forgetUnusedGroups() {
    std::vector<Group> kept;
    groupIndex_.clear();
    for (Group& g : groups_) {
        if (g.seenAt != passes_) continue;
        // Indices close up: if group 1 of 0 to 3 is unused, group 2 becomes 1. Each kept group
        // takes its first and room along, so the matrices stay where they are.
        groupIndex_.emplace(GroupKey{g.mesh.get(), g.material}, kept.size());
        kept.push_back(std::move(g));
    }
    groups_ = std::move(kept);
    // Every renderer looks its group up again, and its sphere: a forgotten group's mesh may be
    // gone, and another made where it was.
    for (Slot& s : slots_) {
        s.mesh = nullptr;
        s.material = nullptr;
    }
}

// Trails, particles and text are appended in that order, each draw owning one unbroken range of
// dynamicVertices.
void DrawList::gatherEffects(const RenderRegistry& drawn, const Camera& camera, const Font* defaultFont) {
    glm::vec3 camUp = camera.transform().up();
    glm::vec3 camRight = camera.transform().right();
    // Notes where the draw's vertices begin. The returned reference points into dynamicDraws, so a
    // draw must be ended before the next is begun.
    auto beginDraw = [&](const Material* material) -> DynamicDraw& {
        dynamicDraws.push_back({material, nullptr, false, dynamicVertices.size(), 0});
        return dynamicDraws.back();
    };
    auto endDraw = [&](DynamicDraw& draw) {
        draw.vertexCount = dynamicVertices.size() - draw.firstVertex;
        // Drops a draw that produced no vertices; the reference passed in is dead after this.
        if (draw.vertexCount == 0) dynamicDraws.pop_back();
    };

    // Trails: a strip whose width lies across the path and the view direction.
    for (std::size_t t = 0; t < drawn.trails.size(); ++t) {
        TrailRenderer* trail = drawn.trails[t];
        if (!trail->isActiveAndEnabled()) continue;
        auto points = trail->ribbon();
        if (points.size() < 2) continue;
        // Age is measured from the last point's time, which treats the ribbon as running from
        // oldest to newest.
        double now = points.back().time;
        glm::vec4 color = trail->color * (trail->material ? trail->material->color() : glm::vec4(1.0f));
        DynamicDraw& draw = beginDraw(trail->material.get());
        auto edge = [&](std::size_t i, glm::vec3& left, glm::vec3& right) {
            // The direction at a point runs between its neighbours, and at the ends from the point
            // itself: of 5 points, point 0 uses 0 and 1, point 2 uses 1 and 3, point 4 uses 3 and
            // 4.
            std::size_t a = i == 0 ? 0 : i - 1;
            std::size_t b = std::min(i + 1, points.size() - 1);
            glm::vec3 along = points[b].position - points[a].position;
            glm::vec3 toEye = cameraPosition - points[i].position;
            glm::vec3 side = glm::cross(along, toEye);
            float len = glm::length(side);
            // The cross product vanishes when the path points at the eye or the neighbours
            // coincide; the camera's right then stands in, avoiding a division by zero.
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
            // v runs from 0 at the first point to 1 at the last: with 5 points, the quad at i = 2
            // covers 0.25 to 0.5.
            float v0 = static_cast<float>(i - 1) / static_cast<float>(points.size() - 1);
            float v1 = static_cast<float>(i) / static_cast<float>(points.size() - 1);
            pushQuad(dynamicVertices, {l0, {0, v0}, color}, {r0, {1, v0}, color},
                     {r1, {1, v1}, color}, {l1, {0, v1}, color});
            // The next quad starts from the same two corners, so the strip has no gaps at bends.
            l0 = l1;
            r0 = r1;
        }
        endDraw(draw);
    }

    // Particles: billboards facing the camera.
    for (std::size_t s = 0; s < drawn.particles.size(); ++s) {
        ParticleSystem* system = drawn.particles[s];
        if (!system->isActiveAndEnabled() || system->particles().empty()) continue;
        glm::vec4 tint = system->material ? system->material->color() : glm::vec4(1.0f);
        DynamicDraw& draw = beginDraw(system->material.get());
        for (const auto& p : system->particles()) {
            float half = system->sizeOf(p) * 0.5f;
            // Half extents along the camera's axes, so the four sums below give a square of the
            // particle's size centred on its position.
            glm::vec3 r = camRight * half, u = camUp * half;
            glm::vec4 c = system->colorOf(p) * tint;
            pushQuad(dynamicVertices, {p.position - r - u, {0, 0}, c}, {p.position + r - u, {1, 0}, c},
                     {p.position + r + u, {1, 1}, c}, {p.position - r + u, {0, 1}, c});
        }
        endDraw(draw);
    }

    // 3D text: the font's glyph quads, laid out in pixels at the bake size, scaled into the
    // object's plane (x right, y up).
    for (std::size_t t = 0; t < drawn.texts.size(); ++t) {
        Text3D* label = drawn.texts[t];
        const Font* font = label->font ? label->font.get() : defaultFont;
        if (!label->isActiveAndEnabled() || !font || label->text().empty()) continue;
        float px = Font::kBakeSize;
        auto quads = font->layout(label->text(), px, {0.0f, 0.0f});
        if (quads.empty()) continue;
        float width = font->measure(label->text(), px);
        // Moves the text against its anchor: at a width of 200 pixels, centred text starts at -100
        // and right-aligned text at -200.
        float shift = label->align == Text3D::Align::Left ? 0.0f
                      : label->align == Text3D::Align::Center ? -width * 0.5f
                                                              : -width;
        // Vertically centred on the first line's ascent and descent.
        float middle = -(font->ascent(px) + font->descent(px)) * 0.5f;
        // Turns bake pixels into local units: kBakeSize pixels become characterSize units, before
        // the object's own scale in `model`.
        float scale = label->characterSize / px;
        glm::mat4 model = label->transform().localToWorld();
        auto place = [&](glm::vec2 pixel) {
            // Pixel y grows downwards and local y upwards, hence the minus. With ascent 40 and
            // descent -10, middle is -15, and rows -40 and 10 land at 25 and -25 times scale.
            glm::vec3 local((pixel.x + shift) * scale, -(pixel.y - middle) * scale, 0.0f);
            return glm::vec3(model * glm::vec4(local, 1.0f));
        };
        // Text has no material; the font's atlas and the distance-field flag set below tell the
        // draw what to sample instead.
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
