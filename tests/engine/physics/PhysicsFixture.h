// A scene with a physics world, object helpers and a probe that journals contact calls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng::testing {

// Gives physics tests a running engine with a world in it and turns contact callbacks into lines
// of text that tests can compare. The fixture adds the world, then loads an empty scene; a test
// fills that scene through the helpers, advances it with steps() and reads the journal, the world
// or the transforms. Probes made by probe() share one journal, so its order is the order of the
// calls across objects.
constexpr float kStep = Time::kFixedStep;

// Lines like "Cube enter Gem" (receiver's object, hook, the other collider's object).
class ContactProbe : public Component {
public:
    // Keeps a reference, so the journal must outlive every call the probe receives.
    explicit ContactProbe(std::vector<std::string>& journal) : journal_(journal) {}
    std::function<void(const Collision&)> onCollision;
    std::function<void(Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (onEnter) onEnter(other);
    }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(const Collision& c) override {
        note("hit", *c.collider);
        // Stored before the callback runs, so onCollision can already read it.
        last = c;
        if (onCollision) onCollision(c);
    }
    Collision last;

private:
    void note(const char* what, Collider& other) {
        journal_.push_back(object().name() + " " + what + " " + other.object().name());
    }
    std::vector<std::string>& journal_;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        world = &engine.addSystem(std::make_unique<PhysicsWorld>());
        // An empty builder leaves a loaded scene with only what the test itself spawns.
        engine.setSceneBuilder([](Scene&) {});
        engine.loadSceneNow("Physics");
    }
    Scene& scene() { return *engine.activeScene(); }

    SceneObject* object(const std::string& name, glm::vec3 position, SceneObject* parent = nullptr) {
        SceneObject* o = scene().spawn(name, parent);
        // A world position, set after parenting: the object lands there whatever its parent's
        // transform is.
        o->transform().setPosition(position);
        return o;
    }
    BoxCollider* box(SceneObject* o, glm::vec3 size = glm::vec3(1.0f), bool trigger = false) {
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return c;
    }
    Rigidbody* body(SceneObject* o, bool kinematic = false) {
        auto* b = o->addComponent<Rigidbody>();
        b->isKinematic = kinematic;
        return b;
    }
    ContactProbe* probe(SceneObject* o) { return o->addComponent<ContactProbe>(journal); }
    // A static slab whose top face is at height `top`.
    SceneObject* ground(float top = 0.0f) {
        SceneObject* g = object("Ground", {0, top - 0.5f, 0});
        box(g, {40, 1, 40});
        return g;
    }
    void steps(int n) {
        // One frame lasts exactly one fixed step.
        for (int i = 0; i < n; ++i) engine.runFrame(kStep);
    }
    int count(const std::string& line) const {
        int n = 0;
        // Whole lines must match; a match adds 1.
        for (const auto& l : journal) n += l == line;
        return n;
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
    std::vector<std::string> journal;
};

}  // namespace eng::testing
