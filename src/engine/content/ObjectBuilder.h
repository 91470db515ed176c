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
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/LoadContext.h"

namespace eng {

class Scene;
class SceneObject;
class Component;
class ComponentRegistry;
struct ComponentType;

// A scene (with every template it instantiates) holds at most this many objects once loaded;
// a template that instantiates templates can otherwise fan out to millions.
inline constexpr std::size_t kMaxSceneObjects = 20000;

struct FieldInfo;

// An object entry with its component types and fields looked up once, for a template that is
// built again and again (a stack cube at every pickup): built from this, it searches no names.
struct PreparedObject {
    const nlohmann::json* entry = nullptr;  // for its common keys
    std::string name;
    std::string path;
    struct Part {
        const ComponentType* type = nullptr;
        std::optional<bool> enabled;
        std::vector<std::pair<const FieldInfo*, const nlohmann::json*>> fields;  // in the file's order
    };
    std::vector<Part> components;
    std::vector<PreparedObject> children;
    std::optional<bool> active;
};

class ObjectBuilder {
public:
    ObjectBuilder(Scene& scene, LoadContext& context) : scene_(scene), context_(context) {}

    // One entry and its children; nullptr when the entry is too broken to make an object.
    // `index` is its place in the parent's list, to name an entry that has no name.
    SceneObject* build(const nlohmann::json& entry, SceneObject* parent, const std::string& parentPath,
                       std::size_t index);

    // The entry prepared for buildPrepared; nullopt for one that instantiates a template or has
    // any problem, which must be built from the entry itself to be reported.
    static std::optional<PreparedObject> prepare(const nlohmann::json& entry, const ComponentRegistry& registry,
                                                 const std::string& parentPath);
    // Builds what build() would build from the entry `prepared` came from, in the same order.
    SceneObject* buildPrepared(const PreparedObject& prepared, SceneObject* parent);

    // Resolves every waiting reference with `lookup` (path -> object, or nullptr).
    static void resolve(LoadContext& context, const std::function<SceneObject*(std::string_view)>& lookup);

    // Field values onto a component; with `checkRequired`, required fields the file omits are errors.
    static void fillFields(LoadContext& context, const ComponentType& type, Component& component,
                           const nlohmann::json& fields, const std::string& objectPath, bool checkRequired);

private:
    // One field's value onto a component; a problem is an error of the place set in `context`.
    static void readField(LoadContext& context, const FieldInfo& info, const nlohmann::json& value,
                          Component& component);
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
