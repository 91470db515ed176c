// ContactTracker: the step-to-step comparison of touching pairs.
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace eng {

// The binary search needs last_ sorted by pair: endStep leaves it so, and forget removes entries
// without reordering the rest.
bool ContactTracker::wasTouching(Pair pair) const {
    auto it = std::lower_bound(last_.begin(), last_.end(), pair, [](const Entry& e, const Pair& p) { return e.pair < p; });
    return it != last_.end() && it->pair == pair;
}

const std::vector<ContactTracker::Event>& ContactTracker::endStep() {
    auto byPair = [](const Entry& x, const Entry& y) { return x.pair < y.pair; };
    if (!std::is_sorted(current_.begin(), current_.end(), byPair)) std::sort(current_.begin(), current_.end(), byPair);
    // Repeats collapse: a pair with any trigger side is a trigger pair, whichever sample came first.
    std::size_t kept = 0;
    // Compacts in place: kept never passes i, so no unread entry is overwritten. Sorted touches
    // (1,2) solid, (1,2) trigger, (1,3) solid become (1,2) trigger, (1,3) solid, with kept at 2.
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (kept > 0 && current_[kept - 1].pair == current_[i].pair) {
            current_[kept - 1].trigger = current_[kept - 1].trigger || current_[i].trigger;
        } else {
            current_[kept++] = current_[i];
        }
    }
    current_.resize(kept);

    events_.clear();  // enters go here first
    stays_.clear();
    exits_.clear();
    collisions_.clear();
    std::size_t i = 0, j = 0;
    // Merges the two sorted lists, moving on whichever has the smaller pair. With last (1,2),
    // (1,4) and current (1,2), (1,3), all triggers, it yields a stay for (1,2), an enter for (1,3)
    // and, once current runs out, an exit for (1,4).
    while (i < current_.size() || j < last_.size()) {
        bool hasNow = i < current_.size();
        bool hasBefore = j < last_.size();
        if (hasNow && (!hasBefore || current_[i].pair < last_[j].pair)) {
            const Entry& now = current_[i++];
            if (now.trigger) events_.push_back({Change::TriggerEnter, now.pair});
            else collisions_.push_back({Change::CollisionEnter, now.pair});
        } else if (!hasNow || last_[j].pair < current_[i].pair) {
            const Entry& before = last_[j++];
            if (before.trigger) exits_.push_back({Change::TriggerExit, before.pair});
        } else {
            const Entry& now = current_[i++];
            const Entry& before = last_[j++];
            if (now.trigger == before.trigger) {
                if (now.trigger) stays_.push_back({Change::TriggerStay, now.pair});
            } else {
                // Turned from solid to trigger or back: it ends and begins anew.
                if (now.trigger) events_.push_back({Change::TriggerEnter, now.pair});
                else collisions_.push_back({Change::CollisionEnter, now.pair});
                // Trigger to solid gives both an exit and a collision enter; solid to trigger
                // gives the trigger enter alone, as the end of a collision has no event.
                if (before.trigger) exits_.push_back({Change::TriggerExit, before.pair});
            }
        }
    }
    // Swapping hands the old buffer to current_, whose capacity then serves the next step.
    last_.swap(current_);
    current_.clear();

    for (auto* group : {&stays_, &exits_, &collisions_}) events_.insert(events_.end(), group->begin(), group->end());
    return events_;
}

void ContactTracker::forget(Id id) {
    auto involves = [id](const Entry& e) { return e.pair.a == id || e.pair.b == id; };
    // With the pair gone from last_, the next endStep finds nothing to end, hence no exit event.
    // If the id touches again, it counts as an enter.
    std::erase_if(last_, involves);
    std::erase_if(current_, involves);
}

void ContactTracker::clear() {
    last_.clear();
    current_.clear();
}

}  // namespace eng
