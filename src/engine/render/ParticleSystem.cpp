// ParticleSystem: emission, motion and the self-destroying end.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Simulates particles on the CPU. awake seeds the generator before play, because play fires a
// burst at once and spawning draws random numbers. Each update then ages, moves and removes
// particles, emits new ones, and finally applies the stop action when nothing is playing or alive.
// Everything that emits goes through emit, which holds the cap.
void ParticleSystem::awake() {
    seedRandom();
    if (playOnAwake) play();
}

void ParticleSystem::seedRandom() {
    // A seed from what the effect is and when it appeared: repeatable run to run.
    auto seed = std::hash<std::string>{}(object().name()) ^
                (static_cast<std::uint64_t>(engine().time().frameCount) * 0x9E3779B97F4A7C15ull);
    random_.reseed(seed);
}

void ParticleSystem::replay() {
    particles_.clear();
    playing_ = false;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    seedRandom();
    if (playOnAwake) play();
}

// Live particles stay and the generator runs on; replay is the call that resets both.
void ParticleSystem::play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    emit(burstCount);
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

// Particles over the cap are dropped, not owed: with 995 alive and a cap of 1000, a burst of 10
// adds 5.
void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        spawnOne();
}

void ParticleSystem::spawnOne() {
    // A direction in the cone: uniform in solid angle around the forward axis.
    float maxAngle = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
    // Equal steps of the cosine cover equal areas of the sphere. At 180 degrees a draw of 0.5
    // gives 1 - 0.5 * 2 = 0, a direction at right angles to forward.
    float cosT = 1.0f - random_.value() * (1.0f - std::cos(maxAngle));
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = random_.value() * glm::two_pi<float>();
    glm::vec3 local(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * startSpeed;
    // Keeps the divisions by lifetime in colorOf and sizeOf finite.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::update() {
    float dt = engine().time().deltaTime;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_) {
        cycleTime_ += dt;
        emitDebt_ += rateOverTime * dt;
        // The fraction is carried over: at 50 per second and 0.016 s, 0.8 emits none, then 1.6
        // emits one and keeps 0.6.
        int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        emit(whole);
        if (cycleTime_ >= duration) {
            if (looping) {
                // Subtracting, not zeroing, keeps the overshoot so that loops do not drift.
                cycleTime_ -= duration;
                emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    if (isAlive()) return;
    if (stopAction == StopAction::Destroy) scene().destroy(&object());
    if (stopAction == StopAction::Disable) object().setActive(false);
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    glm::vec4 c = p.color;
    if (colorOverLifetimeEnabled) c *= colorOverLifetime.evaluate(p.age / p.lifetime);
    return c;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1.0f + (endSizeScale - 1.0f) * f);
}

}  // namespace eng
