/*
 * Checks how clips are registered, found by folder and name, and supplied on demand by a provider.
 * The library is static state, so the fixture empties it on both sides of each test and no clip
 * leaks into the next one.
 */
#include <gtest/gtest.h>

#include "engine/audio/clip_library.h"

using namespace engine;

namespace {
AudioClipPtr Named(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
}

std::vector<std::string> Names(const std::vector<AudioClipPtr>& clips) {
    std::vector<std::string> out;
    for (auto& c : clips) out.push_back(c->name);
    return out;
}

struct ClipLibraryTest : ::testing::Test {
    void SetUp() override { ClipLibrary::Clear(); }
    void TearDown() override { ClipLibrary::Clear(); }
};
}  // namespace

TEST_F(ClipLibraryTest, FoldersKeepRegistrationOrderAndLoadFindsTheFirstOfAName) {
    ClipLibrary::Register("Sounds", {Named("click"), Named("win")});
    ClipLibrary::Register("Sounds/", Named("click"));  // same folder, a second clip of that name
    ClipLibrary::Register("Music/Menu", Named("theme"));

    EXPECT_EQ(Names(ClipLibrary::LoadAll("Sounds")), (std::vector<std::string>{"click", "win", "click"}));
    // Both sides are pointers, so this proves that the first "click" is returned and not the later
    // one of the same name.
    EXPECT_EQ(ClipLibrary::Load("Sounds/click"), ClipLibrary::LoadAll("Sounds")[0]);
    EXPECT_EQ(ClipLibrary::Load("Music/" + std::string("Menu") + "/theme")->name, "theme");
    EXPECT_TRUE(ClipLibrary::LoadAll("Music").empty());  // folders are exact
    EXPECT_EQ(ClipLibrary::Load("Sounds/boom"), nullptr);
    EXPECT_EQ(ClipLibrary::Load("Nowhere/click"), nullptr);
    EXPECT_EQ(ClipLibrary::Load("Sounds/"), nullptr);
}

TEST_F(ClipLibraryTest, ProviderFillsItsFolderOnceOnFirstUse) {
    int calls = 0;
    ClipLibrary::SetProvider("Music/Game", [&] {
        ++calls;
        // The null entry must be dropped, as the folder ends up with three clips. "early" stays in
        // front because it was registered before the provider ran; Load triggers that run and
        // LoadAll reuses its result.
        return std::vector<AudioClipPtr>{Named("a"), nullptr, Named("b")};
    });
    ClipLibrary::Register("Music/Game", Named("early"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ClipLibrary::Load("Music/Game/b")->name, "b");
    EXPECT_EQ(Names(ClipLibrary::LoadAll("Music/Game")), (std::vector<std::string>{"early", "a", "b"}));
    EXPECT_EQ(calls, 1);
}
