// The running column: cubes riding a path follower, a wall piece taking one of them, the rest
// settling on what remains; pickups crossed by the whole column.
#include <cmath>
#include <map>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"

namespace eng {
namespace {

using testing::kStep;
using testing::PhysicsTest;

constexpr float kCube = 0.2f;
constexpr float kRadius = 20.0f;
constexpr float kSpeed = 3.0f;
constexpr float kWallAt = 6.0f;  // distance along the path

// Every contact call with the frame it came in: "Cube1 hit Wall @120".
class StepProbe : public Component {
public:
    explicit StepProbe(std::vector<std::string>& journal) : journal_(journal) {}
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(const Collision& c) override { note("hit", *c.collider); }

private:
    void note(const char* what, Collider& other) {
        journal_.push_back(object().name() + " " + what + " " + other.object().name() + " @" +
                           std::to_string(engine().time().frameCount));
    }
    std::vector<std::string>& journal_;
};

// What the game's stack cube does when a wall piece takes it: it leaves the stack where it is,
// and the piece takes no other cube.
class TakenByWall : public Component {
public:
    int taken = 0;
    void onCollisionEnter(const Collision& c) override {
        if (!c.other->compareTag("Barrier") || !object().parent()) return;
        ++taken;
        transform().setParent(nullptr);
        c.collider->setEnabled(false);
    }
};

class ColumnTest : public PhysicsTest {
protected:
    // Half a circle of radius 20 from the origin, heading +z and bending towards +x.
    void buildPath() {
        SceneObject* spline = object("Spline", {0, 0, 0});
        path = spline->addComponent<Path>();
        std::vector<glm::vec3> points;
        for (int i = 0; i <= 48; ++i) {
            float a = glm::pi<float>() * static_cast<float>(i) / 48.0f;
            points.push_back({kRadius - kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)});
        }
        path->setPoints(std::move(points));
    }

    // The game's column: cubes at local heights 0, 0.2, ... and the character on top, the bottom
    // cube standing on a box of ground.
    void buildColumn(int count) {
        SceneObject* g = object("Ground", {kRadius, -0.1f - 0.5f, kRadius * 0.5f});
        box(g, {3 * kRadius, 1, 3 * kRadius});
        buildPath();
        player = object("Player", {0, 0, 0});
        follower = player->addComponent<PathFollower>();
        follower->followSpeed = kSpeed;
        follower->setPath(path);
        cubes = object("Cubes", {0, 0, 0}, player);
        for (int k = 0; k < count; ++k) {
            SceneObject* cube = scene().spawn("Cube" + std::to_string(k), cubes);
            cube->transform().setLocalPosition({0, kCube * static_cast<float>(k), 0});
            cube->transform().setLocalEulerAngles({-90, 0, 0});
            cube->transform().setLocalScale(glm::vec3(kCube));
            box(cube);  // a unit box scaled to the cube
            body(cube)->settleInParent = true;
            cube->addComponent<TakenByWall>();
            cube->addComponent<StepProbe>(journal);
            column.push_back(cube);
        }
        man = scene().spawn("LitteMan", player);
        man->transform().setLocalPosition({0, kCube * static_cast<float>(count) - 0.1f, 0});
        BoxCollider* shape = box(man, {0.2f, 0.4f, 0.2f});
        shape->setCenter({0, 0.2f, 0});
        Rigidbody* b = body(man);
        b->mass = 0.01f;
        b->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                         RigidbodyConstraints::FreezeRotation;
        b->settleInParent = true;
    }

    // A row of wall pieces across the path at `distance`, one cube high, centred at `height`:
    // the middle one in the column's way, the others flush beside it.
    void buildWall(float distance, float height) {
        glm::vec3 at = path->pointAt(distance);
        glm::quat facing = glm::quatLookAtLH(path->tangentAt(distance), glm::vec3(0, 1, 0));
        glm::vec3 right = facing * glm::vec3(1, 0, 0);
        for (int i = -2; i <= 2; ++i) {
            SceneObject* piece = object(i == 0 ? "Wall" : "Beside" + std::to_string(i + 2),
                                        at + right * (kCube * static_cast<float>(i)) + glm::vec3(0, height, 0));
            piece->transform().setRotation(facing);
            piece->setTag("Barrier");
            box(piece, glm::vec3(kCube));
            piece->addComponent<StepProbe>(journal);
            wall.push_back(piece);
        }
    }

    int hits(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : journal) n += l.rfind(prefix, 0) == 0;
        return n;
    }

    Path* path = nullptr;
    PathFollower* follower = nullptr;
    SceneObject* player = nullptr;
    SceneObject* cubes = nullptr;
    SceneObject* man = nullptr;
    std::vector<SceneObject*> column;
    std::vector<SceneObject*> wall;
};

// Every cube in its slot, upright, with the character standing on the top one.
void expectSlots(const std::vector<SceneObject*>& stack, SceneObject* man, float tolerance, const std::string& when) {
    glm::quat upright = quatFromEuler({-90, 0, 0});
    for (std::size_t k = 0; k < stack.size(); ++k) {
        const Transform& t = stack[k]->transform();
        glm::vec3 p = t.localPosition();
        EXPECT_NEAR(p.y, kCube * static_cast<float>(k), tolerance) << stack[k]->name() << " " << when;
        EXPECT_EQ(p.x, 0.0f) << stack[k]->name() << " " << when;
        EXPECT_EQ(p.z, 0.0f) << stack[k]->name() << " " << when;
        EXPECT_GT(std::abs(glm::dot(t.localRotation(), upright)), 1.0f - 1e-6f) << stack[k]->name() << " " << when;
    }
    EXPECT_NEAR(man->transform().localPosition().y, kCube * static_cast<float>(stack.size()) - 0.1f, tolerance) << when;
}

class WallTakesOneCube : public ColumnTest, public ::testing::WithParamInterface<int> {};

TEST_P(WallTakesOneCube, RestSettleIntoTheirSlotsAndStayThere) {
    const int count = GetParam();
    buildColumn(count);
    buildWall(kWallAt, kCube);
    glm::vec3 wallPose = wall[2]->transform().position();

    // Standing before the start, long enough for a simulated stack to fall asleep.
    steps(100);
    for (SceneObject* cube : column) EXPECT_TRUE(cube->getComponent<Rigidbody>()->isRiding());
    EXPECT_FALSE(man->getComponent<Rigidbody>()->isSleeping());
    expectSlots(column, man, 0.0f, "at rest");

    follower->follow = true;
    int frame = 0;
    while (column[1]->transform().parent() && frame < 200) {
        steps(1);
        ++frame;
        if (column[1]->transform().parent()) expectSlots(column, man, 1e-6f, "running, frame " + std::to_string(frame));
    }
    ASSERT_LT(frame, 200) << "the wall never took the cube";
    SceneObject* taken = column[1];
    glm::vec3 releasedAt = taken->transform().position();
    std::vector<SceneObject*> rest = column;
    rest.erase(rest.begin() + 1);

    // Settled within 0.3 s: 15 steps.
    steps(15);
    ASSERT_EQ(cubes->transform().childCount(), static_cast<std::size_t>(count - 1));
    expectSlots(rest, man, 0.01f, "settled");
    // Not a hair of motion from here on.
    std::vector<float> heights;
    for (SceneObject* cube : rest) heights.push_back(cube->transform().localPosition().y);
    float manHeight = man->transform().localPosition().y;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        for (std::size_t k = 0; k < rest.size(); ++k)
            ASSERT_EQ(rest[k]->transform().localPosition().y, heights[k]) << rest[k]->name() << " step " << i;
        ASSERT_EQ(man->transform().localPosition().y, manHeight) << "step " << i;
    }
    expectSlots(rest, man, 0.01f, "later");

    EXPECT_EQ(hits("Cube1 hit Wall"), 1);
    EXPECT_EQ(hits("Wall hit Cube1"), 1);
    EXPECT_EQ(hits("Wall hit"), 1) << "the wall piece met one cube only";
    for (SceneObject* cube : rest) EXPECT_EQ(cube->getComponent<TakenByWall>()->taken, 0) << cube->name();
    // The pieces beside it are untouched, even by the cube now lying flush against them.
    EXPECT_EQ(hits("Beside"), 0);
    for (SceneObject* piece : wall) {
        if (piece == wall[2]) continue;
        EXPECT_TRUE(piece->getComponent<BoxCollider>()->enabled()) << piece->name();
    }
    EXPECT_EQ(wall[2]->transform().position(), wallPose);
    // The taken cube stays where the wall stopped it and drops to the ground; the column runs on.
    glm::vec3 now = taken->transform().position();
    EXPECT_NEAR(glm::length(glm::vec2(now.x - releasedAt.x, now.z - releasedAt.z)), 0.0f, 0.02f);
    EXPECT_NEAR(now.y, 0.0f, 0.01f);
    EXPECT_GT(glm::length(player->transform().position() - now), 3.0f);
    EXPECT_FALSE(taken->getComponent<Rigidbody>()->isRiding());
}

INSTANTIATE_TEST_SUITE_P(Heights, WallTakesOneCube, ::testing::Values(6, 30),
                         [](const auto& test) { return std::to_string(test.param) + "Cubes"; });

// The bottom cube taken: the column comes down onto the ground and runs on it.
TEST_F(ColumnTest, WallAtTheBottomLetsTheColumnDownOntoTheGround) {
    buildColumn(4);
    buildWall(kWallAt, 0.0f);
    follower->follow = true;
    steps(160);
    ASSERT_EQ(cubes->transform().childCount(), 3u);
    std::vector<SceneObject*> rest(column.begin() + 1, column.end());
    expectSlots(rest, man, 0.01f, "on the ground");
    EXPECT_EQ(hits("Wall hit"), 1);
}

// A rider moved by code while its column is carried along, steady: it settles again, as a column
// that only rides would not need to.
TEST_F(ColumnTest, RiderLiftedByCodeWhileCarriedFallsBackOntoTheColumn) {
    buildColumn(10);
    follower->follow = true;
    steps(30);
    expectSlots(column, man, 1e-4f, "before the lift");
    glm::vec3 at = man->transform().localPosition();
    man->transform().setLocalPosition(at + glm::vec3(0, 0.5f, 0));
    steps(60);
    expectSlots(column, man, 0.01f, "after the lift");
}

// The column crosses a tall pickup: each of its colliders enters once, stays on every step until
// it leaves, and exits once; the pickup hears the same.
TEST_F(ColumnTest, PickupCrossedByTheColumnBeginsStaysAndEndsOncePerCollider) {
    buildColumn(6);
    man->addComponent<StepProbe>(journal);
    glm::vec3 at = path->pointAt(3.0f);
    SceneObject* pickup = object("Pickup", at + glm::vec3(0, 1, 0));
    pickup->transform().setRotation(glm::quatLookAtLH(path->tangentAt(3.0f), glm::vec3(0, 1, 0)));
    box(pickup, {0.6f, 3.0f, 0.3f}, true);
    pickup->addComponent<StepProbe>(journal);
    follower->follow = true;
    steps(120);

    std::vector<std::string> names;
    for (SceneObject* cube : column) names.push_back(cube->name());
    names.push_back("LitteMan");
    for (const std::string& name : names) {
        for (const auto& [self, other] : {std::pair{name, std::string("Pickup")}, std::pair{std::string("Pickup"), name}}) {
            std::map<std::string, std::vector<int>> frames;
            std::string prefix = self + " ";
            for (const auto& line : journal) {
                if (line.rfind(prefix, 0) != 0) continue;
                std::size_t at1 = line.find(' ', prefix.size());
                std::size_t at2 = line.find(" @");
                if (line.substr(at1 + 1, at2 - at1 - 1) != other) continue;
                frames[line.substr(prefix.size(), at1 - prefix.size())].push_back(std::stoi(line.substr(at2 + 2)));
            }
            std::string pair = self + "/" + other;
            ASSERT_EQ(frames["enter"].size(), 1u) << pair;
            ASSERT_EQ(frames["exit"].size(), 1u) << pair;
            EXPECT_TRUE(frames["hit"].empty()) << pair;
            const std::vector<int>& stays = frames["stay"];
            int enter = frames["enter"][0];
            int exit = frames["exit"][0];
            ASSERT_GT(exit - enter, 3) << pair;
            ASSERT_EQ(static_cast<int>(stays.size()), exit - enter - 1) << pair;
            for (std::size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], enter + 1 + static_cast<int>(i)) << pair;
        }
    }
}

}  // namespace
}  // namespace eng
