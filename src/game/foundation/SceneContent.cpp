/*
 * Looks up what a component needs in its scene or among the assets, and turns a miss into a
 * content error. Both lookups fail through the same throwing function, which works out the scene
 * file and component type from the component that asked.
 */
#include "game/foundation/SceneContent.h"

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

std::string sceneFile(const eng::Component& wanting) {
    const std::string name = wanting.scene().name();
    const auto* assets = wanting.engine().find<eng::Assets>();
    // Without the assets system there is no content root to resolve against, so the error carries
    // a plain relative path.
    if (!assets) return "scenes/" + name + ".json";
    return assets->displayPath(assets->contentRoot() / "scenes" / (name + ".json"));
}

std::string typeName(const eng::Component& wanting) {
    // typeid on the reference yields the component's most derived type, provided it is
    // polymorphic; an unregistered type gives an empty name.
    if (const auto* registry = wanting.engine().find<eng::ComponentRegistry>())
        if (const eng::ComponentType* type = registry->find(typeid(wanting))) return type->name;
    return {};
}

}  // namespace

void throwSceneContentError(const eng::Component& wanting, std::string_view object, std::string_view field,
                            std::string_view message) {
    throw eng::ContentError(sceneFile(wanting), std::string(object), std::string(field), typeName(wanting),
                            std::string(message));
}

eng::SceneObject& requireObject(const eng::Component& wanting, std::string_view name, std::string_view field) {
    if (eng::SceneObject* found = wanting.scene().find(name)) return *found;
    throwSceneContentError(wanting, name, field, "no active object of that name in the scene");
}

std::shared_ptr<eng::ObjectTemplate> requireTemplate(const eng::Component& wanting, const std::string& path,
                                                     std::string_view field) {
    auto* assets = wanting.engine().find<eng::Assets>();
    // A missing assets system ends in the same error as a missing template, so the pointer
    // returned is never null.
    auto found = assets ? assets->find<eng::ObjectTemplate>(path) : nullptr;
    if (!found) throwSceneContentError(wanting, path, field, "no template at that resource path");
    return found;
}

}  // namespace game
