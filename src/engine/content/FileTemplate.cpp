// FileTemplate: parse, build with its own references, and the load-time check.
#include "engine/content/FileTemplate.h"

#include "engine/content/LoadContext.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace eng {

// Turns a template's JSON into scene objects and checks a template at load. The loader registered
// here first parses the file's outer shape, then runs a trial build in a scratch scene; an error
// in either step refuses the asset. Each build uses its own LoadContext: ObjectBuilder makes the
// tree, the references queued meanwhile are resolved against the new root, and the collected
// errors go to the caller. The first build without errors before that step also tries to make a
// prepared form that later builds use. The building flag is shared by nested calls and stops a
// template from instantiating itself.
FileTemplate::FileTemplate(std::string name, std::string file, nlohmann::json root, Assets& assets,
                           const ComponentRegistry& registry)
    : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)), assets_(assets), registry_(registry) {}

std::shared_ptr<FileTemplate> FileTemplate::parse(const std::filesystem::path& file, Assets& assets,
                                                  const ComponentRegistry& registry,
                                                  std::vector<ContentError>& errors) {
    std::string shown = assets.displayPath(file);
    nlohmann::json doc;
    try {
        doc = readJsonFile(shown, file);
    } catch (const ContentError& e) {
        errors.push_back(e);
        return nullptr;
    }
    if (!doc.is_object()) {
        errors.emplace_back(shown, expectedGot("object with \"name\" and \"root\"", doc));
        return nullptr;
    }
    // Unknown keys and a wrong name are reported but leave this true, so parse can return a
    // template and errors together. Callers have to look at the list as well as the pointer.
    bool usable = true;
    for (const auto& item : doc.items())
        if (item.key() != "name" && item.key() != "root")
            errors.emplace_back(shown, "unknown key \"" + item.key() + "\"");
    std::string name;
    auto nameIt = doc.find("name");
    if (nameIt == doc.end() || !nameIt->is_string()) {
        errors.emplace_back(shown, nameIt == doc.end() ? "has no \"name\"" : "name: " + expectedGot("string", *nameIt));
        usable = false;
    } else {
        name = nameIt->get<std::string>();
        // As for scenes: the name is how instances find it, so it must be the file's.
        if (name != file.stem().string()) errors.emplace_back(shown, "name \"" + name + "\" differs from the file name");
    }
    auto rootIt = doc.find("root");
    if (rootIt == doc.end()) {
        errors.emplace_back(shown, "has no \"root\" object");
        usable = false;
    } else if (!rootIt->is_object()) {
        errors.emplace_back(shown, "root: " + expectedGot("object entry", *rootIt));
        usable = false;
    }
    if (!usable) return nullptr;
    // The root entry is moved out of doc, which is local and not read again.
    return std::make_shared<FileTemplate>(std::move(name), std::move(shown), std::move(*rootIt), assets, registry);
}

SceneObject* FileTemplate::build(Scene& scene, SceneObject* parent, std::vector<ContentError>& errors) const {
    if (building_) {
        errors.emplace_back(file_, "template \"" + name_ + "\" contains an instance of itself");
        return nullptr;
    }
    building_ = true;
    LoadContext context(assets_, registry_, file_);
    ObjectBuilder builder(scene, context);
    SceneObject* root = nullptr;
    try {
        root = prepared_ ? builder.buildPrepared(*prepared_, parent) : builder.build(root_, parent, "", 0);
    } catch (...) {
        // A build can throw, for instance when the scene is full. Without this reset, every later
        // build of this template would be refused as containing itself.
        building_ = false;
        throw;
    }
    building_ = false;
    // The tried flag is set even when prepare gives nothing, so a template with nested instances
    // isn't examined again on each build. Reference errors don't count here: both ways of building
    // queue the references anew, and they are resolved below.
    if (root && context.errors().empty() && !preparedTried_) {
        preparedTried_ = true;
        prepared_ = ObjectBuilder::prepare(root_, registry_, "");
    }
    if (root)
        ObjectBuilder::resolve(context, [root](std::string_view path) -> SceneObject* {
            if (path.empty()) return root;
            Transform* t = root->transform().find(path);
            return t ? &t->object() : nullptr;
        });
    // This comes after resolve so that references naming no object are passed on too.
    for (auto& e : context.errors()) errors.push_back(std::move(e));
    return root;
}

SceneObject* FileTemplate::build(Scene& scene, SceneObject* parent) const {
    std::vector<ContentError> errors;
    SceneObject* root = build(scene, parent, errors);
    if (!errors.empty()) {
        // The half-good tree is removed before throwing, so the caller's scene doesn't keep an
        // object it never received.
        if (root) scene.destroy(root);
        throw errors.front();
    }
    return root;
}

std::vector<ContentError> FileTemplate::check() const {
    std::vector<ContentError> errors;
    // The engine is declared before the scene that uses it, so it is destroyed after it.
    Engine scratch;
    Scene scene(scratch, "check " + name_);
    build(scene, nullptr, errors);
    return errors;
}

void registerTemplateKind(Assets& assets, const ComponentRegistry& registry) {
    // The registry is captured by reference and each template keeps references to it and to the
    // Assets, so both must outlive the templates. The cast in the second callback holds because
    // the first one creates only FileTemplate objects.
    assets.registerKind<ObjectTemplate>(
        {".json"},
        [&registry](const std::filesystem::path& file, Assets& owner) -> std::shared_ptr<ObjectTemplate> {
            std::vector<ContentError> errors;
            auto parsed = FileTemplate::parse(file, owner, registry, errors);
            if (!errors.empty()) throw errors.front();
            return parsed;
        },
        [](ObjectTemplate& loaded, const std::filesystem::path&, Assets&) {
            auto errors = static_cast<FileTemplate&>(loaded).check();
            if (!errors.empty()) throw errors.front();
        });
}

}  // namespace eng
