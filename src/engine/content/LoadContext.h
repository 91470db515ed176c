// LoadContext: what a field codec may use while one content file is read.
//
// Object references cannot be resolved while the tree is still being built, so a codec asks for
// the object at a path and gets called back once the whole file exists. The loader knows which
// file, object and field is being read and names them in every error. Depends on: core, Assets.
#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/ContentError.h"

namespace eng {

class SceneObject;
class ComponentRegistry;

class LoadContext {
public:
    LoadContext(Assets& assets, const ComponentRegistry& registry, std::string file);
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    Assets& assets() const { return assets_; }
    const ComponentRegistry& registry() const { return registry_; }
    const std::string& file() const { return file_; }

    // Calls `apply` with the object at `path` once the file's whole tree is built. A path naming
    // nothing is an error of the field being read; `apply` may throw FieldError to refuse the object.
    void resolveObject(std::string path, std::function<void(SceneObject&)> apply);

    // The registered name of a component type, for messages.
    std::string componentName(std::type_index type) const;

    // The place errors are reported at. Set by the loader.
    struct Place {
        std::string object;
        std::string field;
        std::string component;
    };
    Place& place() { return place_; }

    void addError(const std::string& message);
    void addError(ContentError error) { errors_.push_back(std::move(error)); }
    std::vector<ContentError>& errors() { return errors_; }

    struct Pending {
        std::string path;
        std::function<void(SceneObject&)> apply;
        Place place;
    };
    // Hands over the references waiting for the tree, leaving none.
    std::vector<Pending> takePending() { return std::move(pending_); }

private:
    Assets& assets_;
    const ComponentRegistry& registry_;
    std::string file_;
    Place place_;
    std::vector<Pending> pending_;
    std::vector<ContentError> errors_;
};

}  // namespace eng
