/*
 * Loads sounds and audio source settings through the content system, using WAV files written to a
 * scratch directory. The fixture lays out a content root and registers the audio types with a
 * component registry and an asset store. Tests then load clips by path or read JSON values into a
 * component field by field.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"

namespace eng {
namespace {

using namespace audiotest;

class AudioContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path() / "content";
        std::filesystem::create_directories(root / "Resources" / "Sounds");
        std::filesystem::create_directories(root / "sounds");
        registerAudioContent(registry, assets);
    }
    // `dir` must be declared before `assets`, whose initialiser calls dir.path(); members are
    // built in the order they are declared.
    ScratchDir dir;
    std::filesystem::path root;
    ComponentRegistry registry;
    Assets assets{dir.path() / "content"};
};

TEST_F(AudioContentTest, ClipsAreNamedByTheirResourcePathAndShared) {
    dir.write("content/Resources/Sounds/pop.wav", tone(100));
    dir.write("content/sounds/click.wav", tone(100));
    // A name without extension is looked up under Resources and gets ".wav" there, while
    // "sounds/click.wav" is taken from the content root as written. Loading the same name again
    // returns the same clip object.
    auto pop = assets.load<AudioClip>("Sounds/pop");
    EXPECT_EQ(pop->name(), "Sounds/pop");
    EXPECT_EQ(assets.load<AudioClip>("Sounds/pop"), pop);
    EXPECT_EQ(assets.load<AudioClip>("sounds/click.wav")->name(), "sounds/click.wav");
}

TEST_F(AudioContentTest, ABadWavIsAContentErrorNamingTheFile) {
    Bytes truncated = tone(100);
    // The header still says 200 bytes of samples, 2 for each of the 100, but the whole file is now
    // 100 bytes long. The reader has to notice this and not read past the end.
    truncated.resize(100);
    dir.write("content/Resources/Sounds/broken.wav", truncated);
    try {
        assets.load<AudioClip>("Sounds/broken");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The reported path starts at the content directory and leaves out the scratch directory
        // above it.
        EXPECT_EQ(e.file(), "content/Resources/Sounds/broken.wav");
        EXPECT_NE(e.message().find("chunk 'data' claims 200 bytes"), std::string::npos) << e.what();
    }
}

TEST_F(AudioContentTest, SourceFieldsReadFromContent) {
    dir.write("content/Resources/Sounds/pop.wav", tone(100));
    const ComponentType* type = registry.find("AudioSource");
    ASSERT_NE(type, nullptr);
    auto component = type->create();
    LoadContext context(assets, registry, "scenes/Test.json");
    const nlohmann::json fields = {{"clip", "Sounds/pop"}, {"pitch", 1.5}, {"volume", 0.25},
                                   {"loop", true},         {"playOnAwake", true}};
    // Each field is found by name and reads its own JSON value. "clip" needs the context, since
    // its string has to be turned into a loaded clip. None of the fields is required.
    for (const auto& [name, value] : fields.items()) {
        const FieldInfo* field = type->field(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_FALSE(field->required) << name;
        field->read(value, *component, context);
    }
    auto& source = static_cast<AudioSource&>(*component);
    ASSERT_NE(source.clip, nullptr);
    EXPECT_EQ(source.clip->name(), "Sounds/pop");
    // 1.5 and 0.25 are exact in binary, so plain equality works after the conversion from double
    // to float.
    EXPECT_EQ(source.pitch, 1.5f);
    EXPECT_EQ(source.volume, 0.25f);
    EXPECT_TRUE(source.loop);
    EXPECT_TRUE(source.playOnAwake);
}

}  // namespace
}  // namespace eng
