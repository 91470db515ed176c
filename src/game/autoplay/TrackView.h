// TrackView: what lies along the level's path as the autoplayer sees it (loose cubes, gems, super
// cubes, wall pieces, holes and bridges), each placed by its distance along the path and its
// sideways offset from it.
//
// Finding a thing's place on the whole path is dear, and most things never move: each is placed
// once and again only when its transform changes. The list is rebuilt from the scene's tags every
// few frames, for things that come and go; in between only the stretch near the column is read.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Scene;
class SplinePath;
}  // namespace eng

namespace game {

// Obstacle: an upper-road cube, which ends the run if the character meets it.
enum class TrackThing { Cube, Gem, SuperCube, Wall, Hole, Bridge, Obstacle };

// Something on the track, in path terms.
struct SeenThing {
    TrackThing kind = TrackThing::Cube;
    float along = 0;  // distance along the path of its centre
    float depth = 0;  // half its extent along the path
    float side = 0;   // sideways offset of its centre
    float half = 0;   // half its sideways extent
    glm::vec3 position{0.0f};
};

class TrackView {
public:
    // Reads the scene's tagged objects again when due (the first call, then every few frames),
    // taking in those within a good distance of `centre`.
    void refresh(const eng::Scene& scene, const eng::SplinePath& path, const glm::vec3& centre);
    // The things placed within [from, to] along the path and within `reach` of `centre`.
    void collect(const eng::SplinePath& path, float from, float to, const glm::vec3& centre, float reach,
                 std::vector<SeenThing>& out);
    void clear();

private:
    struct Entry {
        eng::Ref<eng::SceneObject> object;
        std::uint64_t stamp = 0;  // its transform's, when placed
        bool placed = false;
        glm::vec3 placedFrom{0.0f};  // where it was when its distance along the path was found
        SeenThing seen;
    };
    void rebuild(const eng::Scene& scene, const eng::SplinePath& path, const glm::vec3& centre);
    static void place(Entry& entry, const eng::SplinePath& path);

    std::unordered_map<const eng::SceneObject*, Entry> placed_;  // kept across rebuilds
    std::vector<Entry*> entries_;  // into placed_, by distance along the path as of the last rebuild
    int framesToRebuild_ = 0;
};

}  // namespace game
