// Background generation of the art and sound: a lookup finishes the asset it
// names at once even while the rest is held back, a material waits for every
// texture (and the material library then names them), and a bad recipe is
// logged without stopping the others; sounds are kept at the mixer's rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/asset_generation.h"
#include "engine/assets/sound_builder.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "src/art/art_types.h"

namespace fs = std::filesystem;

namespace {

using namespace engine;

class AssetGenerationTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("swishline_asset_generation_" + std::to_string(::getpid()));

    void SetUp() override {
        game::RegisterArt();  // the recipes below name the game's generators
        fs::remove_all(root);
        fs::create_directories(root / "recipes/textures");
        fs::create_directories(root / "recipes/sounds");
        Write("recipes/sounds/blip.json", R"({"name": "blip", "type": "click"})");
        Write("materials.json", R"({"materials": {"Dots": {"shader": "Unlit", "_MainTex": "second"}}})");
        AssetRegistry::Clear();
    }
    void TearDown() override {
        AssetGeneration::Finish();
        AssetRegistry::SetMissHandler(nullptr);
        AssetRegistry::Clear();
        fs::remove_all(root);
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
};

TEST_F(AssetGenerationTest, ALookupMakesWhatItNamesAndAMaterialWaitsForEverything) {
    Write("recipes/textures/t.json", R"({"textures": [
        {"name": "first", "generator": "disc", "width": 16, "height": 16},
        {"name": "second", "generator": "disc", "width": 32, "height": 32}]})");
    // "second" is held back behind the first scene's "first" until asked for.
    AssetGeneration::Start(root.string(), 1, {"first"});
    auto second = AssetRegistry::Find<Texture>("second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width(), 32);

    auto dots = AssetRegistry::Find<Material>("Dots");
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->mainTexture(), second);
    EXPECT_TRUE(AssetGeneration::Done());
    EXPECT_TRUE(AssetRegistry::Find<Texture>("first"));
    auto blip = AssetRegistry::Find<AudioClip>("blip");
    ASSERT_TRUE(blip);
    EXPECT_GT(blip->samples(), 0);
    EXPECT_FALSE(AssetRegistry::Find<Texture>("nowhere"));  // no recipe: nothing to wait for
}

TEST_F(AssetGenerationTest, ABadRecipeIsLoggedAndTheRestIsMadeSoundsAtTheMixersRate) {
    Write("recipes/textures/t.json", R"({"textures": [
        {"name": "broken", "generator": "no-such-painter", "width": 16, "height": 16},
        {"name": "second", "generator": "disc", "width": 32, "height": 32}]})");
    LogCapture log;
    AssetGeneration::Start(root.string(), 2, {}, 48000);
    while (!AssetGeneration::Update()) {
    }
    EXPECT_TRUE(log.Contains("texture broken: unknown generator"));
    EXPECT_FALSE(AssetRegistry::Find<Texture>("broken"));
    EXPECT_TRUE(AssetRegistry::Find<Texture>("second"));
    EXPECT_TRUE(AssetRegistry::Find<Material>("Dots"));
    // The sound is kept at the rate it will play at, as long as it was made.
    auto blip = AssetRegistry::Find<AudioClip>("blip");
    ASSERT_TRUE(blip);
    EXPECT_EQ(blip->sampleRate, 48000);
    const auto made = BuildSound(nlohmann::json::parse(R"({"name": "blip", "type": "click"})"));
    ASSERT_TRUE(made);
    EXPECT_NE(made->sampleRate, 48000);
    EXPECT_NEAR(blip->length(), made->length(), 1.0 / 48000);
    // ...and packed to 16-bit samples: half the memory of floats.
    EXPECT_EQ(blip->SampleBytes(), blip->SampleCount() * sizeof(int16_t));
}

}  // namespace
