// Columns crossing holes built the way the level generator builds them, in whole headless runs:
// every stack cube that comes to stand over a pit, with no track or bridge under any part of it,
// meets the pit and is destroyed; a column steered onto the bridge crosses with all its cubes.
//
// The scenes come from tools/make_level.py itself (through tests/scenes/holes), so the test
// crosses the holes the game's levels have. A table of crossings per track and hole length:
// where the hole starts (phases of the 0.02 s step against the tile edge), the stack's height,
// a speed pad before the hole or not, and how the column is steered (straight, wiggling, onto the
// bridge).
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/Launch.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Pointer.h"
#include "engine/path/PathFollower.h"
#include "game/hud/UIController.h"

namespace {

namespace fs = std::filesystem;

constexpr float kCubeHalf = 0.1f;
constexpr float kTrackTop = 0.0f;    // the generator's track surface
constexpr float kBridgeX = 0.3f;     // as HLevel1's holes
constexpr float kBridgeWidth = 0.32f;
constexpr float kPadAt = 1.0f;
constexpr long long kStartFrame = 5;
constexpr long long kSteerFrame = 20;  // past the speed pad

enum class Track { Straight, Curve };
enum class Steer { Straight, Wiggle, OntoBridge };

const char* nameOf(Track t) { return t == Track::Straight ? "Straight" : "Curve"; }
const char* nameOf(Steer s) {
    switch (s) {
        case Steer::Straight: return "straight";
        case Steer::Wiggle: return "wiggle";
        case Steer::OntoBridge: return "onto the bridge";
    }
    return "?";
}

struct Group {
    Track track;
    float length;  // of the hole
};

void PrintTo(const Group& g, std::ostream* os) { *os << nameOf(g.track) << " track, hole " << g.length << " long"; }

struct Crossing {
    std::string scene;
    float at = 0.0f;  // where the hole starts along the centre line
    int cubes = 1;
    bool speedPad = false;
    Steer steer = Steer::Straight;
};

nlohmann::json segmentsOf(Track track) {
    if (track == Track::Straight) return nlohmann::json::array({{{"straight", 16}}});
    return nlohmann::json::array({{{"straight", 1.5}}, {{"turn", 90}, {"radius", 7}}, {{"straight", 8}}});
}

// Hole starts a step's travel apart and less, so the tile edge meets every phase of the step.
std::vector<float> holeStarts(Track track) {
    const float first = track == Track::Straight ? 3.0f : 3.2f;  // on the curve: inside the turn
    std::vector<float> at;
    for (int k = 0; k < 5; ++k) at.push_back(first + 0.013f * static_cast<float>(k));
    return at;
}

// A box of the scene (a pit, a bridge, a tile) as the unit box under its transform.
struct Box {
    glm::mat4 toLocal;
    float top;  // world height of its top face
    // Whether every one of `corners` lies within the box's footprint.
    bool holds(const std::array<glm::vec3, 4>& corners) const {
        for (const glm::vec3& c : corners) {
            glm::vec3 p = glm::vec3(toLocal * glm::vec4(c, 1.0f));
            if (std::abs(p.x) > 0.5f || std::abs(p.z) > 0.5f) return false;
        }
        return true;
    }
    // Whether the footprint's bounds in the box's frame meet the box's footprint.
    bool meets(const std::array<glm::vec3, 4>& corners) const {
        glm::vec2 low{INFINITY}, high{-INFINITY};
        for (const glm::vec3& c : corners) {
            glm::vec3 p = glm::vec3(toLocal * glm::vec4(c, 1.0f));
            low = glm::min(low, glm::vec2(p.x, p.z));
            high = glm::max(high, glm::vec2(p.x, p.z));
        }
        return low.x < 0.5f && high.x > -0.5f && low.y < 0.5f && high.y > -0.5f;
    }
};

std::vector<Box> boxesNamed(eng::Scene& scene, const std::string& folder, const std::string& base) {
    std::vector<Box> boxes;
    eng::SceneObject* parent = scene.find(folder);
    if (!parent) return boxes;
    for (std::size_t i = 0; i < parent->transform().childCount(); ++i) {
        eng::Transform* t = parent->transform().child(i);
        if (t->object().name().rfind(base + " (", 0) != 0) continue;
        boxes.push_back({t->worldToLocal(), t->transformPoint({0.0f, 0.5f, 0.0f}).y});
    }
    return boxes;
}

struct Outcome {
    int lost = 0;               // stack cubes gone by the end
    bool wentOverPit = false;   // some cube stood over a pit with nothing else under it
    bool reachedFarSide = false;
    std::vector<std::string> faults;
};

// From the start to a second past the hole's end at base speed, with time to spare.
long long framesToCross(float holeEnd) { return kStartFrame + static_cast<long long>((holeEnd + 1.5f) / 3.0f * 60.0f); }

// One crossing in the launch's active scene: the start tap, the steering, and a look at every
// stack cube before each frame.
class CrossingWatch {
public:
    CrossingWatch(eng::Engine& engine, const Crossing& crossing, float holeLength, long long startFrame)
        : crossing_(crossing), holeEnd_(crossing.at + holeLength), startFrame_(startFrame) {
        eng::Scene& scene = *engine.activeScene();
        player_ = scene.find("Player");
        cubes_ = &player_->transform().find("Cubes")->object();
        follower_ = player_->parent()->getComponent<eng::PathFollower>();
        ui_ = scene.find("Canvas")->getComponent<game::UIController>();
        pointer_ = engine.find<eng::Pointer>();
        pits_ = boxesNamed(scene, "Obstacles", "Hole");
        bridges_ = boxesNamed(scene, "Obstacles", "Bridge");
        tiles_ = boxesNamed(scene, "Track", "Ground");
        if (pits_.empty() || bridges_.empty() || tiles_.empty()) out_.faults.push_back("no hole in the scene");
    }

    bool done(long long frame) const { return frame - startFrame_ >= framesToCross(holeEnd_); }

    void beforeFrame(long long frame) {
        const long long f = frame - startFrame_;
        if (f == kStartFrame) ui_->startGame();
        if (crossing_.steer != Steer::Straight) steer(f);
        for (std::size_t i = 0; i < cubes_->transform().childCount(); ++i) look(*cubes_->transform().child(i), f);
        if (follower_->distance() > holeEnd_ + 0.3f) out_.reachedFarSide = true;
    }

    Outcome finish() {
        if (pressed_) pointer_->release({px_, kPointerY});
        out_.lost = crossing_.cubes - static_cast<int>(cubes_->transform().childCount());
        return out_;
    }

private:
    static constexpr float kPointerY = 900.0f;

    // Drags towards a target offset, as a finger watching the column would.
    void steer(long long f) {
        if (f < kSteerFrame) return;
        if (!pressed_) {
            pointer_->press({px_, kPointerY});
            pressed_ = true;
            return;
        }
        const float t = static_cast<float>(f - kSteerFrame) / 60.0f;
        // The wiggle sweeps the column across the pit beside the bridge and back.
        const float target = crossing_.steer == Steer::OntoBridge ? kBridgeX : -0.15f + 0.25f * std::sin(7.0f * t);
        px_ += 500.0f * (target - player_->transform().localPosition().x);
        pointer_->move({px_, kPointerY});
    }

    void look(const eng::Transform& cube, long long f) {
        if (!out_.faults.empty()) return;  // the first fault of a crossing tells it
        const eng::Transform& column = cubes_->transform();
        const glm::vec3 side = column.rotation() * glm::vec3(kCubeHalf, 0.0f, 0.0f);
        const glm::vec3 ahead = column.rotation() * glm::vec3(0.0f, 0.0f, kCubeHalf);
        const glm::vec3 bottom = cube.position() - glm::vec3(0.0f, kCubeHalf, 0.0f);
        const std::array<glm::vec3, 4> corners = {bottom - side - ahead, bottom + side - ahead, bottom - side + ahead,
                                                  bottom + side + ahead};
        bool supported = false;
        for (const Box& b : bridges_) supported = supported || b.meets(corners);
        for (const Box& b : tiles_) supported = supported || b.meets(corners);
        const Box* pit = nullptr;
        for (const Box& b : pits_)
            if (!supported && b.holds(corners)) pit = &b;
        const bool sunk = std::find(sank_.begin(), sank_.end(), &cube) != sank_.end();
        const std::string at = "frame " + std::to_string(f) + ", cube at height " + std::to_string(bottom.y) + ": ";
        if (pit) {
            out_.wentOverPit = true;
            if (bottom.y <= pit->top + 1e-3f) out_.faults.push_back(at + "stands on the pit, still in the stack");
            if (bottom.y < kTrackTop - 0.005f && !sunk) sank_.push_back(&cube);
        } else if (sunk && bottom.y > kTrackTop - 0.001f) {
            out_.faults.push_back(at + "came back up out of the pit");
            std::erase(sank_, &cube);
        }
    }

    Crossing crossing_;
    float holeEnd_;
    long long startFrame_;
    eng::SceneObject* player_ = nullptr;
    eng::SceneObject* cubes_ = nullptr;
    eng::PathFollower* follower_ = nullptr;
    game::UIController* ui_ = nullptr;
    eng::Pointer* pointer_ = nullptr;
    std::vector<Box> pits_, bridges_, tiles_;
    std::vector<const eng::Transform*> sank_;  // cubes seen below the track line over a pit
    float px_ = 360.0f;
    bool pressed_ = false;
    Outcome out_;
};

class HoleCrossing : public ::testing::TestWithParam<Group> {
protected:
    void SetUp() override {
        if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is missing";
        const Group& g = GetParam();
        content_ = dir_.path() / "content";
        fs::copy(CUBETRAIL_SOURCE_CONTENT, content_, fs::copy_options::recursive);
        nlohmann::json levels = nlohmann::json::array();
        int n = 0;
        for (float at : holeStarts(g.track)) {
            for (int cubes : {1, 3, 5, 6}) {
                for (bool pad : {false, true}) {
                    std::string name = "HoleCrossing" + std::to_string(++n);
                    nlohmann::json items = nlohmann::json::array();
                    items.push_back({{"kind", "hole"}, {"at", at}, {"length", g.length}, {"bridgeX", kBridgeX},
                                     {"bridgeWidth", kBridgeWidth}});
                    if (pad) items.push_back({{"kind", "speedPad"}, {"at", kPadAt}, {"x", 0}});
                    levels.push_back({{"name", name}, {"trackWidth", 1.3}, {"startCubes", cubes},
                                      {"segments", segmentsOf(g.track)}, {"items", items}});
                    for (Steer steer : {Steer::Straight, Steer::Wiggle})
                        crossings_.push_back({name, at, cubes, pad, steer});
                    if (cubes == 1 || cubes == 6) crossings_.push_back({name, at, cubes, pad, Steer::OntoBridge});
                }
            }
        }
        const fs::path list = dir_.path() / "levels.json";
        std::ofstream(list) << levels.dump();
        const std::string command = "python3 \"" +
                                    (fs::path(CUBETRAIL_TEST_SCENES) / "holes/make_hole_scenes.py").string() + "\" \"" +
                                    list.string() + "\" \"" + content_.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Every crossing in one launch, one scene after the other (a launch's set-up is the slow part).
    std::vector<Outcome> crossAll() {
        const float length = GetParam().length;
        app::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir_.path() / "data";
        options.contentDir = content_;
        options.scene = crossings_.front().scene;
        options.frames = 1;
        for (const Crossing& c : crossings_) options.frames = *options.frames + framesToCross(c.at + length) + 1;
        options.dt = 1.0f / 60.0f;
        options.seed = 17;
        options.noCohort = true;
        std::ostringstream err;
        auto opened = app::Launch::open(options, "cubetrail", err);
        std::vector<Outcome> outcomes;
        if (!std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) {
            ADD_FAILURE() << "launch failed: " << err.str();
            return outcomes;
        }
        auto& launch = *std::get<std::unique_ptr<app::Launch>>(opened);
        eng::Engine& engine = launch.engine();
        std::unique_ptr<CrossingWatch> watch;
        launch.setBeforeFrame([&](long long frame) {
            if (watch && watch->done(frame)) {
                outcomes.push_back(watch->finish());
                watch.reset();
                if (outcomes.size() == crossings_.size()) return;
                engine.loadSceneNow(crossings_[outcomes.size()].scene);
            }
            if (!watch && outcomes.size() < crossings_.size())
                watch = std::make_unique<CrossingWatch>(engine, crossings_[outcomes.size()], length, frame);
            if (watch) watch->beforeFrame(frame);
        });
        launch.run();
        EXPECT_EQ(outcomes.size(), crossings_.size()) << "the launch ended early";
        return outcomes;
    }

    testsupport::ScratchDir dir_;
    fs::path content_;
    std::vector<Crossing> crossings_;
};

TEST_P(HoleCrossing, EveryCubeOverThePitMeetsItAndTheBridgeCarriesTheColumn) {
    const std::vector<Outcome> outcomes = crossAll();
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Crossing& c = crossings_[i];
        const Outcome& out = outcomes[i];
        SCOPED_TRACE(std::string(nameOf(GetParam().track)) + " track, hole at " + std::to_string(c.at) + ", " +
                     std::to_string(c.cubes) + " cubes, " + (c.speedPad ? "speed pad, " : "") + "steered " +
                     nameOf(c.steer) + " (" + c.scene + ")");
        for (const std::string& f : out.faults) ADD_FAILURE() << f;
        if (c.steer == Steer::OntoBridge) {
            EXPECT_FALSE(out.wentOverPit) << "steered onto the bridge, yet over the pit";
            EXPECT_EQ(out.lost, 0) << "the bridge lost cubes";
            EXPECT_TRUE(out.reachedFarSide);
            continue;
        }
        // Straight on, the column runs beside the bridge over the pit; the wiggle sweeps it there.
        EXPECT_TRUE(out.wentOverPit);
        EXPECT_GE(out.lost, 1) << "crossed the pit with every cube";
    }
}

INSTANTIATE_TEST_SUITE_P(Holes, HoleCrossing,
                         ::testing::Values(Group{Track::Straight, 1.2f}, Group{Track::Straight, 3.0f},
                                           Group{Track::Curve, 1.2f}, Group{Track::Curve, 3.0f}),
                         [](const ::testing::TestParamInfo<Group>& param) {
                             return std::string(nameOf(param.param.track)) +
                                    (param.param.length < 2.0f ? "ShortHole" : "LongHole");
                         });

}  // namespace
