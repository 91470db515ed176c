// Switched-off components leave the update loops and come back at their place: whatever is
// switched on or off during a loop, updates run in creation order, each at most once a loop, and
// one switched on ahead of the loop's place runs in that same loop.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 50.0f;  // one fixed step a frame

class Actor : public Component {
public:
    Actor(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    std::function<void()> onUpdate, onFixed;
    void update() override {
        journal_.push_back(label_);
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void fixedUpdate() override {
        journal_.push_back(label_ + "'");
        if (onFixed) std::exchange(onFixed, nullptr)();
    }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

struct Case {
    const char* name;
    // Given the five actors a..e, set up what the frames after the first do.
    std::function<void(std::vector<Actor*>&)> script;
    std::vector<std::vector<std::string>> frames;  // what runs in the second, third and fourth
};

class UpdateOrderTest : public ::testing::TestWithParam<Case> {};

TEST_P(UpdateOrderTest, KeepsCreationOrderThroughSwitches) {
    std::vector<std::string> journal;
    Engine engine;
    std::vector<Actor*> actors;
    engine.setSceneBuilder([&](Scene& s) {
        for (const char* label : {"a", "b", "c", "d", "e"})
            actors.push_back(s.spawn(label)->addComponent<Actor>(journal, label));
    });
    engine.loadSceneNow("Order");
    engine.runFrame(kFrame);
    GetParam().script(actors);
    for (std::size_t f = 0; f < GetParam().frames.size(); ++f) {
        journal.clear();
        engine.runFrame(kFrame);
        EXPECT_EQ(journal, GetParam().frames[f]) << "frame " << f + 2;
    }
}

// `then` runs in the actor's update of the frame after the next one.
void nextFrame(Actor* actor, std::function<void()> then) {
    actor->onUpdate = [actor, then] { actor->onUpdate = then; };
}

using V = std::vector<std::string>;
const V kAll{"a'", "b'", "c'", "d'", "e'", "a", "b", "c", "d", "e"};
const Case kCases[] = {
    // c is out of both loops for a frame; a puts it back ahead of the update loop's place.
    {"SwitchedOnAheadRunsThisLoop",
     [](std::vector<Actor*>& a) {
         a[2]->setEnabled(false);
         nextFrame(a[0], [c = a[2]] { c->setEnabled(true); });
     },
     {V{"a'", "b'", "d'", "e'", "a", "b", "d", "e"}, V{"a'", "b'", "d'", "e'", "a", "b", "c", "d", "e"}, kAll}},
    // b comes back behind the fixed loop's place: the loop goes on with e, once.
    {"SwitchedOnBehindRunsNextLoop",
     [](std::vector<Actor*>& a) {
         a[1]->object().setActive(false);
         a[3]->onUpdate = [d = a[3], b = a[1]] { d->onFixed = [b] { b->object().setActive(true); }; };
     },
     {V{"a'", "c'", "d'", "e'", "a", "c", "d", "e"}, V{"a'", "c'", "d'", "e'", "a", "b", "c", "d", "e"}, kAll}},
    {"SwitchedOffByAnEarlierOneMissesTheLoop",
     [](std::vector<Actor*>& a) { a[0]->onUpdate = [d = a[3]] { d->setEnabled(false); }; },
     {V{"a'", "b'", "c'", "d'", "e'", "a", "b", "c", "e"}, V{"a'", "b'", "c'", "e'", "a", "b", "c", "e"}}},
    {"OffAndOnAgainWithinALoop",
     [](std::vector<Actor*>& a) {
         a[4]->setEnabled(false);
         a[0]->onUpdate = [a0 = a[0], e = a[4]] {
             a0->onFixed = [e] {
                 e->setEnabled(true);
                 e->setEnabled(false);
                 e->setEnabled(true);
             };
         };
     },
     {V{"a'", "b'", "c'", "d'", "a", "b", "c", "d"}, kAll, kAll}},
    // b and c go back behind the update loop's place, e ahead of it.
    {"ManySwitchedOnAtOnce",
     [](std::vector<Actor*>& a) {
         for (std::size_t i : {1u, 2u, 4u}) a[i]->setEnabled(false);
         nextFrame(a[3], [a] {
             for (std::size_t i : {4u, 2u, 1u}) a[i]->setEnabled(true);
         });
     },
     {V{"a'", "d'", "a", "d"}, V{"a'", "d'", "a", "d", "e"}, kAll}},
};

INSTANTIATE_TEST_SUITE_P(Switches, UpdateOrderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace eng
