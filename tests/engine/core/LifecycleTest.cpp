/*
 * Runs a real Engine frame by frame over small scenes built in code and checks which hooks
 * components receive, in what order and how often, and how references and lookups treat objects
 * that are inactive or destroyed. A test builds its scene through the fixture, advances it with
 * runFrame() and reads the journal, to which the probes append one line per hook. As the probes of
 * a test share one journal, the position of a line gives the order of calls across objects.
 * Objects made with createObject() get no hooks until finishBuilding(), so a test can switch them
 * off first; spawn() needs no such second step.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Engine.h"

namespace eng {
namespace {

using testing::Journal;
using testing::Probe;

// Sixty of these frames make one second of game time. The frame counts in the tests on delays and
// fixed steps are worked out from this.
constexpr float kDt = 1.0f / 60.0f;

class LifecycleTest : public ::testing::Test {
protected:
    // The builder runs inside loadSceneNow(), so pointers it stores in a test's local variables
    // are ready when this returns.
    void loadScene(const std::function<void(Scene&)>& build) {
        engine.setSceneBuilder(build);
        engine.loadSceneNow("Probe");
    }
    Journal journal;  // outlives the engine, whose teardown still reports to it
    Engine engine;
};

TEST_F(LifecycleTest, CreationSetUpsOfASceneRunBeforeAnyStart) {
    loadScene([&](Scene& s) {
        SceneObject* a = s.createObject("A");
        a->addComponent<Probe>(journal, "a1");
        a->addComponent<Probe>(journal, "a2");
        SceneObject* b = s.createObject("B", a);
        b->addComponent<Probe>(journal, "b");
        // Finishing the root covers its subtree: B gets its awake without a call of its own.
        s.finishBuilding(*a);
    });
    engine.runFrame(kDt);
    auto at = [&](const char* l) { return journal.indexOf(l); };
    // Within a scene, awake goes through the components of one object in the order they were
    // added, then on to its child.
    EXPECT_LT(at("a1:awake"), at("a2:awake"));
    EXPECT_LT(at("a2:awake"), at("b:awake"));
    EXPECT_LT(at("b:awake"), at("a1:start"));
    EXPECT_LT(at("a1:start"), at("a2:start"));
    // B belongs to the last object and a1 to the first, so this shows that no update runs while a
    // later object still waits for its start.
    EXPECT_LT(at("b:start"), at("a1:update"));
    EXPECT_EQ(journal.count("a1:start"), 1);
}

TEST_F(LifecycleTest, InactiveObjectIsSetUpOnFirstActivationOnly) {
    SceneObject* hidden = nullptr;
    loadScene([&](Scene& s) {
        hidden = s.createObject("Hidden");
        // The object is switched off before finishBuilding(), which therefore leaves it without
        // set-up.
        hidden->setActive(false);
        hidden->addComponent<Probe>(journal, "h");
        s.finishBuilding(*hidden);
    });
    engine.runFrame(kDt);
    EXPECT_EQ(journal.count("h:awake"), 0);
    hidden->setActive(true);
    // The awake runs inside setActive() and does not wait for the next frame.
    EXPECT_EQ(journal.count("h:awake"), 1);
    engine.runFrame(kDt);
    hidden->setActive(false);
    hidden->setActive(true);
    engine.runFrame(kDt);
    EXPECT_EQ(journal.count("h:awake"), 1);
    EXPECT_EQ(journal.count("h:start"), 1);
    // Two enables come from the first activation and from the off-and-on above. The one disable
    // comes from that same switch; turning the object off while it was being built counts for
    // nothing.
    EXPECT_EQ(journal.count("h:enable"), 2);
    EXPECT_EQ(journal.count("h:disable"), 1);
}

TEST_F(LifecycleTest, ChildOfInactiveParentGetsNoCalls) {
    SceneObject* parent = nullptr;
    loadScene([&](Scene& s) {
        parent = s.createObject("Parent");
        SceneObject* child = s.createObject("Child", parent);
        child->addComponent<Probe>(journal, "c");
        // The child already has its component when the parent is switched off, yet no hook has
        // run, because finishBuilding() has not been called.
        parent->setActive(false);
        s.finishBuilding(*parent);
    });
    engine.runFrame(kDt);
    EXPECT_TRUE(journal.lines.empty());
    // find() treats a child as inactive when its parent is, though the child itself was never
    // switched off.
    EXPECT_EQ(engine.activeScene()->find("Child"), nullptr);
    parent->setActive(true);
    engine.runFrame(kDt);
    // Only the second frame counts; the first passed while the parent was inactive.
    EXPECT_EQ(journal.count("c:update"), 1);
}

TEST_F(LifecycleTest, DestroyedObjectTestsAsGoneAtOnceAndIsFreedAtFrameEnd) {
    SceneObject* obj = nullptr;
    loadScene([&](Scene& s) {
        obj = s.spawn("Doomed");
        obj->addComponent<Probe>(journal, "d");
        s.spawn("Child", obj);
    });
    Ref<SceneObject> ref(obj);
    Ref<Probe> probe(obj->getComponent<Probe>());
    engine.runFrame(kDt);
    engine.activeScene()->destroy(obj);
    // No frame has run since destroy(), so the object's memory still exists, but references to it
    // and to its component already test as empty.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_EQ(engine.activeScene()->find("Child"), nullptr);
    // The destroy hook runs within the destroy() call. The count would be 2 if freeing the object
    // reported again.
    EXPECT_EQ(journal.count("d:destroy"), 1);
    engine.runFrame(kDt);
    EXPECT_EQ(journal.count("d:update"), 1);  // only the frame before
    // The child was never destroyed by name; it goes with its parent.
    EXPECT_TRUE(engine.activeScene()->objects().empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsTime) {
    SceneObject* obj = nullptr;
    loadScene([&](Scene& s) { obj = s.spawn("Effect"); });
    Ref<SceneObject> ref(obj);
    engine.activeScene()->destroy(obj, 0.1f);
    // A delay of 0.1 s is six frames. After five (0.083 s) the object must still be there, and
    // after seven (0.117 s) it must be gone. The sixth is not checked, since rounding in the
    // summed time decides it.
    for (int i = 0; i < 5; ++i) engine.runFrame(kDt);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 2; ++i) engine.runFrame(kDt);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedDestroysEachWaitTheirOwnTime) {
    std::vector<Ref<SceneObject>> effects;
    loadScene([&](Scene& s) {
        for (int i = 0; i < 3; ++i) effects.emplace_back(s.spawn("Effect" + std::to_string(i)));
    });
    Scene& scene = *engine.activeScene();
    // The delays are deliberately neither rising nor falling, so handling them in the order of the
    // calls would give wrong results.
    scene.destroy(effects[0].get(), 0.1f);
    scene.destroy(effects[1].get(), 0.3f);
    scene.destroy(effects[2].get(), 0.05f);
    auto alive = [&] { return std::vector<bool>{bool(effects[0]), bool(effects[1]), bool(effects[2])}; };
    for (int i = 0; i < 4; ++i) engine.runFrame(kDt);  // 0.07 s
    EXPECT_EQ(alive(), (std::vector<bool>{true, true, false}));
    for (int i = 0; i < 3; ++i) engine.runFrame(kDt);  // 0.12 s
    EXPECT_EQ(alive(), (std::vector<bool>{false, true, false}));
    for (int i = 0; i < 12; ++i) engine.runFrame(kDt);  // 0.32 s
    EXPECT_EQ(alive(), (std::vector<bool>{false, false, false}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeIsSetUpAndRemovable) {
    SceneObject* obj = nullptr;
    loadScene([&](Scene& s) { obj = s.spawn("Host"); });
    auto* probe = obj->addComponent<Probe>(journal, "p");
    // The host is already set up, so the new component is set up at once, inside addComponent().
    EXPECT_EQ(journal.count("p:awake"), 1);
    engine.runFrame(kDt);
    EXPECT_EQ(obj->getComponent<Probe>(), probe);
    Ref<Probe> ref(probe);
    obj->removeComponent(probe);
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj->getComponent<Probe>(), nullptr);
    engine.runFrame(kDt);
    // One update comes from the single frame before the removal, and none from the frame after it.
    EXPECT_EQ(journal.count("p:update"), 1);
    EXPECT_EQ(journal.count("p:destroy"), 1);
}

// Has start() only: the engine stops calling its empty update() and fixedUpdate().
class StartOnly : public Component {
public:
    explicit StartOnly(Journal& journal) : journal_(journal) {}
    void start() override { journal_.lines.push_back("only:start"); }

private:
    Journal& journal_;
};

TEST_F(LifecycleTest, StartsRunInCreationOrderWhateverOrderObjectsWakeIn) {
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    loadScene([&](Scene& s) {
        first = s.createObject("First");
        first->addComponent<Probe>(journal, "first");
        second = s.createObject("Second");
        second->addComponent<Probe>(journal, "second");
        s.spawn("Plain")->addComponent<StartOnly>(journal);
        // Both objects are switched off before they are finished, so that the test can wake them
        // in an order of its own.
        first->setActive(false);
        second->setActive(false);
        s.finishBuilding(*first);
        s.finishBuilding(*second);
    });
    // Second wakes before First, the reverse of creation. Starts must still follow creation order.
    second->setActive(true);
    first->setActive(true);
    // Switched off and on again before its first frame: still one start.
    second->getComponent<Probe>()->setEnabled(false);
    second->getComponent<Probe>()->setEnabled(true);
    for (int i = 0; i < 3; ++i) engine.runFrame(kDt);
    EXPECT_LT(journal.indexOf("first:start"), journal.indexOf("second:start"));
    EXPECT_EQ(journal.count("second:start"), 1);
    EXPECT_EQ(journal.count("only:start"), 1);
    // Three updates in three frames show that an object gets its start and its first update in the
    // same frame.
    EXPECT_EQ(journal.count("first:update"), 3);
    EXPECT_EQ(journal.count("second:update"), 3);
}

// Destroys its target from its own update(), before the target's turn comes.
class Destroyer : public Component {
public:
    SceneObject* target = nullptr;
    void update() override {
        if (target) scene().destroy(target);
        // The pointer is cleared so that the target is destroyed once; after the frame ends it
        // would point to freed memory.
        target = nullptr;
    }
};

TEST_F(LifecycleTest, ObjectDestroyedByAnEarlierUpdateGetsNoUpdate) {
    SceneObject* victim = nullptr;
    loadScene([&](Scene& s) {
        // Killer is spawned before Victim, so its update comes first in the frame.
        auto* killer = s.spawn("Killer")->addComponent<Destroyer>();
        victim = s.spawn("Victim");
        victim->addComponent<Probe>(journal, "victim");
        killer->target = victim;
    });
    engine.runFrame(kDt);
    engine.runFrame(kDt);
    // All starts run ahead of the updates, so the victim still gets its start in the frame that
    // destroys it.
    EXPECT_EQ(journal.count("victim:start"), 1);
    EXPECT_EQ(journal.count("victim:update"), 0);
    EXPECT_EQ(journal.count("victim:destroy"), 1);
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedTime) {
    loadScene([&](Scene& s) { s.spawn("F")->addComponent<Probe>(journal, "f"); });
    for (int i = 0; i < 60; ++i) engine.runFrame(kDt);
    // Sixty frames are one second, and 50 steps in that time mean a fixed step of 0.02 s. Some
    // frames therefore run no fixed step at all.
    EXPECT_EQ(journal.count("f:fixed"), 50);
}

TEST_F(LifecycleTest, SceneLoadTakesEffectAtFrameEndAndQuitNotifiesOnce) {
    // The scene's name serves as object name and probe label, so journal lines show which scene
    // they came from.
    engine.setSceneBuilder([&](Scene& s) { s.spawn(s.name())->addComponent<Probe>(journal, s.name()); });
    engine.loadSceneNow("First");
    engine.runFrame(kDt);
    engine.loadScene("Second");
    // loadScene() only records the request: the old scene stays active until the next frame ends.
    EXPECT_EQ(engine.activeSceneName(), "First");
    engine.runFrame(kDt);
    EXPECT_EQ(engine.activeSceneName(), "Second");
    EXPECT_EQ(journal.count("First:destroy"), 1);
    engine.requestQuit();
    engine.runFrame(kDt);
    // The requested quit was already carried out in the frame before, so this direct call must not
    // notify the components again.
    engine.quit();
    EXPECT_EQ(journal.count("Second:quit"), 1);
    EXPECT_TRUE(engine.hasQuit());
}

TEST_F(LifecycleTest, FindByNamePathAndTag) {
    loadScene([&](Scene& s) {
        SceneObject* player = s.spawn("Player");
        SceneObject* cubes = s.spawn("Cubes", player);
        cubes->setTag("Stack");
        s.spawn("Cube", cubes);
    });
    Scene& s = *engine.activeScene();
    ASSERT_NE(s.find("Player/Cubes/Cube"), nullptr);
    EXPECT_EQ(s.find("Player/Cubes"), s.findWithTag("Stack"));
    // A path that fails at its last part gives null and not the deepest object that matched.
    EXPECT_EQ(s.find("Player/Nope"), nullptr);
    EXPECT_EQ(s.findAllWithTag("Stack").size(), 1u);
}

TEST_F(LifecycleTest, TagLookupsKeepCreationOrderThroughRetagsAndDestroys) {
    std::vector<SceneObject*> o;
    loadScene([&](Scene& s) {
        for (const char* name : {"A", "B", "C", "D"}) o.push_back(s.spawn(name));
    });
    Scene& s = *engine.activeScene();
    using List = std::vector<SceneObject*>;
    // Tagged out of creation order.
    o[2]->setTag("Gem");
    o[0]->setTag("Gem");
    o[3]->setTag("Gem");
    // The tag was given in the order C, A, D, but the result follows creation order: A, C, D.
    EXPECT_EQ(s.findAllWithTag("Gem"), (List{o[0], o[2], o[3]}));
    EXPECT_EQ(s.findWithTag("Gem"), o[0]);

    o[0]->setTag("Barrier");
    o[3]->setActive(false);
    // A has moved to another tag and D is inactive, which leaves C.
    EXPECT_EQ(s.findAllWithTag("Gem"), List{o[2]});
    EXPECT_EQ(s.findWithTag("Barrier"), o[0]);
    // An object that was never given a tag is found under "Untagged".
    EXPECT_EQ(s.findAllWithTag("Untagged"), List{o[1]});

    s.destroy(o[2]);
    EXPECT_EQ(s.findWithTag("Gem"), nullptr);
    engine.runFrame(kDt);
    o[3]->setActive(true);
    SceneObject* late = s.spawn("E");
    late->setTag("Gem");
    // D comes back at its place by creation, ahead of the newer E.
    EXPECT_EQ(s.findAllWithTag("Gem"), (List{o[3], late}));
}

TEST_F(LifecycleTest, NameLookupsKeepCreationOrderThroughRenamesAndDestroys) {
    std::vector<SceneObject*> o;
    loadScene([&](Scene& s) {
        for (const char* name : {"A", "B", "C"}) o.push_back(s.spawn(name));
    });
    Scene& s = *engine.activeScene();
    // Renamed to a name a later object has: the earlier one is found first.
    o[2]->setName("Cube");
    o[0]->setName("Cube");
    EXPECT_EQ(s.find("Cube"), o[0]);
    // The old name must stop matching as soon as the object is renamed.
    EXPECT_EQ(s.find("A"), nullptr);
    o[0]->setActive(false);
    // With the earlier match inactive, the search goes on to the next object of that name.
    EXPECT_EQ(s.find("Cube"), o[2]);

    // Renamed and retagged after being destroyed: once freed, nothing of it is left to find.
    s.destroy(o[2]);
    // The object may still be touched here because it is freed only when the frame ends. After the
    // runFrame() below, o[2] must not be used.
    o[2]->setName("B");
    o[2]->setTag("Gem");
    EXPECT_EQ(s.find("B"), o[1]);
    engine.runFrame(kDt);
    EXPECT_EQ(s.find("B"), o[1]);
    EXPECT_EQ(s.findWithTag("Gem"), nullptr);
    EXPECT_EQ(s.find("Cube"), nullptr);
    // The whole name is "B/x", so a search for "B" must not take it for a match. Once renamed to
    // "B", it is found only after the older B is destroyed.
    SceneObject* late = s.spawn("B/x");
    EXPECT_EQ(s.find("B"), o[1]);
    late->setName("B");
    s.destroy(o[1]);
    EXPECT_EQ(s.find("B"), late);
}

}  // namespace
}  // namespace eng
