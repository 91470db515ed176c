// Colour tables in content: 8-bit channels, as text or as a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/LoadContext.h"
#include "game/foundation/Color32.h"

namespace {

// Passes short JSON texts through the codec that reads Color32 fields, then checks the channels,
// the refusals and the conversion to floats. parse needs no real content: the registry stays empty
// and the context only completes the call. An eng::FieldError from the codec passes through parse
// to the test.
game::Color32 parse(const char* json) {
    eng::Assets assets(std::filesystem::temp_directory_path());
    eng::ComponentRegistry registry;
    eng::LoadContext context(assets, registry, "test.json");
    game::Color32 colour;
    eng::FieldCodec<game::Color32>::read(nlohmann::json::parse(json), colour, context);
    return colour;
}

TEST(Color32, ReadsTextAndLists) {
    struct Case {
        const char* json;
        game::Color32 colour;
    };
    // Without an alpha the colour is opaque, 255; in #ff800040 the last pair, hex 40, gives 4 * 16
    // = 64.
    const Case cases[] = {
        {R"("#FF8000")", {255, 128, 0, 255}},
        {R"("#ff800040")", {255, 128, 0, 64}},
        {"[1, 2, 3]", {1, 2, 3, 255}},
        {"[0, 255, 10, 20]", {0, 255, 10, 20}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.json), c.colour) << c.json;
}

TEST(Color32, RefusesWhatIsNotAnEightBitColour) {
    for (const char* json : {R"("#GG0000")", R"("FF8000")", R"("#FF80")", "[256, 0, 0]", "[-1, 0, 0]",
                             "[0.5, 0, 0]", "[1, 2]", "3", "null"})
        EXPECT_THROW(parse(json), eng::FieldError) << json;
}

TEST(Color32, ConvertsToFloatChannels) {
    // Each channel is divided by 255, so 51 becomes 0.2; the comparison has no tolerance.
    EXPECT_EQ((game::Color32{255, 51, 0, 255}.toColor()), glm::vec4(1.0f, 0.2f, 0.0f, 1.0f));
}

}  // namespace
