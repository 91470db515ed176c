// FileTemplate: a template read from a content file, the built-in asset kind for ObjectTemplate.
//
// File: {"name": "X", "root": OBJECT}. Object references inside a template are paths relative to
// its root ("" is the root itself, "Body/Arm" a descendant), so they hold whatever the instance
// is renamed to. Loading checks the whole template once by building it into a throw-away scene,
// so a bad template fails when it is loaded, never in the middle of play.
// Depends on: core, Assets, ComponentRegistry, ObjectBuilder.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/ObjectTemplate.h"

namespace eng {

class FileTemplate final : public ObjectTemplate {
public:
    // Reads and checks the file's outer shape; a problem is added to `errors` and gives nullptr.
    static std::shared_ptr<FileTemplate> parse(const std::filesystem::path& file, Assets& assets,
                                               const ComponentRegistry& registry, std::vector<ContentError>& errors);

    // Throws the first ContentError if the template cannot be built (not after a successful load).
    SceneObject* build(Scene& scene, SceneObject* parent) const override;
    // Builds and resolves its own references, adding every problem to `errors`.
    SceneObject* build(Scene& scene, SceneObject* parent, std::vector<ContentError>& errors) const;
    // Every problem of a build, made into a throw-away scene.
    std::vector<ContentError> check() const;

    const std::string& name() const override { return name_; }
    const std::string& file() const { return file_; }

    FileTemplate(std::string name, std::string file, nlohmann::json root, Assets& assets,
                 const ComponentRegistry& registry);

private:
    std::string name_;
    std::string file_;  // as errors show it
    nlohmann::json root_;
    Assets& assets_;
    const ComponentRegistry& registry_;
    mutable bool building_ = false;  // a template that contains itself would never end
    // Once a build found no problem (the load-time check), later builds go by this, when the
    // template instantiates no other.
    mutable std::optional<PreparedObject> prepared_;
    mutable bool preparedTried_ = false;
};

// Makes Assets load ObjectTemplate from .json files (checked at load).
void registerTemplateKind(Assets& assets, const ComponentRegistry& registry);

}  // namespace eng
