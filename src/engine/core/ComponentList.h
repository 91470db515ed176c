// ComponentList: components in the order they joined, each at most once, removed in constant
// time. A removed one leaves a hole until compact(); loops by index may run while the list grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class ComponentList {
public:
    explicit ComponentList(Component::ListSlot slot) : slot_(slot) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    void add(Component& component);
    // Puts a component back at its place by rank in a list kept in rank order (see `ranks_`):
    // into its own hole if the list has not been compacted since, else by moving those after it.
    void insertByRank(Component& component);
    // Where the first entry (or hole) ranked after `rank` is.
    std::size_t after(std::uint64_t rank) const;
    // Counts insertions that moved entries: a loop by index finds its place again when it changes.
    unsigned shifts() const { return shifts_; }
    void remove(Component& component);  // nothing when it is not in the list
    bool contains(const Component& component) const;

    std::size_t size() const { return items_.size(); }
    Component::ListSlot slot() const { return slot_; }
    // Null where a component has been removed since the last compact().
    Component* operator[](std::size_t index) const { return items_[index]; }

    void compact();
    void clear();
    // Reorders (and compacts) the list by the components' places in `other`, a list they are all in.
    void sortByOrderIn(Component::ListSlot other);

private:
    std::vector<Component*> items_;
    // Each entry's rank as it was added, kept for holes too; increasing in lists filled by add()
    // in creation order and by insertByRank().
    std::vector<std::uint64_t> ranks_;
    unsigned shifts_ = 0;
    Component::ListSlot slot_;
    bool holes_ = false;
};

}  // namespace eng
