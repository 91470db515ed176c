// Screenshots of whole launches: what the player sees drawn. In a test binary of their own, as
// every test that draws: the GL driver's leaks cannot be named, so these skip the leak check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/ImageIo.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/FlowFixture.h"
#include "game/levelflow/TopLevelBar.h"

namespace {

using flowtest::FlowRun;

// The colour drawn at a point of a marker beside its label.
glm::ivec3 pixelBesideLabel(const eng::Image& shot, const eng::SceneObject& marker) {
    const eng::ScreenRect rect = marker.getComponent<eng::RectLayout>()->rect();
    const int x = static_cast<int>(rect.min.x + (rect.max.x - rect.min.x) * 0.15f);
    const int y = static_cast<int>((rect.min.y + rect.max.y) / 2);
    const std::uint8_t* p = shot.at(x, y);
    return {p[0], p[1], p[2]};
}

bool near(glm::ivec3 drawn, glm::vec4 colour) {
    const glm::ivec3 want(glm::round(glm::vec3(colour) * 255.0f));
    const glm::ivec3 d = glm::abs(drawn - want);
    return d.x <= 12 && d.y <= 12 && d.z <= 12;
}

TEST(LevelBarScreenshot, LevelSevenShowsItsZoneWithOnePlayedAndTheCurrentMarker) {
    FlowRun run("HLevel7", 3);
    const auto shotFile = std::filesystem::path(run.options.dataDir->parent_path()) / "level7.png";
    run.options.screenshots.push_back({2, shotFile});
    run.run();
    if (!std::filesystem::exists(shotFile)) GTEST_SKIP() << "no OpenGL here to draw the screenshot";
    const eng::Image shot = eng::loadImageFile(shotFile);
    auto* bar = run.engine().activeScene()->findComponent<game::TopLevelBar>();
    ASSERT_TRUE(bar);
    for (int marker = 0; marker < 5; ++marker) {
        SCOPED_TRACE("marker " + std::to_string(marker + 1));
        const auto& tracker = bar->levelTracker[static_cast<std::size_t>(marker)];
        EXPECT_EQ(tracker.levelText->text(), std::to_string(6 + marker));
        const glm::ivec3 drawn = pixelBesideLabel(shot, tracker.imageColor->object());
        EXPECT_EQ(near(drawn, bar->color2.toColor()), marker == 0) << drawn.x << " " << drawn.y << " " << drawn.z;
        EXPECT_EQ(near(drawn, bar->color1.toColor()), marker == 1) << drawn.x << " " << drawn.y << " " << drawn.z;
    }
}

}  // namespace
