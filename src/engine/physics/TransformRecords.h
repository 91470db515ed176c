// TransformRecords: the collider records on each transform that carries any, and on each of their
// ancestors how many records lie below it. Looked up for every transform below a moved one, each
// step, so it is a flat table: one probe, no node to chase; a subtree without records is not
// walked at all. The counts follow the tree as it was at the last count: a transform of the
// table that has a new parent since (it is then among the moved ones) must be reported.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Transform;
struct ColliderRecord;

class TransformRecords {
public:
    struct Entry {
        const Transform* key = nullptr;
        const Transform* parent = nullptr;  // as counted
        ColliderRecord* first = nullptr;    // the rest follow ColliderRecord::nextOnTransform
        std::size_t below = 0;            // records on the transforms under it
    };
    // The first record on `transform`, or null.
    ColliderRecord* find(const Transform* transform) const;
    // What is known of `transform`; null when neither it nor anything under it has records.
    // Valid once counted for the tree's shape as it is now.
    const Entry* entry(const Transform* transform) const;
    void add(const Transform* transform, ColliderRecord* record);
    void remove(const Transform* transform, ColliderRecord* record);
    // Notes a moved transform; one of the table with a new parent makes the counts stale.
    void noteMoved(const Transform& transform);
    // Counts the records below each ancestor again, if the tree changed shape since the last
    // count; records that come and go are counted as they do.
    void countAncestors();
    // Changes whenever a record comes or goes or the counts are made anew: a walk remembered at
    // one version reaches the same records at the same depths while it holds.
    unsigned version() const { return version_; }

private:
    std::size_t home(const Transform* key) const;
    // The entry holding `key`, or the empty one where it would go.
    std::size_t slotOf(const Transform* key) const;
    Entry& entryFor(const Transform* key);
    void erase(std::size_t slot);
    void grow();
    // Keeps the counts as records come and go, while they are not stale.
    void countUp(const Transform& transform);
    void countDown(const Transform* transform);

    std::vector<Entry> slots_;  // a power of two long, at most half full; linear probing
    std::size_t used_ = 0;
    bool countsStale_ = true;
    unsigned version_ = 1;
};

}  // namespace eng
