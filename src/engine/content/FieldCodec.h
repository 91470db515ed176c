// FieldCodec: how a JSON value of a content file becomes a component field of type V.
//
// A codec is a specialisation with
//   static constexpr const char* kind;   // what the value should be, for errors ("number")
//   static void read(const nlohmann::json& value, V& out, eng::LoadContext& context);
// read() throws FieldError(message) for a value it cannot take (expectedGot() words the usual
// one). Modules add codecs for their own value types by specialising eng::FieldCodec in
// namespace eng next to the type. Built in here:
//   bool, int (integral numbers only), float, double, std::string,
//   glm::vec2, glm::vec3 (arrays of numbers),
//   glm::vec4 (4 numbers, 3 numbers with w = 1, or a colour "#RRGGBB" / "#RRGGBBAA"),
//   glm::quat (Euler degrees [x, y, z]),
//   std::vector<V> of any codec'd V (a JSON array),
//   Ref<SceneObject> (an object path in the same file, or null),
//   Ref<T> for a component type T (the first T on the object at that path, or null),
//   std::shared_ptr<A> for an asset kind registered with Assets (a resource path, or null).
// Depends on: core (Ref, SceneObject), nlohmann_json, glm.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Primary template left undefined: a field of a type without a codec does not compile.
template <class V>
struct FieldCodec;

// "expected a number, got "fast"": the message for a value of the wrong kind.
std::string expectedGot(const char* kind, const nlohmann::json& got);
[[noreturn]] void throwExpected(const char* kind, const nlohmann::json& got);

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "boolean";
    static void read(const nlohmann::json& value, bool& out, LoadContext& context);
};
template <>
struct FieldCodec<int> {
    static constexpr const char* kind = "integer";
    static void read(const nlohmann::json& value, int& out, LoadContext& context);
};
template <>
struct FieldCodec<float> {
    static constexpr const char* kind = "number";
    static void read(const nlohmann::json& value, float& out, LoadContext& context);
};
template <>
struct FieldCodec<double> {
    static constexpr const char* kind = "number";
    static void read(const nlohmann::json& value, double& out, LoadContext& context);
};
template <>
struct FieldCodec<std::string> {
    static constexpr const char* kind = "string";
    static void read(const nlohmann::json& value, std::string& out, LoadContext& context);
};
template <>
struct FieldCodec<glm::vec2> {
    static constexpr const char* kind = "list of 2 numbers";
    static void read(const nlohmann::json& value, glm::vec2& out, LoadContext& context);
};
template <>
struct FieldCodec<glm::vec3> {
    static constexpr const char* kind = "list of 3 numbers";
    static void read(const nlohmann::json& value, glm::vec3& out, LoadContext& context);
};
template <>
struct FieldCodec<glm::vec4> {
    static constexpr const char* kind = "colour or list of 4 numbers";
    static void read(const nlohmann::json& value, glm::vec4& out, LoadContext& context);
};
template <>
struct FieldCodec<glm::quat> {
    static constexpr const char* kind = "list of 3 Euler angles";
    static void read(const nlohmann::json& value, glm::quat& out, LoadContext& context);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static constexpr const char* kind = "list";
    static void read(const nlohmann::json& value, std::vector<V>& out, LoadContext& context) {
        if (!value.is_array()) throwExpected(kind, value);
        out.clear();
        out.resize(value.size());
        // Items are read in place: references resolved later point into this buffer.
        for (std::size_t i = 0; i < value.size(); ++i) {
            try {
                if constexpr (std::is_same_v<V, bool>) {
                    bool item = false;
                    FieldCodec<bool>::read(value[i], item, context);
                    out[i] = item;
                } else {
                    FieldCodec<V>::read(value[i], out[i], context);
                }
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    static constexpr const char* kind = "object reference";
    static void read(const nlohmann::json& value, Ref<SceneObject>& out, LoadContext& context);
};

template <class T>
    requires std::derived_from<T, Component>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kind = "component reference";
    static void read(const nlohmann::json& value, Ref<T>& out, LoadContext& context) {
        out = nullptr;
        if (value.is_null()) return;
        if (!value.is_string()) throwExpected(kind, value);
        std::string wanted = context.componentName(typeid(T));
        context.resolveObject(value.get<std::string>(), [&out, wanted](SceneObject& object) {
            T* found = object.getComponent<T>();
            if (!found) throw FieldError("object \"" + object.name() + "\" has no " + wanted + " component");
            out = found;
        });
    }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>> {
    static constexpr const char* kind = "asset path";
    static void read(const nlohmann::json& value, std::shared_ptr<A>& out, LoadContext& context) {
        out.reset();
        if (value.is_null()) return;
        if (!value.is_string()) throwExpected(kind, value);
        const auto& path = value.get_ref<const std::string&>();
        // A bad asset file throws its own ContentError; only an absent one is this field's fault.
        out = context.assets().template find<A>(path);
        if (!out) throw FieldError("no asset \"" + path + "\"");
    }
};

}  // namespace eng
