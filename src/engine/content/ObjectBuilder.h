// ObjectBuilder: turns the object entries of one content file into scene objects.
//
// Objects are made in file order, depth first, components in their listed order; no creation
// set-up runs. Every problem is recorded in the LoadContext and the build goes on, so one pass
// reports them all. References wait in the context until resolve() is called on the whole tree.
// Used by ContentLoader (scenes) and FileTemplate (templates). Depends on: core, LoadContext.
#pragma once

#include "engine/content/JsonFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/LoadContext.h"

namespace eng {

class Scene;
class SceneObject;
class Component;
struct ComponentType;

// A scene (with every template it instantiates) holds at most this many objects once loaded;
// a template that instantiates templates can otherwise fan out to millions.
inline constexpr std::size_t kMaxSceneObjects = 20000;

class ObjectBuilder {
public:
    ObjectBuilder(Scene& scene, LoadContext& context) : scene_(scene), context_(context) {}

    // One entry and its children; nullptr when the entry is too broken to make an object.
    // `index` is its place in the parent's list, to name an entry that has no name.
    SceneObject* build(const nlohmann::json& entry, SceneObject* parent, const std::string& parentPath,
                       std::size_t index);

    // Resolves every waiting reference with `lookup` (path -> object, or nullptr).
    static void resolve(LoadContext& context, const std::function<SceneObject*(std::string_view)>& lookup);

    // Field values onto a component; with `checkRequired`, required fields the file omits are errors.
    static void fillFields(LoadContext& context, const ComponentType& type, Component& component,
                           const nlohmann::json& fields, const std::string& objectPath, bool checkRequired);

private:
    SceneObject* buildInstance(const nlohmann::json& entry, SceneObject* parent, const std::string& path);
    void buildComponent(const nlohmann::json& entry, SceneObject& object, const std::string& path);
    void applyOverrides(const nlohmann::json& overrides, SceneObject& root, const std::string& path,
                        const std::string& templatePath);
    // Name, tag, activity and placement keys shared by plain objects and template instances.
    void readCommonKeys(const nlohmann::json& entry, SceneObject& object, const std::string& path);
    void error(const std::string& object, const std::string& field, const std::string& message);
    // Throws a ContentError (ending the build) once the scene is full.
    void checkRoom(const std::string& path) const;

    Scene& scene_;
    LoadContext& context_;
};

}  // namespace eng
