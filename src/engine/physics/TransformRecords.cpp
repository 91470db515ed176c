// TransformRecords: open addressing with linear probing; removal shifts the run back, so no
// tombstones pile up as colliders come and go.
#include "engine/physics/TransformRecords.h"

#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/physics/WorldImpl.h"

namespace eng {

std::size_t TransformRecords::home(const Transform* key) const {
    // Fibonacci hashing: allocations are aligned, so the low bits alone would crowd.
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    // Taking the product from bit 32 up and masking it needs a table length that is a power of
    // two; with 64 slots, bits 32 to 37 pick the slot.
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

// Needs a table that is not empty, or the mask wraps around. The probe ends because at least half
// the slots are free.
std::size_t TransformRecords::slotOf(const Transform* key) const {
    std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

// Also null for a transform that has an entry only as an ancestor.
ColliderRecord* TransformRecords::find(const Transform* transform) const {
    const Entry* e = entry(transform);
    return e ? e->first : nullptr;
}

const TransformRecords::Entry* TransformRecords::entry(const Transform* transform) const {
    if (slots_.empty()) return nullptr;
    const Entry& e = slots_[slotOf(transform)];
    return e.key ? &e : nullptr;
}

// The reference holds until the table next grows, erases or is recounted. With 64 slots, the 33rd
// key gives 66 > 64 and doubles the table first.
TransformRecords::Entry& TransformRecords::entryFor(const Transform* key) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Entry& e = slots_[slotOf(key)];
    if (!e.key) {
        e.key = key;
        ++used_;
    }
    return e;
}

void TransformRecords::add(const Transform* transform, ColliderRecord* record) {
    ++version_;
    record->nextOnTransform = nullptr;
    if (!countsStale_) countUp(*transform);
    Entry& e = entryFor(transform);
    if (!e.first) {
        e.first = record;
        return;
    }
    ColliderRecord* last = e.first;
    while (last->nextOnTransform) last = last->nextOnTransform;
    last->nextOnTransform = record;
}

void TransformRecords::countUp(const Transform& transform) {
    // Each ancestor counts one more below it, while the tree above is the one counted: an entry
    // whose parent changed since is among the moved transforms, and the next count is made anew.
    bool own = true;
    for (const Transform* t = &transform; t; t = t->parent(), own = false) {
        Entry& e = entryFor(t);
        bool counted = e.first || e.below > 0;
        if (counted && e.parent != t->parent()) {
            countsStale_ = true;
            return;
        }
        e.parent = t->parent();
        if (!own) ++e.below;
    }
}

void TransformRecords::countDown(const Transform* transform) {
    // Along the parents as counted, by key alone: ancestors may already be gone from memory.
    for (const Transform* key = transform; key;) {
        std::size_t i = slotOf(key);
        if (!slots_[i].key) return;
        const Transform* parent = slots_[i].parent;
        if (key != transform) --slots_[i].below;
        if (!slots_[i].first && slots_[i].below == 0) erase(i);
        key = parent;
    }
}

void TransformRecords::remove(const Transform* transform, ColliderRecord* record) {
    if (slots_.empty()) return;
    std::size_t i = slotOf(transform);
    if (!slots_[i].key) return;
    ColliderRecord** link = &slots_[i].first;
    while (*link && *link != record) link = &(*link)->nextOnTransform;
    if (!*link) return;
    *link = record->nextOnTransform;
    record->nextOnTransform = nullptr;
    ++version_;
    if (!countsStale_) {
        countDown(transform);
        return;
    }
    // The next count is made anew: an entry kept for its count waits for it.
    if (!slots_[i].first && slots_[i].below == 0) erase(i);
}

void TransformRecords::erase(std::size_t i) {
    // Later entries of the run that could live here move back.
    std::size_t mask = slots_.size() - 1;
    slots_[i] = {};
    --used_;
    for (std::size_t j = (i + 1) & mask; slots_[j].key; j = (j + 1) & mask) {
        std::size_t k = home(slots_[j].key);
        // True when home k lies cyclically after the hole i and up to j, so probing never crosses
        // the hole. With 64 slots, i = 62 and j = 1, k = 63 stays but k = 60 moves.
        bool between = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (between) continue;
        slots_[i] = slots_[j];
        slots_[j] = {};
        // The hole is now at j, and the scan goes on from there.
        i = j;
    }
}

void TransformRecords::noteMoved(const Transform& transform) {
    if (countsStale_) return;
    const Entry* e = entry(&transform);
    if (e && e->parent != transform.parent()) countsStale_ = true;
}

void TransformRecords::countAncestors() {
    if (!countsStale_) return;
    countsStale_ = false;
    ++version_;
    // Built anew: entries kept only for their counts may no longer be anyone's ancestors.
    std::vector<Entry> old = std::move(slots_);
    slots_.assign(old.size(), Entry{});
    used_ = 0;
    for (const Entry& e : old)
        if (e.first) entryFor(e.key).first = e.first;
    for (const Entry& e : old) {
        if (!e.first) continue;
        std::size_t records = 0;
        for (const ColliderRecord* r = e.first; r; r = r->nextOnTransform) ++records;
        for (const Transform* t = e.key->parent(); t; t = t->parent()) entryFor(t).below += records;
    }
    for (Entry& e : slots_)
        if (e.key) e.parent = e.key->parent();
}

// Homes depend on the table's length, so entries are placed again, counts included; used_ stays
// the same.
void TransformRecords::grow() {
    std::vector<Entry> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    for (const Entry& e : old)
        if (e.key) slots_[slotOf(e.key)] = e;
}

}  // namespace eng
