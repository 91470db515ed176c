// obstacle: groups of obstacle cubes, one of which DestroyObstacles clears at random.
#pragma once

#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class obstacle : public eng::Component {
public:
    struct Objs {
        std::vector<eng::Ref<eng::SceneObject>> cubes;
    };
    std::vector<Objs> obstacles;

    static void declareFields(eng::FieldTable<obstacle>& f);

    void DestroyObstacles();
};

}  // namespace game

namespace eng {

// A group in content: {"cubes": ["Path/To/Cube", ...]}.
template <>
struct FieldCodec<game::obstacle::Objs> {
    static constexpr const char* kind = "object with a list \"cubes\" of object references";
    static void read(const nlohmann::json& value, game::obstacle::Objs& out, LoadContext& context);
};

}  // namespace eng
