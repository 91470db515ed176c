// LoadContext: error places and references waiting for the tree.
#include "engine/content/LoadContext.h"

#include "engine/content/ComponentRegistry.h"

namespace eng {

LoadContext::LoadContext(Assets& assets, const ComponentRegistry& registry, std::string file)
    : assets_(assets), registry_(registry), file_(std::move(file)) {}

// Stores a copy of the current place, since fillFields has moved on by the time
// ObjectBuilder::resolve runs the callback and reports its errors.
void LoadContext::resolveObject(std::string path, std::function<void(SceneObject&)> apply) {
    pending_.push_back(Pending{std::move(path), std::move(apply), place_});
}

// An unregistered type falls back to the implementation-defined typeid name, so a message can
// still be built.
std::string LoadContext::componentName(std::type_index type) const {
    if (const ComponentType* t = registry_.find(type)) return t->name;
    return type.name();
}

void LoadContext::addError(const std::string& message) {
    errors_.emplace_back(file_, place_.object, place_.field, place_.component, message);
}

}  // namespace eng
