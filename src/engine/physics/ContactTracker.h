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
#include <map>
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
    void touch(Pair pair, bool trigger);
    // Whether the pair was touching at the end of the last step.
    bool wasTouching(Pair pair) const { return last_.contains(pair); }
    // Ends the step: this step's pairs become the last ones.
    std::vector<Event> endStep();
    // Drops every pair of `id` without reporting it (a collider that left).
    void forget(Id id);
    void clear();
    std::size_t touchingPairs() const { return last_.size(); }

private:
    std::map<Pair, bool> last_;     // pair -> trigger
    std::map<Pair, bool> current_;
};

}  // namespace eng
