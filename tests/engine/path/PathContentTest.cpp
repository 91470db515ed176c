/*
 * Builds a path and its follower the way scene loading does, creating both components through the
 * registry and reading their fields from JSON. The path reference stays pending until both objects
 * exist and is then resolved from the tree. Running frames afterwards shows that the values took
 * effect.
 */
#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Engine.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/path/PathRegistration.h"

namespace eng {
namespace {

// The fields as a scene file gives them, with the follower's path an object reference that the
// loader resolves once the tree exists.
TEST(PathContentTest, ScenePathAndFollowerFieldsPlaceTheFollowerWhenItStarts) {
    ComponentRegistry registry;
    registerPathContent(registry);
    Assets assets("content");
    LoadContext context(assets, registry, "scenes/HLevel1.json");
    const ComponentType* pathType = registry.find("Path");
    const ComponentType* followerType = registry.find("PathFollower");
    ASSERT_NE(pathType, nullptr);
    ASSERT_NE(followerType, nullptr);
    EXPECT_TRUE(pathType->field("points")->required);

    Engine engine;
    Path* path = nullptr;
    PathFollower* follower = nullptr;
    // The builder runs inside loadSceneNow(), so path and follower are null until that call
    // returns.
    engine.setSceneBuilder([&](Scene& s) {
        SceneObject* spline = s.createObject("Spline");
        path = static_cast<Path*>(spline->attach(pathType->create()));
        pathType->field("points")->read(nlohmann::json::parse("[[0,0,0],[0,0,10],[0,0,20]]"), *path, context);
        SceneObject* column = s.createObject("Column");
        follower = static_cast<PathFollower*>(column->attach(followerType->create()));
        const nlohmann::json fields = {{"path", "Spline"}, {"follow", true}, {"followSpeed", 3}, {"startDistance", 5}};
        for (const auto& [name, value] : fields.items()) followerType->field(name)->read(value, *follower, context);
        // References are resolved before building is finished, so the follower already has its
        // path when it starts.
        for (auto& pending : context.takePending()) pending.apply(*spline);
        s.finishBuilding(*spline);
        s.finishBuilding(*column);
    });
    engine.loadSceneNow("HLevel1");
    ASSERT_EQ(follower->path(), path);
    EXPECT_EQ(path->points().size(), 3u);

    // A frame of zero length lets the follower start without travelling, so the distance is
    // exactly the start distance.
    engine.runFrame(0.0f);  // start() puts it at the start distance
    EXPECT_NEAR(follower->distance(), 5.0f, 1e-4f);
    EXPECT_NEAR(follower->object().transform().position().z, 5.0f, 1e-3f);
    engine.runFrame(1.0f);
    // One second at speed 3 from distance 5 gives 8.
    EXPECT_NEAR(follower->distance(), 8.0f, 1e-3f);
}

}  // namespace
}  // namespace eng
