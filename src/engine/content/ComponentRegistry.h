// ComponentRegistry: the component types content files may name, with their editor fields.
//
// A component type declares its fields once, in a static member:
//   struct Mover : eng::Component {
//       float speed = 3;
//       eng::Ref<eng::SceneObject> target;
//       std::shared_ptr<eng::ObjectTemplate> effect;
//       static void declareFields(eng::FieldTable<Mover>& f) {
//           f.add("speed", &Mover::speed);                // optional: keeps 3 when absent
//           f.add("target", &Mover::target).required();  // absent -> content error
//           f.add("effect", &Mover::effect);
//       }
//   };
//   registry.add<Mover>("Mover");
// A field's default is whatever the member holds after the component is constructed; the loader
// only writes fields the file gives. Each member type needs a FieldCodec (FieldCodec.h). A type
// without declareFields has no fields. Depends on: core, FieldCodec.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"

namespace eng {

struct FieldInfo {
    std::string name;
    const char* kind = "";  // as in FieldCodec<V>::kind
    bool required = false;
    std::function<void(const nlohmann::json& value, Component& component, LoadContext& context)> read;
};

// Returned by FieldTable::add to mark the field required.
class FieldDeclaration {
public:
    FieldDeclaration(std::vector<FieldInfo>& fields, std::size_t index) : fields_(fields), index_(index) {}
    FieldDeclaration& required() {
        fields_[index_].required = true;
        return *this;
    }
    // A number outside [lowest, highest] is a content error, so a typo like 2e9 particles is
    // refused at load instead of being allocated.
    FieldDeclaration& between(double lowest, double highest);

private:
    std::vector<FieldInfo>& fields_;
    std::size_t index_;
};

template <class C>
class FieldTable {
public:
    explicit FieldTable(std::vector<FieldInfo>& fields) : fields_(fields) {}

    // A member of C (or of a base of C) read by FieldCodec<V>.
    template <class V, class Owner>
        requires std::derived_from<C, Owner>
    FieldDeclaration add(std::string name, V Owner::*member) {
        return push(std::move(name), FieldCodec<V>::kind,
                    [member](const nlohmann::json& value, Component& component, LoadContext& context) {
                        C& self = static_cast<C&>(component);
                        FieldCodec<V>::read(value, self.*member, context);
                    });
    }

    // A field read by a function of its own, for a value no codec covers.
    FieldDeclaration add(std::string name, const char* kind,
                         std::function<void(const nlohmann::json&, C&, LoadContext&)> read) {
        return push(std::move(name), kind,
                    [read = std::move(read)](const nlohmann::json& value, Component& component,
                                             LoadContext& context) { read(value, static_cast<C&>(component), context); });
    }

private:
    template <class Fn>
    FieldDeclaration push(std::string name, const char* kind, Fn&& read) {
        for (const auto& f : fields_)
            if (f.name == name) throw std::logic_error("field \"" + name + "\" declared twice");
        fields_.push_back(FieldInfo{std::move(name), kind, false, std::forward<Fn>(read)});
        return FieldDeclaration(fields_, fields_.size() - 1);
    }

    std::vector<FieldInfo>& fields_;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* field(std::string_view fieldName) const {
        for (const auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

class ComponentRegistry {
public:
    // Registers C under `name`. A name or type registered twice is a programming error (throws).
    template <class C>
        requires std::derived_from<C, Component> && std::default_initializable<C>
    ComponentType& add(std::string name) {
        return add<C>(std::move(name), [] { return std::make_unique<C>(); });
    }
    // With a factory, for a component that needs constructor arguments.
    template <class C>
        requires std::derived_from<C, Component>
    ComponentType& add(std::string name, std::function<std::unique_ptr<C>()> factory) {
        ComponentType type{std::move(name), typeid(C), [factory = std::move(factory)]() -> std::unique_ptr<Component> {
                               return factory();
                           }, {}};
        FieldTable<C> table(type.fields);
        if constexpr (requires { C::declareFields(table); }) C::declareFields(table);
        return insert(std::move(type));
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    // Registered names in the order they were added.
    std::vector<std::string> names() const;

private:
    ComponentType& insert(ComponentType type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace eng
