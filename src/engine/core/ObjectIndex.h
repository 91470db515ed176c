// ObjectIndex: a scene's objects grouped by a key (their name, their tag), each group in creation
// order, so a lookup walks the objects of one key instead of the whole scene.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class SceneObject;

class ObjectIndex {
public:
    // Each group is in the order of the objects' serials: one made earlier comes first.
    void add(SceneObject& object, std::string_view key);
    void remove(SceneObject& object, std::string_view key);
    // Destroyed objects stay in their group until removed; callers check.
    const std::vector<SceneObject*>& group(std::string_view key) const;
    void clear() { groups_.clear(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<SceneObject*>, Hash, std::equal_to<>> groups_;
};

}  // namespace eng
