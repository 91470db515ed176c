// ContactTracker: which collider pairs touched last step, and what changed in this one.
//
// The world reports every pair it finds touching in a step; endStep() compares them with the
// step before and lists the changes in dispatch order: trigger enters, trigger stays, trigger
// exits, collision enters (collisions that go on or end are not reported). Each group is sorted
// by pair. A pair that turns from solid to trigger, or back, ends and begins again.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class ContactTracker {
public:
    using Id = std::uint64_t;

    struct Pair {
        Id a = 0;  // the smaller id
        Id b = 0;
        auto operator<=>(const Pair&) const = default;
    };
    static Pair pairOf(Id x, Id y) { return x < y ? Pair{x, y} : Pair{y, x}; }

    enum class Change { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        Change change;
        Pair pair;
    };

    // A pair touching in this step; repeats collapse.
    void touch(Pair pair, bool trigger) { current_.push_back({pair, trigger}); }
    // Whether the pair was touching at the end of the last step.
    bool wasTouching(Pair pair) const;
    // Ends the step: this step's pairs become the last ones. The list lives until the next call.
    const std::vector<Event>& endStep();
    // Drops every pair of `id` without reporting it (a collider that left).
    void forget(Id id);
    void clear();
    std::size_t touchingPairs() const { return last_.size(); }

private:
    struct Entry {
        Pair pair;
        bool trigger = false;
    };
    // Sorted by pair: a step compares the two lists in one walk, with no allocation once warm.
    std::vector<Entry> last_;
    std::vector<Entry> current_;  // in the order touched, until endStep sorts it
    std::vector<Event> events_;
    std::vector<Event> stays_, exits_, collisions_;
};

}  // namespace eng
