// ComponentList: the slot bookkeeping.
#include "engine/core/ComponentList.h"

#include <algorithm>

namespace eng {

// Each component stores its own index for this slot, so membership tests and removal need no
// search, and a second add changes nothing. Appending keeps ranks_ sorted only while ranks arrive
// in increasing order.
void ComponentList::add(Component& component) {
    std::uint32_t& at = component.listIndex_[slot_];
    if (at != Component::kNotListed) return;
    at = static_cast<std::uint32_t>(items_.size());
    items_.push_back(&component);
    ranks_.push_back(component.rank_);
}

void ComponentList::insertByRank(Component& component) {
    std::uint32_t& at = component.listIndex_[slot_];
    if (at != Component::kNotListed) return;
    auto place = std::lower_bound(ranks_.begin(), ranks_.end(), component.rank_);
    auto index = static_cast<std::size_t>(place - ranks_.begin());
    // A hole keeps its rank, so a returning component can refill it; nothing moves, and shifts_
    // stays as it is.
    if (place != ranks_.end() && *place == component.rank_ && !items_[index]) {
        items_[index] = &component;
        at = static_cast<std::uint32_t>(index);
        return;
    }
    ranks_.insert(place, component.rank_);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), &component);
    // Starts at the new entry, so this also sets the inserted component's own index.
    for (std::size_t i = index; i < items_.size(); ++i)
        if (items_[i]) items_[i]->listIndex_[slot_] = static_cast<std::uint32_t>(i);
    ++shifts_;
}

// With ranks 2, 5, 9, after(5) gives 2 and after(9) gives 3, the size.
std::size_t ComponentList::after(std::uint64_t rank) const {
    return static_cast<std::size_t>(std::upper_bound(ranks_.begin(), ranks_.end(), rank) - ranks_.begin());
}

void ComponentList::remove(Component& component) {
    std::uint32_t& at = component.listIndex_[slot_];
    if (at == Component::kNotListed) return;
    // Nulling instead of erasing keeps other indices valid for a loop in progress.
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
    // kept never passes the read position, so packing in place overwrites no unread entry.
    for (Component* c : items_) {
        if (!c) continue;
        c->listIndex_[slot_] = static_cast<std::uint32_t>(kept);
        ranks_[kept] = c->rank_;
        items_[kept++] = c;
    }
    items_.resize(kept);
    ranks_.resize(kept);
    holes_ = false;
}

void ComponentList::clear() {
    // Without this reset, a later add() would take the component as still listed.
    for (Component* c : items_)
        if (c) c->listIndex_[slot_] = Component::kNotListed;
    items_.clear();
    ranks_.clear();
    holes_ = false;
}

void ComponentList::sortByOrderIn(Component::ListSlot other) {
    // The comparison dereferences every entry, so holes must go first.
    compact();
    auto earlier = [other](const Component* a, const Component* b) { return a->listIndex_[other] < b->listIndex_[other]; };
    if (std::is_sorted(items_.begin(), items_.end(), earlier)) return;
    std::sort(items_.begin(), items_.end(), earlier);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->listIndex_[slot_] = static_cast<std::uint32_t>(i);
        ranks_[i] = items_[i]->rank_;
    }
}

}  // namespace eng
