/*
 * Checks how configuration layers combine: the shipped file lies at the bottom, the user's file
 * above it and overrides on top. The configuration is static, so each test resets it at both ends.
 * Values are read by type and fall back when the key is absent or holds another type.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "game/config/game_config.h"
#include "tests/support/harness.h"

using game::GameConfig;

namespace {
void Write(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before anything loads it.
    std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

TEST(GameConfig, UserFileOverridesShippedAndFlagsOverrideBoth) {
    testing_support::Harness h;
    GameConfig::Reset();
    const std::string assets = testing_support::MakeTempDir("cfg-assets");
    std::filesystem::create_directories(assets + "/config");
    // The shipped text holds a comment inside the JSON, which the loader has to accept.
    Write(assets + "/config/game.json",
          R"({ // shipped
               "base": "https://a.example/", "timeout": 10, "banner": false, "key": "k1" })");
    Write(h.dataDir() + "/config.json", R"({"base": "http://127.0.0.1:9/", "key": 7})");
    // The assets root is global, so the old one is kept and put back at the end for other tests.
    const std::string oldRoot = engine::Resources::assetsRoot();
    engine::Resources::SetAssetsRoot(assets);
    engine::Application::SetPersistentDataPath(h.dataDir());
    GameConfig::Load();
    EXPECT_EQ(GameConfig::GetString("base", ""), "http://127.0.0.1:9/");
    EXPECT_EQ(GameConfig::GetNumber("timeout", 0), 10);
    EXPECT_FALSE(GameConfig::GetBool("banner", true));
    // A value of another type does not read as a string: the caller's fallback holds.
    EXPECT_EQ(GameConfig::GetString("key", "none"), "none");
    GameConfig::Override("base", "http://127.0.0.1:8/");
    GameConfig::Load();  // a reload keeps the flags on top
    EXPECT_EQ(GameConfig::GetString("base", ""), "http://127.0.0.1:8/");
    engine::Resources::SetAssetsRoot(oldRoot);
    GameConfig::Reset();
}

TEST(GameConfig, DamagedLayersAreSkippedAndTheRestKept) {
    testing_support::Harness h;
    GameConfig::Reset();
    ASSERT_TRUE(GameConfig::MergeText(R"({"url": "http://x/", "digest": "ab"})", "shipped"));
    // Each text is empty, cut short or has something other than an object at the top level. The
    // merge must refuse it and leave the earlier values alone.
    for (const char* bad : {"", "[1,2]", "{\"url\": ", "\"text\"", "null"})
        EXPECT_FALSE(GameConfig::MergeText(bad, "user")) << bad;
    // The text as a whole is valid, so the merge succeeds, but neither value is usable: url keeps
    // its shipped string and list stays unset.
    EXPECT_TRUE(GameConfig::MergeText(R"({"url": {"nested": 1}, "list": [1]})", "user"));  // skipped keys
    EXPECT_EQ(GameConfig::GetString("url", ""), "http://x/");
    EXPECT_EQ(GameConfig::GetString("digest", ""), "ab");
    EXPECT_FALSE(GameConfig::GetString("list"));
    GameConfig::Reset();
}
