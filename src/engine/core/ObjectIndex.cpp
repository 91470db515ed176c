// ObjectIndex: see ObjectIndex.h.
#include "engine/core/ObjectIndex.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace eng {

// Keeps one list of borrowed object pointers per key, sorted by serial so that remove can find its
// object by bisection. An object must be removed under the key it was added with and before it is
// freed, since later calls read serials through the stored pointers. A group is erased with its
// last object, so a reference from group() must not be kept across a removal.
void ObjectIndex::add(SceneObject& object, std::string_view key) {
    const std::uint64_t serial = object.serial();
    auto it = groups_.find(key);
    if (it == groups_.end()) it = groups_.emplace(std::string(key), std::vector<SceneObject*>{}).first;
    std::vector<SceneObject*>& list = it->second;
    // Objects are mostly added as they are made, so the new one usually goes last.
    if (list.empty() || list.back()->serial() < serial) {
        list.push_back(&object);
        return;
    }
    auto later = std::upper_bound(list.begin(), list.end(), serial,
                                  [](std::uint64_t s, const SceneObject* o) { return s < o->serial(); });
    list.insert(later, &object);
}

void ObjectIndex::remove(SceneObject& object, std::string_view key) {
    auto it = groups_.find(key);
    if (it == groups_.end()) return;
    std::vector<SceneObject*>& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), object.serial(),
                               [](const SceneObject* o, std::uint64_t s) { return o->serial() < s; });
    // The search only finds where the serial would stand; an object not listed under this key
    // changes nothing.
    if (at != list.end() && *at == &object) list.erase(at);
    if (list.empty()) groups_.erase(it);
}

const std::vector<SceneObject*>& ObjectIndex::group(std::string_view key) const {
    static const std::vector<SceneObject*> none;
    auto it = groups_.find(key);
    return it == groups_.end() ? none : it->second;
}

}  // namespace eng
