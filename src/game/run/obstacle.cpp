// obstacle: a random group of obstacle cubes goes.
#include "game/run/obstacle.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

void FieldCodec<game::obstacle::Objs>::read(const nlohmann::json& value, game::obstacle::Objs& out,
                                            LoadContext& context) {
    if (!value.is_object()) throwExpected(kind, value);
    // Runs before the lookup below, so a misspelled key is named in the error instead of being
    // reported as a missing "cubes".
    for (const auto& item : value.items())
        if (item.key() != "cubes") throw FieldError("unknown field \"" + item.key() + "\" of a group");
    auto cubes = value.find("cubes");
    if (cubes == value.end()) throw FieldError("a group needs \"cubes\"");
    try {
        FieldCodec<std::vector<Ref<SceneObject>>>::read(*cubes, out.cubes, context);
    } catch (const FieldError& e) {
        // Rethrown with the field's name in front, so the message tells where in the group the bad
        // reference sits.
        throw FieldError(std::string("cubes: ") + e.what());
    }
}

}  // namespace eng

namespace game {

void obstacle::declareFields(eng::FieldTable<obstacle>& f) { f.add("obstacles", &obstacle::obstacles); }

void obstacle::DestroyObstacles() {
    // With no groups there is no index to draw.
    if (obstacles.empty()) return;
    const auto pick = static_cast<std::size_t>(engine().random().range(0, static_cast<int>(obstacles.size())));
    // Only the cubes go: the group stays in the list, so a later call may draw it again.
    for (const auto& cube : obstacles[pick].cubes)
        if (cube) scene().destroy(cube.get());
}

}  // namespace game
