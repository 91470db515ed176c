// PhysicsWorld: the rigid-body simulation of the active scene, an engine System (Bullet inside).
//
// Colliders, rigid bodies and joints sign themselves in when they become active and out when they
// stop; the world builds what it needs from them at the start of the next step. One fixed step:
//   1. Bodies and colliders follow changes of hierarchy, fields and scale.
//   2. Kinematic bodies and static colliders take their transforms' world poses; a dynamic body
//      whose transform was moved by code jumps there, keeping its velocity. Riding bodies settle
//      in their parents (StackSettle.cpp).
//   3. Gathered forces apply; the simulation advances dt (gravity (0, -9.81, 0) by default).
//   4. Dynamic bodies write their poses back to their transforms, parents before children.
//   5. Contacts are compared with the last step's and the events go out in this order: trigger
//      enters, trigger stays, trigger exits, collision enters; within each, by the order in
//      which the colliders signed in.
// Contact rules:
//   - Two colliders pair when at least one has a body (kinematic counts); two colliders of one
//     body never pair, nor two bodies riding one root (Rigidbody::settleInParent), nor a body
//     and the column it has just left, until they are apart. Only two solid colliders with a
//     dynamic body between them push apart.
//   - A solid pair begins when it overlaps deeper than a millimetre, or touches while closing
//     in: faces that merely lie flush (a cube gliding under the wall piece above it) do not. A
//     riding body whose fall its settling ends on a collider (a cube dropping into a pit) lands
//     flush and still, yet that contact begins, closing at the speed of the fall.
//   - A body or collider that goes wakes the sleeping bodies around it.
//   - An event goes to the active components of each collider's object and, when it differs, of
//     the object of the collider's body. An event is dropped when an earlier handler of the same
//     step has switched off or destroyed one of its colliders.
//   - A collider switched off or destroyed ends its contacts without exit calls.
// Depends on: core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/System.h"
#include "engine/physics/WorldCensus.h"

namespace eng {

class Collider;
class Joint;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

enum class QueryTriggers { Collide, Ignore };

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    void fixedStep(Engine& engine, float dt) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;
    // One step outside the engine's frame (tools, benchmarks); fixedStep calls it.
    void step(float dt);

    // The nearest collider along the ray within maxDistance, against the current transforms.
    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      QueryTriggers triggers = QueryTriggers::Collide);

    struct Stats {
        std::size_t colliders = 0;
        std::size_t bodies = 0;
        std::size_t joints = 0;
        std::size_t touchingPairs = 0;
        std::size_t objects = 0;  // in Bullet's world: bodies, and colliders with objects of their own
        std::size_t riders = 0;   // bodies riding a column, in Bullet's world
        std::size_t constraints = 0;  // joints in Bullet's world (neither end parked)
        std::uint64_t steps = 0;  // taken since the world was made
    };
    Stats stats() const;
    // Bullet's world as it stands, object by object (WorldCensus.h); costs nothing unless asked.
    std::vector<CensusObject> census() const;

    // Sign-in and sign-out, called by the components themselves; not for game code.
    void add(Collider& collider);
    void remove(Collider& collider);
    void changed(Collider& collider);  // a setting changed
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Joint& joint);
    void remove(Joint& joint);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
