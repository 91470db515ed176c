// A bare Bullet world that holds, frame by frame, the bodies the game's world held.
//
// CensusScript records, after every game frame, what the engine's Bullet world holds
// (PhysicsWorld::census): which objects came and went in that frame (an object whose shape,
// kind, groups or pairing changed counts as gone and come again, as the engine takes it out of
// Bullet's world and puts it back), where every object that is not simulated (static colliders,
// the column's riders and other kinematic bodies) stood, and how many fixed steps the frame took.
//
// CensusWorld replays it on Bullet alone: the same shapes (boxes, spheres, capsules with their
// margins, compounds built as the engine builds them), flags, body settings (mass, inertia,
// gravity, damping, factors, sleep thresholds, swept-sphere settings) and objects added in the
// game's order, removed in the frame the game removed them; each frame it places what the game
// placed and steps stepSimulation(step, 0) as many times as the game stepped, as the engine
// calls it. Dynamic bodies enter where and as fast as the game had them and from then on fall
// under Bullet's own simulation. The pairs the engine's pair filter refuses are refused by
// collision groups instead, which costs Bullet nothing: statics never with statics, a column's
// riders (and their triggers) never with each other, a body that left a column never with that
// column's riders until the game lets them pair again. It starts warm, as the game's world is at
// the start of a stretch: broadphase settled, pairs and manifolds made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace bench {

struct CensusScript {
    struct Frame {
        int steps = 0;
        std::vector<std::size_t> removed;  // indices into `objects`, in the game's order
        std::vector<std::size_t> added;
        std::vector<std::pair<std::size_t, btTransform>> moved;  // not simulated, placed anew
        std::size_t objects = 0;  // in the game's world after the frame
        std::size_t riders = 0;
        std::size_t constraints = 0;
    };
    std::vector<eng::CensusObject> objects;  // every object seen, as it was when it came
    std::vector<std::size_t> start;          // in the world when the script begins, in Bullet's order
    std::vector<Frame> frames;
    // Objects that share a body and are not told apart by groups (a body not riding, with a
    // collider object of its own): their pairs reach Bullet's narrow phase, which refuses them.
    std::size_t unsplitOwners = 0;
};

// Records a script from a game's world.
class CensusRecorder {
public:
    CensusRecorder(CensusScript& into, const eng::PhysicsWorld& world);
    // After each game frame.
    void frame(const eng::PhysicsWorld& world);

private:
    struct Held {
        std::size_t index;
        btTransform pose;
    };
    using Key = std::pair<std::uint64_t, const void*>;
    std::size_t take(const eng::CensusObject& object);
    CensusScript& script_;
    std::map<Key, Held> held_;
    std::vector<std::size_t> order_;  // in the game's world now
    std::uint64_t steps_ = 0;
};

class CensusWorld {
public:
    explicit CensusWorld(const CensusScript& script, float step);
    ~CensusWorld();
    CensusWorld(const CensusWorld&) = delete;
    CensusWorld& operator=(const CensusWorld&) = delete;

    // The next frame of the script (there must be one): the game's changes, then its steps.
    // Returns the steps taken.
    int frame();
    std::size_t objects() const { return static_cast<std::size_t>(world_.getNumCollisionObjects()); }
    std::size_t riders() const { return riders_; }

private:
    void add(std::size_t index);
    void remove(std::size_t index);
    btCollisionShape* shapeOf(const eng::CensusObject& object);
    void pairing(const eng::CensusObject& object, int& group, int& mask);
    int columnBit(const void* column);

    const CensusScript& script_;
    float step_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> live_;  // by script index; null when out
    std::map<const void*, int> columnBits_;
    std::size_t riders_ = 0;
    std::size_t frame_ = 0;
};

}  // namespace bench
