// ComponentList: the slot bookkeeping.
#include "engine/core/ComponentList.h"

#include <algorithm>

namespace eng {

// The component itself stores its index under this list's slot, which makes both the duplicate
// check and removal constant time. Two lists sharing a slot would overwrite each other's indices.
void ComponentList::add(Component& component) {
    std::uint32_t& at = component.listIndex_[slot_];
    if (at != Component::kNotListed) return;
    at = static_cast<std::uint32_t>(items_.size());
    items_.push_back(&component);
}

// Only nulls the entry: the stored indices of the others, and any loop by index, stay valid.
void ComponentList::remove(Component& component) {
    std::uint32_t& at = component.listIndex_[slot_];
    if (at == Component::kNotListed) return;
    items_[at] = nullptr;
    at = Component::kNotListed;
    holes_ = true;
}

bool ComponentList::contains(const Component& component) const {
    return component.listIndex_[slot_] != Component::kNotListed;
}

void ComponentList::compact() {
    if (!holes_) return;
    std::size_t kept = 0;
    // Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's stored
    // index goes from 2 to 1.
    for (Component* c : items_) {
        if (!c) continue;
        c->listIndex_[slot_] = static_cast<std::uint32_t>(kept);
        items_[kept++] = c;
    }
    items_.resize(kept);
    holes_ = false;
}

void ComponentList::clear() {
    for (Component* c : items_)
        if (c) c->listIndex_[slot_] = Component::kNotListed;
    items_.clear();
    holes_ = false;
}

void ComponentList::sortByOrderIn(Component::ListSlot other) {
    // Must come first, as the comparison reads through every pointer.
    compact();
    auto earlier = [other](const Component* a, const Component* b) { return a->listIndex_[other] < b->listIndex_[other]; };
    if (std::is_sorted(items_.begin(), items_.end(), earlier)) return;
    std::sort(items_.begin(), items_.end(), earlier);
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->listIndex_[slot_] = static_cast<std::uint32_t>(i);
}

}  // namespace eng
