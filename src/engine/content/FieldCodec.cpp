// FieldCodec: the built-in codecs for numbers, text, vectors, colours and object references.
#include "engine/content/FieldCodec.h"

#include <cmath>
#include <limits>

#include "engine/core/HexColor.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// Long values are cut so one bad list does not flood the error line.
std::string shortDump(const nlohmann::json& value) {
    std::string text = value.dump();
    constexpr std::size_t kMax = 60;
    // 57 characters plus the three dots make exactly kMax.
    if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
    return text;
}

// Picks the article for expectedGot(): "an integer", but "a number".
bool startsWithVowel(const char* word) {
    switch (word[0]) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return true;
    default: return false;
    }
}

template <int N>
void readNumbers(const nlohmann::json& value, float* out, const char* kind) {
    if (!value.is_array() || value.size() != N) throwExpected(kind, value);
    for (int i = 0; i < N; ++i) {
        const auto& item = value[static_cast<std::size_t>(i)];
        // The error shows the whole list, not just the bad item. Items before it are already in
        // `out` by then, which is why callers pass a local array and assign their field only after
        // this returns.
        if (!item.is_number()) throwExpected(kind, value);
        out[i] = item.get<float>();
    }
}

}  // namespace

std::string expectedGot(const char* kind, const nlohmann::json& got) {
    return std::string("expected ") + (startsWithVowel(kind) ? "an " : "a ") + kind + ", got " + shortDump(got);
}

void throwExpected(const char* kind, const nlohmann::json& got) { throw FieldError(expectedGot(kind, got)); }

void FieldCodec<bool>::read(const nlohmann::json& value, bool& out, LoadContext&) {
    if (!value.is_boolean()) throwExpected(kind, value);
    out = value.get<bool>();
}

void FieldCodec<int>::read(const nlohmann::json& value, int& out, LoadContext&) {
    // The library counts unsigned values as integers too, so this test has to come first. Read as
    // long long, 18446744073709551615 would wrap to -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            throw FieldError("integer out of range: " + shortDump(value));
        out = static_cast<int>(u);
        return;
    }
    // Parsed text gets here only with negative integers, since the others are stored as unsigned.
    if (value.is_number_integer()) {
        auto wide = value.get<long long>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            throw FieldError("integer out of range: " + shortDump(value));
        out = static_cast<int>(wide);
        return;
    }
    // 3.0 is an integer written by a tool that only knows floats.
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The range is tested before the cast because converting a double that does not fit an int
        // is undefined. 2.5 fails the trunc test and 3e9 the range test; both end in the "expected
        // an integer" error below.
        if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return;
        }
    }
    throwExpected(kind, value);
}

void FieldCodec<float>::read(const nlohmann::json& value, float& out, LoadContext&) {
    // Integers count as numbers here, so 3 is read as 3.0f.
    if (!value.is_number()) throwExpected(kind, value);
    out = value.get<float>();
}

void FieldCodec<double>::read(const nlohmann::json& value, double& out, LoadContext&) {
    if (!value.is_number()) throwExpected(kind, value);
    out = value.get<double>();
}

void FieldCodec<std::string>::read(const nlohmann::json& value, std::string& out, LoadContext&) {
    if (!value.is_string()) throwExpected(kind, value);
    out = value.get<std::string>();
}

void FieldCodec<glm::vec2>::read(const nlohmann::json& value, glm::vec2& out, LoadContext&) {
    float v[2];
    readNumbers<2>(value, v, kind);
    out = {v[0], v[1]};
}

void FieldCodec<glm::vec3>::read(const nlohmann::json& value, glm::vec3& out, LoadContext&) {
    float v[3];
    readNumbers<3>(value, v, kind);
    out = {v[0], v[1], v[2]};
}

void FieldCodec<glm::vec4>::read(const nlohmann::json& value, glm::vec4& out, LoadContext&) {
    if (value.is_string()) {
        // A string is only ever taken as a colour; one that does not parse is reported here and
        // never tried as a list.
        auto colour = parseHexColor(value.get<std::string>());
        if (!colour) throwExpected(kind, value);
        out = *colour;
        return;
    }
    // Three items need their own branch, because readNumbers<4> refuses any other length. [1, 0,
    // 0] becomes (1, 0, 0, 1).
    if (value.is_array() && value.size() == 3) {
        float v[3];
        readNumbers<3>(value, v, kind);
        out = {v[0], v[1], v[2], 1.0f};
        return;
    }
    float v[4];
    readNumbers<4>(value, v, kind);
    out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<glm::quat>::read(const nlohmann::json& value, glm::quat& out, LoadContext&) {
    float v[3];
    readNumbers<3>(value, v, kind);
    out = quatFromEuler({v[0], v[1], v[2]});
}

void FieldCodec<Ref<SceneObject>>::read(const nlohmann::json& value, Ref<SceneObject>& out, LoadContext& context) {
    // Cleared first, so the field stays null if the value is refused or the path is never
    // resolved.
    out = nullptr;
    if (value.is_null()) return;
    if (!value.is_string()) throwExpected(kind, value);
    // The callback keeps a reference to the field itself, and the object may not be built yet at
    // this point. The field must therefore stay at the same address until the context's references
    // are resolved.
    context.resolveObject(value.get<std::string>(), [&out](SceneObject& object) { out = &object; });
}

}  // namespace eng
