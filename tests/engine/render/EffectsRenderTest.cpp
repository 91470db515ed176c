// Trails, particle effects and 3D text, drawn headless.
#include "RenderFixture.h"

#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text3D.h"
#include "engine/render/TrailRenderer.h"

namespace eng::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class EffectsRenderTest : public RenderTest {
protected:
    // Counts pixels far from the clear colour inside a rectangle (top-left pixels).
    int litPixels(const Image& f, glm::ivec2 min, glm::ivec2 max) {
        int n = 0;
        // The lower corner is included and the upper one is not, so passing the image's width and
        // height covers it exactly.
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x)
                if (!colorNear(pixelAt(f, x, y), kClear, 0.1f)) ++n;
        return n;
    }
    int litPixels(const Image& f) { return litPixels(f, {0, 0}, {f.width, f.height}); }
};

TEST_F(EffectsRenderTest, ATrailShowsARibbonBehindAMovingObjectOnlyWhileEmitting) {
    SceneObject* mover = scene().spawn("Mover");
    mover->transform().setPosition({-3.0f, 0.0f, 0.0f});
    auto* trail = mover->addComponent<TrailRenderer>();
    // Half a second is 30 frames. The 20 frames below stay within it, so the whole path from x =
    // -3 to x = -1 is still on show when the pixels are checked.
    trail->time = 0.5f;
    trail->startWidth = 0.5f;
    trail->endWidth = 0.5f;
    trail->color = {1, 1, 1, 1};

    Image f;
    for (int i = 0; i < 20; ++i) {
        mover->transform().translate({0.1f, 0.0f, 0.0f}, Space::World);
        f = frame(kDt);
    }
    // The object is at x = -1; the path it came along lies behind it.
    EXPECT_TRUE(colorNear(pixelOf(f, {-2.0f, 0.0f, 0.0f}), {1, 1, 1, 1}, 0.05f));
    EXPECT_TRUE(colorNear(pixelOf(f, {-1.5f, 0.0f, 0.0f}), {1, 1, 1, 1}, 0.05f));
    EXPECT_TRUE(colorNear(pixelOf(f, {0.0f, 0.0f, 0.0f}), kClear, 0.01f)) << "ahead of the object";
    EXPECT_TRUE(colorNear(pixelOf(f, {-2.0f, 1.0f, 0.0f}), kClear, 0.01f)) << "beside the path";

    trail->emitting = false;
    // 40 frames are about 0.67 s, longer than the trail's 0.5 s, so even the last piece laid down
    // has expired.
    for (int i = 0; i < 40; ++i) {
        mover->transform().translate({0.1f, 0.0f, 0.0f}, Space::World);
        f = frame(kDt);
    }
    EXPECT_TRUE(trail->ribbon().empty());
    EXPECT_EQ(litPixels(f), 0);
}

TEST_F(EffectsRenderTest, ABurstDrawsParticlesAndTheEffectDestroysItselfAfterItsLifetime) {
    SceneObject* effect = scene().spawn("Burst");
    auto* particles = effect->addComponent<ParticleSystem>();
    // Playing on creation has already fired the default burst of none; set up and play again.
    particles->burstCount = 30;
    // Particles born at once are gone after 30 frames, which leaves the 40 frames of the loop
    // below some room.
    particles->startLifetime = 0.5f;
    particles->duration = 0.1f;
    particles->startSpeed = 2.0f;
    particles->startSize = 0.4f;
    particles->shapeAngle = 180.0f;
    particles->startColor = {1, 1, 0, 1};
    particles->stopAction = ParticleSystem::StopAction::Destroy;
    particles->play();
    // Turns false once the object is destroyed. The raw pointers do not, so after the loop only
    // this reference may be asked.
    Ref<SceneObject> ref(effect);

    Image f = frame(kDt);
    EXPECT_EQ(particles->particles().size(), 30u);
    EXPECT_GT(litPixels(f), 100);

    for (int i = 0; i < 40 && ref; ++i) f = frame(kDt);
    EXPECT_FALSE(ref) << "the effect should be gone after its particles died";
    // The picture is taken anew, with the effect already gone, so nothing of it may be left.
    f = frame(kDt);
    EXPECT_EQ(litPixels(f), 0);
}

// A kept copy of an effect: switched off when done, shown again as a copy made then would be.
TEST_F(EffectsRenderTest, AnEffectThatDisablesWhenDoneReplaysAsAFreshCopyWould) {
    // One function sets up both effects, so a difference between them cannot come from their
    // settings.
    auto burst = [](ParticleSystem& p) {
        p.burstCount = 12;
        p.startLifetime = 0.2f;
        p.duration = 0.1f;
        p.shapeAngle = 180.0f;
    };
    SceneObject* kept = scene().spawn("Sparkle");
    auto* particles = kept->addComponent<ParticleSystem>();
    burst(*particles);
    particles->stopAction = ParticleSystem::StopAction::Disable;
    particles->play();
    // The loop ends as soon as the effect switches itself off; 30 frames are 0.5 s, well past the
    // particle lifetime of 0.2 s.
    for (int i = 0; i < 30 && kept->activeSelf(); ++i) frame(kDt);
    ASSERT_FALSE(kept->activeSelf()) << "switched off once its particles died";
    EXPECT_FALSE(kept->destroyed());

    engine.runFrame(kDt);
    kept->transform().setPosition({1.0f, 0.5f, 0.0f});
    // The object is switched on and moved to its new place before the replay, as the burst is
    // expected to start from there.
    kept->setActive(true);
    particles->replay();
    // Made in the same frame, with the same name and the same settings.
    SceneObject* fresh = scene().spawn("Sparkle");
    fresh->transform().setPosition({1.0f, 0.5f, 0.0f});
    auto* freshParticles = fresh->addComponent<ParticleSystem>();
    burst(*freshParticles);
    freshParticles->play();
    ASSERT_EQ(particles->particles().size(), 12u);
    ASSERT_EQ(freshParticles->particles().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        // Compared exactly, not within a tolerance: the replay has to scatter its particles just
        // as the new copy does, with nothing carried over from its first run.
        EXPECT_EQ(particles->particles()[i].position, freshParticles->particles()[i].position) << i;
        EXPECT_EQ(particles->particles()[i].velocity, freshParticles->particles()[i].velocity) << i;
    }
    EXPECT_GT(litPixels(frame(kDt)), 0);
}

TEST_F(EffectsRenderTest, ColourOverLifetimeFadesParticles) {
    auto* particles = scene().spawn("Fade")->addComponent<ParticleSystem>();
    particles->colorOverLifetimeEnabled = true;
    particles->colorOverLifetime = Gradient({{0.0f, {1, 0, 0}}, {1.0f, {0, 0, 1}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    ParticleSystem::Particle p;
    p.lifetime = 2.0f;
    // Half of the lifetime of 2 s, so the gradient is read at 0.5: midway from red to blue gives
    // 0.5 in each, and alpha has fallen from 1 to 0.5.
    p.age = 1.0f;
    glm::vec4 c = particles->colorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(EffectsRenderTest, ContinuousEmissionFollowsTheRateAndStops) {
    auto* particles = scene().spawn("Stream")->addComponent<ParticleSystem>();
    // 60 particles a second over 30 frames of 1/60 s make 30; one more or less is allowed for
    // rounding.
    particles->rateOverTime = 60.0f;
    // Far longer than the second the test runs, so no particle dies and the count shows emission
    // alone.
    particles->startLifetime = 10.0f;
    particles->duration = 1.0f;
    particles->looping = true;
    particles->play();
    for (int i = 0; i < 30; ++i) engine.runFrame(kDt);
    EXPECT_NEAR(static_cast<int>(particles->particles().size()), 30, 1);
    // Stopping ends the emission but keeps the particles already out: the count stays near 30, and
    // the effect is alive though no longer playing.
    particles->stop();
    for (int i = 0; i < 30; ++i) engine.runFrame(kDt);
    EXPECT_NEAR(static_cast<int>(particles->particles().size()), 30, 1);
    EXPECT_TRUE(particles->isAlive());
    EXPECT_FALSE(particles->isPlaying());
}

TEST_F(EffectsRenderTest, ALabelDrawsItsTextWhereItStandsAndChangesWithIt) {
    renderer->setDefaultFont(Font::fromFile(std::string(CUBETRAIL_SOURCE_CONTENT) + "/fonts/DejaVuSans.ttf"));
    SceneObject* o = scene().spawn("Label");
    o->transform().setPosition({0.0f, 2.0f, 0.0f});
    auto* label = o->addComponent<Text3D>();
    label->characterSize = 1.0f;
    label->color = {1, 1, 1, 1};
    label->setText("WWW");

    glm::vec3 centre = camera->worldToScreenPoint({0.0f, 2.0f, 0.0f});
    // Screen points count y from the bottom and image pixels from the top, so y is turned over
    // before the label's area is cut out.
    glm::ivec2 c(static_cast<int>(centre.x), kSize.y - static_cast<int>(centre.y));
    Image f = frame();
    int wide = litPixels(f, c - glm::ivec2(150, 40), c + glm::ivec2(150, 40));
    EXPECT_GT(wide, 200);
    // The lit pixels of the whole image equal those of the 300 by 80 area, so the text lies
    // entirely inside it.
    EXPECT_EQ(litPixels(f), wide) << "nothing drawn away from the label";

    label->setText("W");
    f = frame();
    int narrow = litPixels(f, c - glm::ivec2(150, 40), c + glm::ivec2(150, 40));
    EXPECT_GT(narrow, 50);
    // One letter of three should light about a third of the pixels, so even doubled it stays below
    // the old count. Letters left over from the old text would break this.
    EXPECT_LT(narrow * 2, wide);
}

}  // namespace
}  // namespace eng::testing
