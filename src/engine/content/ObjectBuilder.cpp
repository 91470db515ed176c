// ObjectBuilder: object entries, template instances and their overrides.
#include "engine/content/ObjectBuilder.h"

#include <algorithm>


#include "engine/content/ComponentRegistry.h"
#include "engine/content/FileTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng {

using nlohmann::json;

namespace {

// Builds scene objects from JSON entries, depth first, collecting most problems in the LoadContext
// so that one pass can report many. An entry with a "template" key becomes an instance: the
// template builds its own tree, then the entry's name, common keys and overrides are laid over it.
// Other entries are created directly, with components before children. A plain entry can also be
// prepared once, with its types and fields looked up, and built repeatedly from that. References
// wait in the context until resolve is called on the finished tree. A full scene is the exception
// to collecting: it throws and ends the build.
std::string childPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// Both build and prepare use this list. A key added to the format has to be added here, or build
// reports it and prepare gives up on the entry.
bool isObjectKey(const std::string& key) {
    return key == "name" || key == "tag" || key == "active" || key == "position" || key == "rotation" ||
           key == "scale" || key == "components" || key == "children";
}

// "components" and "children" are absent on purpose: an instance gets these from its template, and
// changes to components go through "overrides".
bool isInstanceKey(const std::string& key) {
    return key == "template" || key == "name" || key == "tag" || key == "active" || key == "position" ||
           key == "rotation" || key == "scale" || key == "overrides";
}

std::string fieldList(const ComponentType& type) {
    if (type.fields.empty()) return "it has none";
    std::string list = "it has ";
    for (std::size_t i = 0; i < type.fields.size(); ++i) list += (i ? ", " : "") + type.fields[i].name;
    return list;
}

}  // namespace

void ObjectBuilder::error(const std::string& object, const std::string& field, const std::string& message) {
    context_.addError(ContentError(context_.file(), object, field, {}, message));
}

// Called before each createObject here, so the limit itself can be reached but not passed: with
// kMaxSceneObjects objects present, the next one throws. It throws instead of recording an error,
// since going on would repeat the failure for every remaining entry.
void ObjectBuilder::checkRoom(const std::string& path) const {
    if (scene_.objects().size() < kMaxSceneObjects) return;
    throw ContentError(context_.file(), path, {}, {},
                       "the scene would hold more than " + std::to_string(kMaxSceneObjects) +
                           " objects (templates instantiated within templates?)");
}

// Returns null, with the reason recorded, when the entry can't become an object. Smaller faults
// such as an unknown key are recorded too, but the object is still made, so a non-null result
// doesn't mean the entry was free of errors.
SceneObject* ObjectBuilder::build(const json& entry, SceneObject* parent, const std::string& parentPath,
                                  std::size_t index) {
    if (!entry.is_object()) {
        error(parentPath, {}, "entry " + std::to_string(index) + ": " + expectedGot("object entry", entry));
        return nullptr;
    }
    // Tested before the name, because an instance may leave out its name and keep the one from the
    // template.
    if (entry.contains("template")) return buildInstance(entry, parent, parentPath);

    auto nameIt = entry.find("name");
    if (nameIt == entry.end() || !nameIt->is_string()) {
        // Without a name the entry is identified by its position, counted from 0: the third child
        // of "Body" is reported at "Body/#2".
        std::string label = "#";
        label += std::to_string(index);
        std::string where = childPath(parentPath, label);
        if (nameIt == entry.end())
            error(where, {}, "has no \"name\"");
        else
            error(where, "name", expectedGot("string", *nameIt));
        return nullptr;
    }
    const std::string& name = nameIt->get_ref<const std::string&>();
    std::string path = childPath(parentPath, name);

    for (const auto& item : entry.items())
        if (!isObjectKey(item.key())) error(path, {}, "unknown key \"" + item.key() + "\"");

    checkRoom(path);
    SceneObject* object = scene_.createObject(name, parent);
    readCommonKeys(entry, *object, path);

    // Components before children, so creation order is depth first in file order.
    if (auto it = entry.find("components"); it != entry.end()) {
        if (!it->is_array())
            error(path, "components", expectedGot("list", *it));
        else
            for (const auto& c : *it) buildComponent(c, *object, path);
    }
    if (auto it = entry.find("children"); it != entry.end()) {
        if (!it->is_array())
            error(path, "children", expectedGot("list", *it));
        else
            for (std::size_t i = 0; i < it->size(); ++i) build((*it)[i], object, path, i);
    }
    if (auto it = entry.find("active"); it != entry.end() && it->is_boolean()) object->setActive(it->get<bool>());
    return object;
}

// Reads the keys that plain entries, prepared entries and instances share. A key that is absent or
// fails to read leaves the object's value alone, which is how an instance keeps its template's tag
// and transform where it doesn't set its own.
void ObjectBuilder::readCommonKeys(const json& entry, SceneObject& object, const std::string& path) {
    auto readInto = [&](const char* key, auto& out) -> bool {
        auto it = entry.find(key);
        if (it == entry.end()) return false;
        try {
            // The type of the output variable picks the codec, so changing a variable's type below
            // also changes what JSON is accepted for that key.
            FieldCodec<std::decay_t<decltype(out)>>::read(*it, out, context_);
            return true;
        } catch (const FieldError& e) {
            error(path, key, e.what());
            return false;
        }
    };
    std::string tag;
    if (readInto("tag", tag)) object.setTag(tag);
    bool active = true;
    readInto("active", active);  // applied by the caller once the children exist
    glm::vec3 v(0.0f);
    if (readInto("position", v)) object.transform().setLocalPosition(v);
    // The file gives three Euler angles, while the transform stores a quaternion.
    if (readInto("rotation", v)) object.transform().setLocalRotation(quatFromEuler(v));
    if (readInto("scale", v)) object.transform().setLocalScale(v);
}

// Without a usable type nothing is attached, since there is nothing to create. Faults in the other
// keys are recorded and the component stays, so its fields are still checked.
void ObjectBuilder::buildComponent(const json& entry, SceneObject& object, const std::string& path) {
    if (!entry.is_object()) {
        error(path, "components", expectedGot("component entry", entry));
        return;
    }
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string()) {
        error(path, "components", typeIt == entry.end() ? "a component has no \"type\""
                                                        : "component type: " + expectedGot("string", *typeIt));
        return;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const ComponentType* type = context_.registry().find(typeName);
    if (!type) {
        error(path, {}, "unknown component type \"" + typeName + "\"");
        return;
    }
    for (const auto& item : entry.items())
        if (item.key() != "type" && item.key() != "fields" && item.key() != "enabled")
            context_.addError(ContentError(context_.file(), path, {}, typeName, "unknown key \"" + item.key() + "\""));

    Component* component = object.attach(type->create());
    if (auto it = entry.find("enabled"); it != entry.end()) {
        if (it->is_boolean())
            component->setEnabled(it->get<bool>());
        else
            context_.addError(ContentError(context_.file(), path, "enabled", typeName, expectedGot("boolean", *it)));
    }
    // An entry without "fields" is handled as an empty object, so fillFields still reports the
    // required fields it lacks.
    static const json kNoFields = json::object();
    auto fieldsIt = entry.find("fields");
    fillFields(context_, *type, *component, fieldsIt == entry.end() ? kNoFields : *fieldsIt, path, true);
}

// Sets the context's place before each read, so that errors and queued references carry the right
// object, component and field. checkRequired is true for a new component and false for overrides,
// where a field left out simply keeps the value the template gave it.
void ObjectBuilder::fillFields(LoadContext& context, const ComponentType& type, Component& component,
                               const json& fields, const std::string& objectPath, bool checkRequired) {
    auto& place = context.place();
    place = {objectPath, {}, type.name};
    if (!fields.is_object()) {
        context.addError("fields: " + expectedGot("object", fields));
        place = {};
        return;
    }
    for (const auto& item : fields.items()) {
        place.field = item.key();
        const FieldInfo* info = type.field(item.key());
        if (!info) {
            context.addError("no such field (" + fieldList(type) + ")");
            continue;
        }
        readField(context, *info, item.value(), component);
    }
    if (checkRequired)
        for (const auto& f : type.fields) {
            if (!f.required) continue;
            auto it = fields.find(f.name);
            // An explicit null counts as missing, just like an absent key. The test in prepare has
            // to agree with this one.
            if (it != fields.end() && !it->is_null()) continue;
            place.field = f.name;
            context.addError(std::string("required ") + f.kind + " is missing");
        }
    // Clears the place, so that a later error isn't pinned on this component's last field.
    place = {};
}

// Turns a reader's standard exceptions into recorded errors, so one bad value doesn't keep the
// remaining fields from being read.
void ObjectBuilder::readField(LoadContext& context, const FieldInfo& info, const json& value, Component& component) {
    try {
        info.read(value, component, context);
    } catch (const FieldError& e) {
        context.addError(e.what());
    } catch (const ContentError& e) {
        // A bad asset file: its own file and object say more than this field would. A bad
        // or missing path has no file of its own, so the field that names it is the place.
        if (e.file().empty())
            context.addError(e.message());
        else
            context.addError(e);
    } catch (const std::exception& e) {
        // Handlers are tried in order, so this general one has to stay last or it would hide the
        // special cases above.
        context.addError(e.what());
    }
}

// All or nothing: a nested template, or a fault in the structure anywhere below, gives nullopt,
// and the caller goes on using build, which reports faults. No field value is read here, so a
// prepared build can still record errors. The result points into the JSON and the registry's
// types, so both must stay in place and unchanged while it is in use.
std::optional<PreparedObject> ObjectBuilder::prepare(const json& entry, const ComponentRegistry& registry,
                                                     const std::string& parentPath) {
    if (!entry.is_object() || entry.contains("template")) return std::nullopt;
    for (const auto& item : entry.items())
        if (!isObjectKey(item.key())) return std::nullopt;
    auto nameIt = entry.find("name");
    if (nameIt == entry.end() || !nameIt->is_string()) return std::nullopt;
    PreparedObject prepared;
    // Kept because buildPrepared reads the tag, position, rotation and scale from the entry again
    // on every build.
    prepared.entry = &entry;
    prepared.name = nameIt->get<std::string>();
    prepared.path = childPath(parentPath, prepared.name);
    if (auto it = entry.find("components"); it != entry.end()) {
        if (!it->is_array()) return std::nullopt;
        for (const auto& c : *it) {
            // For something that isn't an object this yields end(), so the next test rejects it
            // together with a missing type.
            auto typeIt = c.is_object() ? c.find("type") : c.end();
            if (typeIt == c.end() || !typeIt->is_string()) return std::nullopt;
            PreparedObject::Part part;
            part.type = registry.find(typeIt->get_ref<const std::string&>());
            if (!part.type) return std::nullopt;
            for (const auto& item : c.items()) {
                // An "enabled" that isn't a boolean falls through to the second test, which
                // rejects it because the key is neither "type" nor "fields".
                if (item.key() == "enabled" && item.value().is_boolean()) part.enabled = item.value().get<bool>();
                else if (item.key() != "type" && item.key() != "fields") return std::nullopt;
            }
            if (auto fields = c.find("fields"); fields != c.end()) {
                if (!fields->is_object()) return std::nullopt;
                for (const auto& item : fields->items()) {
                    const FieldInfo* info = part.type->field(item.key());
                    if (!info) return std::nullopt;
                    part.fields.emplace_back(info, &item.value());
                }
            }
            // A required field the entry leaves out is reported by build() alone.
            for (const auto& f : part.type->fields) {
                if (!f.required) continue;
                auto given = std::find_if(part.fields.begin(), part.fields.end(), [&f](const auto& field) {
                    // Compares addresses, not names, so it relies on field() returning pointers to
                    // the elements of the type's own fields list.
                    return field.first == &f && !field.second->is_null();
                });
                if (given == part.fields.end()) return std::nullopt;
            }
            prepared.components.push_back(std::move(part));
        }
    }
    if (auto it = entry.find("children"); it != entry.end()) {
        if (!it->is_array()) return std::nullopt;
        for (const auto& c : *it) {
            // One child that can't be prepared makes the whole tree unprepared, as there is no
            // mixed form.
            std::optional<PreparedObject> child = prepare(c, registry, prepared.path);
            if (!child) return std::nullopt;
            prepared.children.push_back(std::move(*child));
        }
    }
    if (auto it = entry.find("active"); it != entry.end() && it->is_boolean()) prepared.active = it->get<bool>();
    return prepared;
}

// Keeps the order of build: common keys, components, children, then active. A change to the order
// in one must be made in the other, or the first build of a template would differ from later ones.
// Key and required-field checks are left out because prepare has already made them.
SceneObject* ObjectBuilder::buildPrepared(const PreparedObject& prepared, SceneObject* parent) {
    checkRoom(prepared.path);
    SceneObject* object = scene_.createObject(prepared.name, parent);
    readCommonKeys(*prepared.entry, *object, prepared.path);
    auto& place = context_.place();
    for (const PreparedObject::Part& part : prepared.components) {
        Component* component = object->attach(part.type->create());
        if (part.enabled) component->setEnabled(*part.enabled);
        // fillFields is bypassed here, so the place it would set has to be set by hand for errors
        // and queued references.
        place = {prepared.path, {}, part.type->name};
        for (const auto& [info, value] : part.fields) {
            place.field = info->name;
            readField(context_, *info, *value, *component);
        }
        place = {};
    }
    for (const PreparedObject& child : prepared.children) buildPrepared(child, object);
    if (prepared.active) object->setActive(*prepared.active);
    return object;
}

// Builds the named template under parent, then applies what this entry changes, from the name
// through to active. Null means no instance was made and the reason is already in the context.
SceneObject* ObjectBuilder::buildInstance(const json& entry, SceneObject* parent, const std::string& parentPath) {
    const json& source = entry["template"];
    std::string label = parentPath;
    if (auto it = entry.find("name"); it != entry.end() && it->is_string())
        label = childPath(parentPath, it->get<std::string>());
    if (!source.is_string()) {
        error(label, "template", expectedGot("resource path", source));
        return nullptr;
    }
    const std::string& templatePath = source.get_ref<const std::string&>();
    // Without a name, the last part of the template path serves as the label: "props/crate.json"
    // under "Room" is reported as "Room/crate.json". If there is no slash, rfind gives npos, and
    // adding 1 wraps it to 0, which keeps the whole path.
    if (label == parentPath) label = childPath(parentPath, templatePath.substr(templatePath.rfind('/') + 1));
    for (const auto& item : entry.items())
        if (!isInstanceKey(item.key())) error(label, {}, "unknown key \"" + item.key() + "\"");

    std::shared_ptr<ObjectTemplate> found;
    try {
        found = context_.assets().find<ObjectTemplate>(templatePath);
    } catch (const ContentError& e) {
        if (e.file().empty())
            error(label, "template", e.message());
        else
            context_.addError(e);
        return nullptr;
    }
    if (!found) {
        error(label, "template", "no template \"" + templatePath + "\"");
        return nullptr;
    }
    // A FileTemplate can add all its errors to this context, while other templates offer only the
    // build that throws. Either way this happens before the renaming below, and a FileTemplate has
    // by then resolved its own references from its own root.
    auto* fileTemplate = dynamic_cast<const FileTemplate*>(found.get());
    SceneObject* root = fileTemplate ? fileTemplate->build(scene_, parent, context_.errors())
                                     : found->build(scene_, parent);
    if (!root) return nullptr;

    std::string path = parentPath;
    if (auto it = entry.find("name"); it != entry.end()) {
        if (it->is_string())
            root->setName(it->get<std::string>());
        else
            error(label, "name", expectedGot("string", *it));
    }
    // Taken after the renaming, so it holds the instance's name if it gave one and otherwise the
    // template's.
    path = childPath(parentPath, root->name());
    readCommonKeys(entry, *root, path);
    if (auto it = entry.find("overrides"); it != entry.end()) applyOverrides(*it, *root, path, templatePath);
    // Applied after the overrides, so if an override of the root also sets "active", the value on
    // the instance entry wins.
    if (auto it = entry.find("active"); it != entry.end() && it->is_boolean()) root->setActive(it->get<bool>());
    return root;
}

// Each key is a path from the instance's root, with "" for the root itself, and each value maps
// component types to fields. A bad part is reported and skipped, and the others still apply.
// References in overridden fields are queued in this builder's context, so they are resolved
// against the surrounding file's tree, not the template's.
void ObjectBuilder::applyOverrides(const json& overrides, SceneObject& root, const std::string& path,
                                   const std::string& templatePath) {
    if (!overrides.is_object()) {
        error(path, "overrides", expectedGot("object", overrides));
        return;
    }
    for (const auto& [subPath, changes] : overrides.items()) {
        SceneObject* target = &root;
        if (!subPath.empty()) {
            Transform* t = root.transform().find(subPath);
            if (!t) {
                error(path, "overrides", "\"" + subPath + "\" names no object in template \"" + templatePath + "\"");
                continue;
            }
            target = &t->object();
        }
        // For errors only: "Bulb" overridden in the instance "Room/Lamp" is reported at
        // "Room/Lamp/Bulb".
        std::string targetPath = subPath.empty() ? path : path + "/" + subPath;
        if (!changes.is_object()) {
            error(targetPath, "overrides", expectedGot("object", changes));
            continue;
        }
        for (const auto& [key, value] : changes.items()) {
            // Handled before the registry lookup, so a component type registered under the name
            // "active" could not be overridden.
            if (key == "active") {
                if (value.is_boolean())
                    target->setActive(value.get<bool>());
                else
                    error(targetPath, "active", expectedGot("boolean", value));
                continue;
            }
            const ComponentType* type = context_.registry().find(key);
            if (!type) {
                error(targetPath, "overrides", "unknown component type \"" + key + "\"");
                continue;
            }
            Component* component = nullptr;
            for (const auto& c : target->components()) {
                Component& candidate = *c;
                // typeid on a reference gives the object's actual class, so only an exact match
                // counts, not a class derived from the registered one. If the object has several
                // components of the type, the first is changed.
                if (std::type_index(typeid(candidate)) == type->type) {
                    component = &candidate;
                    break;
                }
            }
            if (!component) {
                error(targetPath, "overrides", "the object has no " + key + " component to override");
                continue;
            }
            // The fields change the component in place, so those not listed keep the template's
            // values.
            fillFields(context_, *type, *component, value, targetPath, false);
        }
    }
}

// Call this once the whole tree exists, since a reference may point to an object built later than
// its owner. The caller's lookup decides what paths are relative to; for a template that is its
// own root.
void ObjectBuilder::resolve(LoadContext& context, const std::function<SceneObject*(std::string_view)>& lookup) {
    for (auto& pending : context.takePending()) {
        // Restores the place saved with the reference, because the builder has long moved on from
        // that field and the error must still name it.
        context.place() = pending.place;
        SceneObject* target = lookup(pending.path);
        if (!target) {
            context.addError("no object at path \"" + pending.path + "\"");
            continue;
        }
        try {
            // apply may refuse the object by throwing FieldError, which is recorded so that the
            // remaining references are still tried. Other exceptions pass through to the caller.
            pending.apply(*target);
        } catch (const FieldError& e) {
            context.addError(e.what());
        }
    }
    context.place() = {};
}

}  // namespace eng
