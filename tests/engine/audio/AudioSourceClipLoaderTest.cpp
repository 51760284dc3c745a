/*
 * Loads the clip "GameOver" by name through an AssetLoadContext rooted at the source tree's
 * content folder, then asks for an unknown name, which must give null and an error naming the .wav
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"

using namespace engine;

TEST(AudioSourceClipLoader, SceneLoadsFindClipsByNameThroughTheAssetLoaders) {
    AssetLoadContext ctx(std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content");
    std::string error;
    auto clip = ctx.load<AudioClip>("GameOver", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "GameOver");
    EXPECT_NEAR(clip->length(), 2.6, 0.01);
    EXPECT_EQ(ctx.load<AudioClip>("NoSuchSound", error), nullptr);
    EXPECT_NE(error.find("NoSuchSound.wav"), std::string::npos) << error;
}
