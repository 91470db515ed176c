// ContactTracker: the step-to-step comparison of touching pairs.
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace eng {

void ContactTracker::touch(Pair pair, bool trigger) {
    auto [it, inserted] = current_.emplace(pair, trigger);
    // A pair with any trigger side is a trigger pair, whichever sample came first.
    if (!inserted) it->second = it->second || trigger;
}

std::vector<ContactTracker::Event> ContactTracker::endStep() {
    std::vector<Event> enters, stays, exits, collisions;
    for (const auto& [pair, trigger] : current_) {
        auto before = last_.find(pair);
        bool continues = before != last_.end() && before->second == trigger;
        if (trigger) {
            (continues ? stays : enters).push_back({continues ? Change::TriggerStay : Change::TriggerEnter, pair});
        } else if (!continues) {
            collisions.push_back({Change::CollisionEnter, pair});
        }
    }
    for (const auto& [pair, trigger] : last_) {
        auto now = current_.find(pair);
        bool ended = now == current_.end() || now->second != trigger;
        if (ended && trigger) exits.push_back({Change::TriggerExit, pair});
    }
    last_ = std::move(current_);
    current_.clear();

    std::vector<Event> events;
    events.reserve(enters.size() + stays.size() + exits.size() + collisions.size());
    for (auto* group : {&enters, &stays, &exits, &collisions}) events.insert(events.end(), group->begin(), group->end());
    return events;
}

void ContactTracker::forget(Id id) {
    std::erase_if(last_, [id](const auto& entry) { return entry.first.a == id || entry.first.b == id; });
    std::erase_if(current_, [id](const auto& entry) { return entry.first.a == id || entry.first.b == id; });
}

void ContactTracker::clear() {
    last_.clear();
    current_.clear();
}

}  // namespace eng
