// WorldCensus: what Bullet's world behind a PhysicsWorld holds right now, as plain data: every
// collision object in Bullet's own order with its shape, pose, pairing and body settings, read
// back so that the same world can be rebuilt on Bullet alone; nothing in the game reads it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// One convex shape as Bullet holds it, at an offset from its object (identity unless compound).
struct CensusPart {
    enum class Kind { Box, Sphere, Capsule, Other };
    Kind kind = Kind::Other;
    glm::vec3 halfExtents{0.0f};  // a box's, margin included (what btBoxShape is built from)
    float radius = 0.0f;          // a sphere's or a capsule's
    float height = 0.0f;          // a capsule's, between its caps' centres
    int axis = 1;                 // a capsule's
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const CensusPart&) const = default;
};

struct CensusObject {
    // Which object this is: its engine record's id and Bullet's object, together unique for as
    // long as the object is in the world.
    std::uint64_t id = 0;
    const void* handle = nullptr;
    enum class Kind { Static, Kinematic, Dynamic };
    Kind kind = Kind::Static;
    bool body = false;      // a rigid body (else a collider object of its own)
    bool trigger = false;   // no contact response
    bool compound = false;  // the parts are children of a compound shape
    std::vector<CensusPart> parts;
    int collisionFlags = 0;
    int bodyFlags = 0;
    int activation = 0;
    int group = 0;  // as Bullet's broadphase has them
    int mask = 0;
    // Pairing beyond the groups, as the world's pair filter applies it: objects of one owner
    // (body) never pair, nor two of one ridden column, nor an object with the column it left.
    std::uint64_t owner = 0;
    const void* column = nullptr;
    const void* leftColumn = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Rigid bodies only.
    float inverseMass = 0.0f;
    glm::vec3 localInertia{0.0f};
    glm::vec3 gravity{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    glm::vec3 linearFactor{1.0f};
    glm::vec3 angularFactor{1.0f};
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float linearSleep = 0.0f;
    float angularSleep = 0.0f;
    float ccdThreshold = 0.0f;
    float ccdRadius = 0.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
    // Whether Bullet would have to be told anew to hold `other` in its place: everything but
    // where it is and how it moves.
    bool sameBuild(const CensusObject& other) const;
};

}  // namespace eng
