// The finish line and the reward ramp: where the column's last cube goes sets the multiplier of
// the run's gems, and the run is won once, however many ends it meets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Text3D.h"
#include "engine/store/Store.h"
#include "engine/ui/RichText.h"
#include "game/run/Reward.h"
#include "support/ScratchDir.h"

namespace runtest {
namespace {

// Ramp pieces in these tests stand at z = 3 or beyond, so the column crosses this line first and
// its write of 0 comes before any win's.
constexpr float kFinishZ = 1.5f;

// The ramp of a RunScene: a finish line, then barrier groups or reward steps straight ahead.
class Ramp {
public:
    // A line number of cubes goes straight to the run scene, which has already loaded by the time
    // this body runs, so everything below is added to a live scene before the ride.
    explicit Ramp(int cubes) : run(RunSceneOptions{cubes}) {
        store = eng::Store::open(dir.path() / "store.db", [](std::string_view) {});
        // The engine gets a bare pointer; the unique_ptr member keeps ownership.
        run.engine.provide<eng::Store>(store.get());
        // The fixture's HUD has no content, so the two result texts that the tests read are made
        // and wired here.
        run.ui->x5Text = run.scene().spawn("x5Text")->addComponent<eng::RichText>();
        run.ui->bonusGemsText = run.scene().spawn("bonusGemsText")->addComponent<eng::RichText>();
        eng::SceneObject* finish = trigger("FinishLine", "FinishLine", kFinishZ);
        finish->addComponent<eng::Rigidbody>()->isKinematic = true;
    }

    // A group labelled `label` of `pieces` walls, one cube tall each, stacked from the ground.
    eng::SceneObject* barriers(const std::string& label, int pieces, float z, const std::string& tag = "") {
        eng::SceneObject* group = run.scene().spawn("Group " + label);
        group->transform().setPosition({0.0f, 0.0f, z});
        // A tagged group also ends the run by a trigger of its own. It is centred 0.3 past the
        // walls: for z = 4.5 the walls fill 4.4 to 4.6 and the trigger 4.75 to 4.85.
        if (!tag.empty()) {
            group->setTag(tag);
            auto* box = group->addComponent<eng::BoxCollider>();
            box->setTrigger(true);
            box->setSize({1.3f, 3.0f, 0.1f});
            box->setCenter({0.0f, 0.0f, 0.3f});
        }
        // The parameter hides the method of the same name, hence the explicit this.
        this->label(group, label);
        for (int k = 0; k < pieces; ++k) {
            eng::SceneObject* piece = run.scene().spawn("Piece", group);
            piece->setTag("RewardBarrier");
            // World position, so z is not added to the group's own. Piece k is centred on stack
            // cube k, and its 0.19 height leaves a gap of 0.01 to the next piece.
            piece->transform().setPosition({0.0f, 0.2f * static_cast<float>(k), z});
            piece->addComponent<eng::BoxCollider>()->setSize({1.3f, 0.19f, 0.2f});
        }
        return group;
    }

    // A step one cube tall that takes one cube; its price is drawn at creation.
    eng::SceneObject* step(float z, const std::string& name = "Step") {
        // Created bare and finished at the end, so that the materials, label and gem holder are in
        // place before the step is completed.
        eng::SceneObject* step = run.scene().createObject(name);
        step->setTag("Reward");
        step->transform().setPosition({0.0f, 0.0f, z});
        step->addComponent<eng::BoxCollider>()->setSize({1.3f, 0.19f, 0.2f});
        step->addComponent<eng::MeshRenderer>();
        auto* reward = step->addComponent<game::Reward>();
        // One material for each of the four prices; randomNum indexes this list.
        for (int i = 0; i < 4; ++i) reward->materials.push_back(std::make_shared<eng::Material>());
        // The order of the children matters: label 0, Decor 1, Gems 2. The price test fetches the
        // gem holder as child 2.
        label(step, "");
        run.scene().createObject("Decor", step);
        eng::SceneObject* holder = run.scene().createObject("Gems", step);
        for (int i = 0; i < 3; ++i) run.scene().createObject("Gem", holder);
        run.scene().finishBuilding(*step);
        return step;
    }

    eng::SceneObject* trigger(const std::string& name, const std::string& tag, float z) {
        eng::SceneObject* o = run.scene().spawn(name);
        o->setTag(tag);
        o->transform().setPosition({0.0f, 0.0f, z});
        auto* box = o->addComponent<eng::BoxCollider>();
        box->setTrigger(true);
        box->setSize({1.3f, 3.0f, 0.1f});
        return o;
    }

    std::vector<int> bonusWrites() const { return writes_; }
    // The listener goes in just before the start, so values a test seeds in the store earlier are
    // not recorded. A multiplier stored as another type than int32 makes std::get throw.
    void ride(float seconds) {
        store->setWriteListener([this](std::string_view key, const eng::StoreValue& value) {
            if (key == "bonusMultiplier") writes_.push_back(std::get<std::int32_t>(value));
        });
        run.startRun();
        run.seconds(seconds);
    }

    // Declaration order is a rule here: destruction runs backwards, so the engine goes before the
    // store it points to, and the store before the directory holding its file.
    testsupport::ScratchDir dir;
    std::unique_ptr<eng::Store> store;
    RunScene run;

private:
    void label(eng::SceneObject* parent, const std::string& text) {
        run.scene().spawn("Label", parent)->addComponent<eng::Text3D>()->setText(text);
    }
    std::vector<int> writes_;
};

// Four cubes lose two at 2X and the last two at 3X, so 5X plays no part: 7 gems times 3 is 21. The
// gap of 1.2 between groups gives the remaining cubes time to drop to the height of the next two
// pieces.
TEST(RewardRamp, TheGroupWhereTheLastCubeGoesSetsTheMultiplier) {
    Ramp ramp(4);
    ramp.run.player->totalCollectedGem = 7;
    ramp.barriers("2X", 2, 3.0f);
    ramp.barriers("3X", 2, 4.2f);
    ramp.barriers("5X", 2, 5.4f);
    ramp.ride(4.0f);
    EXPECT_EQ(ramp.run.stackHeight(), 0u);
    EXPECT_EQ(ramp.bonusWrites(), (std::vector<int>{0, 3}));
    EXPECT_EQ(ramp.run.ui->x5Text->text(), "3X");
    EXPECT_EQ(ramp.run.ui->bonusGemsText->text(), "21");
    EXPECT_TRUE(ramp.run.player->CamRota);
    EXPECT_FALSE(ramp.run.ui->isGameStart);
    EXPECT_FALSE(ramp.run.follower->follow);
    // The failure path logs this line, so a count of 0 shows the run did not also fail.
    EXPECT_EQ(ramp.run.logCount("SetFinishSettings"), 0);
}

// One cube goes at 2X and five reach a wall of eight, so the win cannot depend on clearing it. The
// two-digit label also checks that 10 is not read as 1.
TEST(RewardRamp, ReachingTheTenXGroupWithCubesLeftWinsAtOnce) {
    Ramp ramp(6);
    ramp.barriers("2X", 1, 3.0f);
    ramp.barriers("10X", 8, 4.5f, "10XBarrier");
    ramp.ride(4.0f);
    EXPECT_EQ(ramp.bonusWrites(), (std::vector<int>{0, 10}));
    EXPECT_EQ(ramp.run.ui->x5Text->text(), "10X");
    EXPECT_TRUE(ramp.run.player->isRewardFinish);
}

TEST(RewardRamp, ALabelWithoutDigitsStopsTheBranchWithoutAMultiplier) {
    Ramp ramp(3);
    ramp.barriers("X", 1, 3.0f, "10XBarrier");
    ramp.ride(3.0f);
    // The lone 0 is the finish line's write; the label adds none.
    EXPECT_EQ(ramp.bonusWrites(), (std::vector<int>{0}));
    EXPECT_TRUE(ramp.run.player->CamRota);
    EXPECT_EQ(ramp.run.ui->x5Text->text(), "0X");  // as the finish line left it
}

TEST(RewardRamp, TwoEndsMetInOneStepWinOnce) {
    Ramp ramp(3);
    // With no pieces the group is a bare trigger, so no wall takes a cube and both ends are met
    // with the column whole.
    ramp.barriers("10X", 0, 3.0f, "10XBarrier");
    ramp.trigger("UpperRoadEnd", "GemUpperRoadFinish", 3.0f);
    ramp.ride(3.0f);
    // One write from the finish line and one from the win; a second win would add a third. The
    // assertion also guards the index below.
    ASSERT_EQ(ramp.bonusWrites().size(), 2u);
    EXPECT_EQ(ramp.bonusWrites()[1], 10);
}

// The upper road: an obstacle that takes the last cube has won the run, and the character
// running into it a moment later fails nothing.
TEST(RewardRamp, AnObstacleThatTakesTheLastCubeOfTheUpperRoadWinsAndCannotFail) {
    Ramp ramp(1);
    eng::SceneObject* obstacle = ramp.run.wallPiece(0, 3.0f, "UproadCubes");
    // As tall as the column with its character, so both meet it.
    obstacle->getComponent<eng::BoxCollider>()->setSize({1.0f, 0.8f, 0.2f});
    // The box now spans y = -0.1 to 0.7, covering cube 0 (-0.1 to 0.1) and the character standing
    // on it.
    obstacle->getComponent<eng::BoxCollider>()->setCenter({0.0f, 0.3f, 0.0f});
    ramp.ride(3.0f);
    EXPECT_EQ(ramp.run.stackHeight(), 0u);
    EXPECT_TRUE(ramp.run.player->CamRota);
    EXPECT_TRUE(ramp.run.player->isRewardFinish);
    EXPECT_EQ(ramp.run.logCount("SetFinishSettings"), 0);
    EXPECT_TRUE(ramp.run.littleMan->getComponent<eng::Rigidbody>());
}

TEST(RewardRamp, RewardStepsPayAtOnceAndAnEarlierMultiplierIsNotPaidAgain) {
    Ramp ramp(3);
    // A leftover from an earlier run. Were it paid too, the 4 gems would add 28 to the balance.
    ramp.store->setInt("bonusMultiplier", 7);
    ramp.store->setInt("Gem", 100);
    ramp.run.player->totalCollectedGem = 4;
    std::vector<game::Reward*> steps;
    // Three cubes at one per step run out at the third step, index 2, so that step's price counts
    // and the last two are spare.
    for (int i = 0; i < 5; ++i) steps.push_back(ramp.step(3.0f + 1.2f * static_cast<float>(i))->getComponent<game::Reward>());
    ramp.ride(5.0f);
    const std::string price = steps[2]->PriceText->text();
    // The price is random, so the expectation is read back from it. Prices have one digit: "3X"
    // gives 3 and a balance of 100 + 3 * 4 = 112.
    const int n = price.front() - '0';
    EXPECT_EQ(ramp.store->getInt("Gem", 0), 100 + n * 4) << price;
    EXPECT_EQ(ramp.bonusWrites(), (std::vector<int>{0}));
    EXPECT_EQ(ramp.run.ui->x5Text->text(), price);
}

// No step takes the last cube, so no step's multiplier is paid, and the success panel says so
// rather than keeping its placeholder texts.
TEST(RewardRamp, TheLastRewardStepWinsWithCubesLeftAndThePanelShowsNoMultiplier) {
    Ramp ramp(5);
    ramp.store->setInt("Gem", 100);
    // A placeholder unlike the expected "0X", so the check below proves the text was rewritten.
    ramp.run.ui->x5Text->setText("1X");
    ramp.run.ui->bonusGemsText->setText("0");
    // Not zero, so a wrongly paid multiplier would show: even 1X would lift the balance to 109.
    ramp.run.player->totalCollectedGem = 9;
    ramp.step(3.0f);
    // This name marks the step that ends the run. Two steps take two of the five cubes, leaving
    // three.
    ramp.step(4.2f, "LastReward");
    ramp.ride(4.0f);
    EXPECT_TRUE(ramp.run.player->CamRota);
    EXPECT_TRUE(ramp.run.player->isRewardFinish);
    EXPECT_FALSE(ramp.run.ui->isGameStart);
    EXPECT_EQ(ramp.run.stackHeight(), 3u);
    EXPECT_EQ(ramp.store->getInt("Gem", 0), 100);
    EXPECT_EQ(ramp.bonusWrites(), (std::vector<int>{0}));
    EXPECT_EQ(ramp.run.ui->x5Text->text(), "0X");
    EXPECT_EQ(ramp.run.ui->bonusGemsText->text(), "0");
}

// The run is never started; this checks what creating a step sets up. Twelve draws give the prices
// a chance to vary, and each check follows the number actually drawn.
TEST(RewardRamp, EachStepDrawsAPriceWithItsMaterialAndLinesUpItsGems) {
    Ramp ramp(1);
    for (int i = 0; i < 12; ++i) {
        eng::SceneObject* step = ramp.step(20.0f + static_cast<float>(i));
        auto* reward = step->getComponent<game::Reward>();
        const std::vector<std::string> prices = {"1X", "2X", "3X", "5X"};
        ASSERT_GE(reward->randomNum, 0);
        ASSERT_LT(reward->randomNum, 4);
        EXPECT_EQ(reward->PriceText->text(), prices[static_cast<std::size_t>(reward->randomNum)]);
        EXPECT_EQ(step->getComponent<eng::MeshRenderer>()->sharedMaterial(),
                  reward->materials[static_cast<std::size_t>(reward->randomNum)]);
        eng::Transform& holder = *step->transform().child(2);
        // The gems share one sideways position, so the first one's x serves for all three; their z
        // values are -3.35, 0 and 3.35.
        const float x = holder.child(0)->localPosition().x;
        EXPECT_LE(std::abs(x), 3.22f);
        for (std::size_t g = 0; g < 3; ++g)
            EXPECT_EQ(holder.child(g)->localPosition(), glm::vec3(x, 1.5f, -3.35f + 3.35f * static_cast<float>(g)));
    }
}

}  // namespace
}  // namespace runtest
