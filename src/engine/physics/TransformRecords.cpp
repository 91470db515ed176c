// TransformRecords: open addressing with linear probing; removal shifts the run back, so no
// tombstones pile up as colliders come and go.
#include "engine/physics/TransformRecords.h"

#include <cstdint>

#include "engine/physics/WorldImpl.h"

namespace eng {

std::size_t TransformRecords::home(const Transform* key) const {
    // Fibonacci hashing: allocations are aligned, so the low bits alone would crowd.
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

std::size_t TransformRecords::slotOf(const Transform* key) const {
    std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

ColliderRecord* TransformRecords::find(const Transform* transform) const {
    if (slots_.empty()) return nullptr;
    return slots_[slotOf(transform)].first;
}

void TransformRecords::add(const Transform* transform, ColliderRecord* record) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Slot& slot = slots_[slotOf(transform)];
    record->nextOnTransform = nullptr;
    if (!slot.key) {
        slot = {transform, record};
        ++used_;
        return;
    }
    ColliderRecord* last = slot.first;
    while (last->nextOnTransform) last = last->nextOnTransform;
    last->nextOnTransform = record;
}

void TransformRecords::remove(const Transform* transform, ColliderRecord* record) {
    if (slots_.empty()) return;
    std::size_t i = slotOf(transform);
    if (!slots_[i].key) return;
    ColliderRecord** link = &slots_[i].first;
    while (*link && *link != record) link = &(*link)->nextOnTransform;
    if (*link) *link = record->nextOnTransform;
    record->nextOnTransform = nullptr;
    if (slots_[i].first) return;
    // The slot empties: later slots of the run that could live here move back.
    std::size_t mask = slots_.size() - 1;
    slots_[i] = {};
    --used_;
    for (std::size_t j = (i + 1) & mask; slots_[j].key; j = (j + 1) & mask) {
        std::size_t k = home(slots_[j].key);
        bool between = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (between) continue;
        slots_[i] = slots_[j];
        slots_[j] = {};
        i = j;
    }
}

void TransformRecords::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.key) slots_[slotOf(s.key)] = s;
}

}  // namespace eng
