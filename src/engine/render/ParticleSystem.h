// ParticleSystem: camera-facing particles emitted in world space, in bursts and at a steady rate.
//
// play() starts a cycle of `duration` seconds: the burst fires at its start, the rate emits
// through it; a looping system starts over. Particles live `startLifetime` seconds, fly from the
// object in a cone of shapeAngle degrees around its forward (180 = all directions) and take their
// colour from startColor times colourOverLifetime. With stopAction Destroy the object destroys
// itself once the cycle is over and the last particle has died (effect templates); with Disable
// it switches itself off instead, to be shown again with replay() (a kept copy of an effect).
// Randomness comes from its own generator, so effects never disturb the game's random draws.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/core/Random.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace eng {

template <class C>
class FieldTable;

class ParticleSystem : public Component {
public:
    // Editor fields, for content files (defined with the render registration).
    static void declareFields(FieldTable<ParticleSystem>& f);

    enum class StopAction { None, Destroy, Disable };

    // Content may ask for at most this many particles in a burst, alive at once, or per second:
    // far above any effect's need, far below what would exhaust memory.
    static constexpr int kMaxParticleCount = 10000;

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        glm::vec4 color{1.0f};
    };

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 0.2f;
    glm::vec4 startColor{1.0f};
    float rateOverTime = 0.0f;  // particles per second while playing
    int burstCount = 0;         // particles at the start of each cycle
    float gravity = 0.0f;       // downward acceleration, units per second squared
    float shapeAngle = 25.0f;
    float endSizeScale = 1.0f;  // size multiplier reached at the end of a particle's life
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    int maxParticles = 1000;
    StopAction stopAction = StopAction::None;
    std::shared_ptr<Material> material;  // null: unlit white

    void play();
    // Starts over as a copy made now would: no particles, the generator seeded as at creation,
    // played when playOnAwake.
    void replay();
    // Stops emitting; live particles run out their lives unless `clear`.
    void stop(bool clear = false);
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour a particle shows now.
    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void awake() override;
    void onEnable() override { RenderRegistry::joined(*this); }
    void onDisable() override { RenderRegistry::left(*this); }
    void update() override;

private:
    void spawnOne();
    void seedRandom();

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
};

}  // namespace eng
