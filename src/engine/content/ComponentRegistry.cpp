// ComponentRegistry: lookups by name and by type.
#include "engine/content/ComponentRegistry.h"

#include <sstream>

namespace eng {

// Stores the component types and finds them by name or type, and adds range checks to field
// readers. between() wraps the field's present reader in one that tests the number first, so calls
// can be chained and each range applies. Values that are not numbers go straight to the wrapped
// reader.
FieldDeclaration& FieldDeclaration::between(double lowest, double highest) {
    FieldInfo& info = fields_[index_];
    info.read = [inner = std::move(info.read), lowest, highest](const nlohmann::json& value, Component& component,
                                                                 LoadContext& context) {
        if (value.is_number()) {
            const double number = value.get<double>();
            // Written as a negation so that NaN, for which both comparisons are false, is refused
            // as well.
            if (!(number >= lowest && number <= highest)) {
                std::ostringstream message;
                message << "must be from " << lowest << " to " << highest << ", got " << value.dump();
                throw FieldError(message.str());
            }
        }
        inner(value, component, context);
    };
    return *this;
}

ComponentType& ComponentRegistry::insert(ComponentType type) {
    // Both checks come before any change, so a refused type leaves the registry as it was.
    if (byName_.count(type.name)) throw std::logic_error("component type \"" + type.name + "\" registered twice");
    if (byType_.count(type.type))
        throw std::logic_error("component type \"" + type.name + "\" registered under two names");
    // Each type has its own allocation, so the pointers in both maps stay valid when the vector
    // grows.
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
    ComponentType* added = types_.back().get();
    byName_[added->name] = added;
    byType_.emplace(added->type, added);
    return *added;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> names;
    names.reserve(types_.size());
    for (const auto& t : types_) names.push_back(t->name);
    return names;
}

}  // namespace eng
