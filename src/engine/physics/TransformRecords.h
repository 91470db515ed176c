// TransformRecords: the collider records on each transform that carries any. Looked up for every
// transform below a moved one, each step, so it is a flat table: one probe, no node to chase.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Transform;
struct ColliderRecord;

class TransformRecords {
public:
    // The first record on `transform` (the rest follow ColliderRecord::nextOnTransform), or null.
    ColliderRecord* find(const Transform* transform) const;
    void add(const Transform* transform, ColliderRecord* record);
    void remove(const Transform* transform, ColliderRecord* record);

private:
    struct Slot {
        const Transform* key = nullptr;
        ColliderRecord* first = nullptr;
    };
    std::size_t home(const Transform* key) const;
    // The slot holding `key`, or the empty slot where it would go.
    std::size_t slotOf(const Transform* key) const;
    void grow();

    std::vector<Slot> slots_;  // a power of two long, at most half full; linear probing
    std::size_t used_ = 0;
};

}  // namespace eng
