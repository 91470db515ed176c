// SceneContent: what a scene's controller finds by name when it is created, or a content error.
//
// The scenes between levels hold their buttons, labels and templates by name and resource path
// rather than by editor fields. Whatever is missing stops the load with the scene file, the object
// (or resource) and the field that wanted it named, like any other content error (exit code 3),
// instead of a crash or a silently dead button later on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace eng {
class ObjectTemplate;
}

namespace game {

[[noreturn]] void throwSceneContentError(const eng::Component& wanting, std::string_view object, std::string_view field,
                                         std::string_view message);

// The active object of that name in the component's scene.
eng::SceneObject& requireObject(const eng::Component& wanting, std::string_view name, std::string_view field);

// The first T on the object.
template <class T>
T& requireOn(const eng::Component& wanting, eng::SceneObject& object, std::string_view field, std::string_view kind) {
    if (T* found = object.getComponent<T>()) return *found;
    throwSceneContentError(wanting, object.name(), field, "needs a " + std::string(kind));
}

// The template at a resource path ("Prefabs/CoinsGift").
std::shared_ptr<eng::ObjectTemplate> requireTemplate(const eng::Component& wanting, const std::string& path,
                                                     std::string_view field);

}  // namespace game
