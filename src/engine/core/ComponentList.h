// ComponentList: components in the order they joined, each at most once, removed in constant
// time. A removed one leaves a hole until compact(); loops by index may run while the list grows.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class ComponentList {
public:
    explicit ComponentList(Component::ListSlot slot) : slot_(slot) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    void add(Component& component);
    void remove(Component& component);  // nothing when it is not in the list
    bool contains(const Component& component) const;

    std::size_t size() const { return items_.size(); }
    // Null where a component has been removed since the last compact().
    Component* operator[](std::size_t index) const { return items_[index]; }

    void compact();
    void clear();
    // Reorders (and compacts) the list by the components' places in `other`, a list they are all in.
    void sortByOrderIn(Component::ListSlot other);

private:
    std::vector<Component*> items_;
    Component::ListSlot slot_;
    bool holes_ = false;
};

}  // namespace eng
