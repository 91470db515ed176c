// Which riders touch: never two of one column, always two of different columns, however many
// columns there are and whichever came and went before.
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace eng {
namespace {

using testing::PhysicsTest;

constexpr float kCube = 0.2f;

class ColumnPairTest : public PhysicsTest {
protected:
    // A column of two riding cubes standing on the ground, its root at `at`.
    SceneObject* column(const std::string& name, glm::vec3 at) {
        SceneObject* root = object(name, at);
        for (int k = 0; k < 2; ++k) {
            SceneObject* cube = object(name + "_" + std::to_string(k), at + glm::vec3(0, kCube * (0.5f + k), 0), root);
            box(cube, glm::vec3(kCube));
            body(cube)->settleInParent = true;
            probe(cube);
        }
        return root;
    }
    SceneObject* cube(const std::string& column, int k) { return scene().find(column + "_" + std::to_string(k)); }
};

class ColumnsSideBySide : public ColumnPairTest, public ::testing::WithParamInterface<int> {};

// Columns in pairs, each overlapping its partner by half a cube: the cubes level with each other
// meet once, the two of one column never.
TEST_P(ColumnsSideBySide, CubesOfPartnerColumnsMeetAndThoseOfOneColumnDoNot) {
    const int columns = GetParam();
    ground();
    for (int c = 0; c < columns; ++c)
        column("Col" + std::to_string(c), {2.0f * static_cast<float>(c / 2) + 0.5f * kCube * static_cast<float>(c % 2), 0, 0});
    steps(3);
    for (int c = 0; c < columns; ++c) {
        std::string self = "Col" + std::to_string(c);
        std::string partner = "Col" + std::to_string(c ^ 1);
        for (int k = 0; k < 2; ++k) {
            std::string me = self + "_" + std::to_string(k);
            EXPECT_EQ(count(me + " hit " + partner + "_" + std::to_string(k)), 1) << me;
            EXPECT_EQ(count(me + " hit " + self + "_" + std::to_string(1 - k)), 0) << me;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ColumnsSideBySide, ::testing::Values(2, 40),
                         [](const auto& test) { return std::to_string(test.param) + "Columns"; });

// The cubes of a column that broke up are plain bodies: a new column built over them meets them.
TEST_F(ColumnPairTest, CubesLeftByAColumnMeetTheNextColumn) {
    ground();
    SceneObject* old = column("Old", {0, 0, 0});
    steps(2);
    for (int k = 0; k < 2; ++k) cube("Old", k)->transform().setParent(nullptr);
    scene().destroy(old);
    steps(2);
    journal.clear();
    column("New", {0.5f * kCube, 0, 0});
    steps(2);
    for (int k = 0; k < 2; ++k) {
        std::string me = "New_" + std::to_string(k);
        EXPECT_EQ(count(me + " hit Old_" + std::to_string(k)), 1) << me;
        EXPECT_EQ(count(me + " hit New_" + std::to_string(1 - k)), 0) << me;
    }
}

}  // namespace
}  // namespace eng
