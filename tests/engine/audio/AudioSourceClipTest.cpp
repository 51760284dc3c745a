/*
 * Looks clips up by exact name with AudioClip::find, which tries the sounds folder of the content
 * path it is given and then the static search paths. A hit is checked for its name and length, and
 * a second lookup must return the same object. Missing names, an empty list of folders and a file
 * that does not decode must each give null and an error that says what went wrong.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {

// The test main points the clips at the sounds the build synthesised (build/content/sounds).
class AudioSourceClipFiles : public testing::Test {};

}  // namespace

TEST_F(AudioSourceClipFiles, ClipsAreFoundByNameInTheContentThenTheSearchPathsAndDecodedOnce) {
    std::string error;
    // The source tree's content has no sounds: they come from the build.
    auto click = AudioClip::find("Click", VELKMOTO_SOURCE_DIR "/content", &error);
    ASSERT_NE(click, nullptr) << error;
    EXPECT_EQ(click->name(), "Click");
    EXPECT_EQ(click->assetName, "Click");
    EXPECT_NEAR(click->length(), 0.045, 0.005);
    ASSERT_NE(click->samples(), nullptr);
    EXPECT_NEAR(click->length(), click->samples()->lengthSeconds(), 1e-9);
    // Comparing the pointers, not the contents, proves the clip is shared: a second decode would
    // make another object. The empty content path also shows that the folder it was first asked
    // for does not matter.
    EXPECT_EQ(AudioClip::find("Click", {}, &error), click);

    auto engineLoop = AudioClip::find("EngineSound", {}, &error);
    ASSERT_NE(engineLoop, nullptr) << error;
    EXPECT_NEAR(engineLoop->length(), 2.0, 0.01);
}

TEST_F(AudioSourceClipFiles, AMissingClipNamesWhereItWasLookedFor) {
    std::string error;
    EXPECT_EQ(AudioClip::find("click", "/nonexistent/content", &error), nullptr);  // names are exact
    EXPECT_NE(error.find("click.wav"), std::string::npos) << error;
    EXPECT_NE(error.find("/nonexistent/content/sounds"), std::string::npos) << error;
    EXPECT_NE(error.find("content/sounds"), std::string::npos) << error;

    // With an empty content path and no search paths there is no folder to try, so the error says
    // that instead of listing places.
    AudioClip::setSearchPaths({});
    EXPECT_EQ(AudioClip::find("Click", {}, &error), nullptr);
    EXPECT_NE(error.find("no sound folders"), std::string::npos) << error;
}

TEST_F(AudioSourceClipFiles, AFileThatIsNotAWavIsAnError) {
    auto dir = std::filesystem::temp_directory_path() / ("velk_audioclip_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sounds");
    { std::ofstream(dir / "sounds" / "Broken.wav") << "not a wave file"; }
    std::string error;
    // The temporary stream above closes at the end of its own statement, so the text is on disk
    // before find reads it.
    EXPECT_EQ(AudioClip::find("Broken", dir, &error), nullptr);
    EXPECT_NE(error.find("Broken.wav"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}
