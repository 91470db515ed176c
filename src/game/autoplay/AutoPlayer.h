// AutoPlayer: a built-in player for --autoplay. It taps to start, then steers the column with the
// same pointer a finger would use: press, drag sideways, lift and press again near the middle
// when the finger nears the screen's edge.
//
// Each frame it looks a few units ahead along the level's path and picks the sideways offset that
// collects the most loose cubes and gems while keeping clear of wall pieces ("Barrier") taller
// than its stack and of holes ("Space"); bridges are the holes' safe lanes. Past the finish line,
// where the column runs straight on, it looks ahead in the column's own frame and keeps clear of
// the upper road's obstacles ("UproadCubes"). Between runs it presses on: next, the gift level's
// next, retry, and the way out of the gift scene and the shop (ScreenPresser). It reads only what
// a player sees: scene objects by name and tag, the path and the camera.
//
// Its style can make it play like a person instead: seeing late and aiming wide (a sloppy hand),
// or holding one lane for the whole run whatever comes. The default style is the sharp player.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/System.h"

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace game {

struct AutoPlayerStyle {
    // Seconds between a look ahead and the steering that follows from it, drawn afresh for
    // every aim from [reactionMin, reactionMax]; 0 steers on what it sees this frame.
    float reactionMin = 0.0f;
    float reactionMax = 0.0f;
    // Each aim misses by up to this share of the track's width, either side.
    float aimError = 0.0f;
    // Holds the column at this sideways offset, whatever lies ahead (the planner is off).
    std::optional<float> lane;
    // Seeds the reaction and aim draws (apart from the game's own random draws).
    std::uint64_t seed = 0;

    bool sloppy() const { return reactionMax > 0.0f || aimError > 0.0f; }
};

// Adds the AutoPlayer system; call once, after the engine's Pointer exists.
void installAutoPlayer(eng::Engine& engine, const AutoPlayerStyle& style = {});

class AutoPlayer : public eng::System {
public:
    explicit AutoPlayer(const AutoPlayerStyle& style = {});
    ~AutoPlayer() override;

    void beginFrame(eng::Engine& engine) override;
    void sceneLoaded(eng::Engine& engine, eng::Scene& scene) override;

    // The sideways offset the planner chose last, in the path follower's frame.
    float target() const;

private:
    struct State;
    struct Hand;
    // The offset the column is steered to this frame: the plan, or what a sloppy hand makes of it.
    float aim(float planned, float dt);

    AutoPlayerStyle style_;
    std::unique_ptr<State> state_;
    std::unique_ptr<Hand> hand_;
};

}  // namespace game
