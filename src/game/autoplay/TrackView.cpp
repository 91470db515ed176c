// TrackView: placing things on the path, and the periodic rebuild from tags.
#include "game/autoplay/TrackView.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/path/SplinePath.h"

namespace game {

namespace {

constexpr int kRebuildFrames = 15;  // a quarter of a second: nothing appears closer than that
constexpr float kReplaceDistance = 0.1f;  // half a cube
constexpr float kNoticeDistance = 15.0f;  // well beyond what the planner looks at

struct Tagged {
    std::string_view tag;
    TrackThing kind;
};
constexpr Tagged kTags[] = {{"CollectableCube", TrackThing::Cube}, {"Gem", TrackThing::Gem},
                            {"SuperCollectableCube", TrackThing::SuperCube}, {"Barrier", TrackThing::Wall},
                            {"Space", TrackThing::Hole}, {"Bridge", TrackThing::Bridge}};

glm::vec3 rightOf(const glm::vec3& tangent) {
    glm::vec3 r(tangent.z, 0.0f, -tangent.x);
    float len = glm::length(r);
    return len > 1e-6f ? r / len : glm::vec3(1, 0, 0);
}

bool isPiece(TrackThing kind) { return kind == TrackThing::Wall || kind == TrackThing::Hole || kind == TrackThing::Bridge; }

}  // namespace

void TrackView::clear() {
    entries_.clear();
    placed_.clear();
    framesToRebuild_ = 0;
}

void TrackView::refresh(const eng::Scene& scene, const eng::SplinePath& path, const glm::vec3& centre) {
    if (--framesToRebuild_ > 0) return;
    framesToRebuild_ = kRebuildFrames;
    rebuild(scene, path, centre);
}

void TrackView::place(Entry& entry, const eng::SplinePath& path) {
    const eng::Transform& t = entry.object->transform();
    entry.stamp = t.changeStamp();
    SeenThing& seen = entry.seen;
    const glm::vec3 p = t.position();
    // Turning or bobbing in place (a gem) keeps its place along the path; a real move finds it anew.
    if (!entry.placed || glm::distance(p, entry.placedFrom) > kReplaceDistance) {
        seen.along = path.closestDistance(p);
        entry.placedFrom = p;
        entry.placed = true;
    }
    seen.position = p;
    seen.side = glm::dot(p - path.pointAt(seen.along), rightOf(path.tangentAt(seen.along)));
    const glm::vec3 scale = t.lossyScale();
    seen.half = isPiece(seen.kind) ? scale.x * 0.5f : 0.1f;
    seen.depth = isPiece(seen.kind) ? scale.z * 0.5f : 0.1f;
}

void TrackView::rebuild(const eng::Scene& scene, const eng::SplinePath& path, const glm::vec3& centre) {
    entries_.clear();
    std::erase_if(placed_, [](const auto& item) { return !item.second.object; });
    for (const Tagged& tagged : kTags) {
        for (eng::SceneObject* o : scene.findAllWithTag(tagged.tag)) {
            auto found = placed_.find(o);
            // Far things wait until they come near: placing the whole level at once is a long frame.
            bool isNew = found == placed_.end() || !found->second.object || found->second.seen.kind != tagged.kind;
            if (isNew && glm::distance(o->transform().position(), centre) > kNoticeDistance) continue;
            Entry& known = placed_[o];
            // A new object, or a new one where a destroyed one lived.
            if (isNew) {
                known = Entry{eng::Ref<eng::SceneObject>(o), 0, false, glm::vec3(0.0f), SeenThing{tagged.kind}};
                place(known, path);
            } else if (known.stamp != o->transform().changeStamp()) {
                place(known, path);
            }
            entries_.push_back(&known);
        }
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry* a, const Entry* b) { return a->seen.along < b->seen.along; });
}

void TrackView::collect(const eng::SplinePath& path, float from, float to, const glm::vec3& centre, float reach,
                        std::vector<SeenThing>& out) {
    // Things that moved since the rebuild are placed anew but keep their slot until the next one.
    constexpr float kDrift = 1.0f;
    auto first = std::lower_bound(entries_.begin(), entries_.end(), from - kDrift,
                                  [](const Entry* e, float along) { return e->seen.along < along; });
    for (auto it = first; it != entries_.end() && (*it)->seen.along <= to + kDrift; ++it) {
        Entry& entry = **it;
        eng::SceneObject* o = entry.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        if (entry.stamp != o->transform().changeStamp()) place(entry, path);
        const SeenThing& seen = entry.seen;
        if (glm::distance(seen.position, centre) > reach) continue;
        if (seen.along < from || seen.along > to) continue;
        out.push_back(seen);
    }
}

}  // namespace game
