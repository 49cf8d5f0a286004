// GPU copies of textures on a real GL context (SDL's offscreen driver): a painted picture gives up
// its CPU pixels once uploaded and is painted again whenever they are needed; others keep theirs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/backend/sdl/gl_resources.h"
#include "engine/backend/sdl/sdl_window.h"

using namespace engine;

namespace {

// A 4x4 picture whose painter counts its runs and paints red = x * 10.
std::shared_ptr<Texture> Painted(int& paints) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 4;
    t->painter = [&paints](Texture& self) {
        ++paints;
        self.rgba.assign(4 * 4 * 4, 255);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) self.Pixel(x, y)[0] = static_cast<uint8_t>(x * 10);
    };
    return t;
}

}  // namespace

TEST(GlResourcesTest, PaintedPixelsAreFreedAfterUploadAndPaintedAgainWhenNeeded) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = SdlWindow::Open({.width = 64, .height = 64, .vsync = false}, &error);
    ASSERT_TRUE(window) << error;
    GlResources res;
    const GLuint white = res.White();

    int paints = 0;
    auto painted = Painted(paints);
    const GLuint name = res.Texture(painted.get());
    EXPECT_NE(name, white);
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(painted->rgba.empty());  // only the GL copy is left
    EXPECT_EQ(res.Texture(painted.get()), name);
    EXPECT_EQ(paints, 1);  // drawing again neither paints nor uploads

    // A reader on the CPU gets the same pixels, painted again.
    const Texture& reader = *painted;
    EXPECT_EQ(reader.Pixel(3, 1)[0], 30);
    EXPECT_EQ(paints, 2);

    // The GL copy lost (context loss, or unused for a while): painted again and re-sent.
    res.Clear();
    painted->ReleasePixels();
    EXPECT_NE(res.Texture(painted.get()), white);
    EXPECT_EQ(paints, 3);
    EXPECT_TRUE(painted->rgba.empty());

    // A changed picture (new painter, new version) is painted with the new painter.
    painted->painter = [](Texture& self) { self.rgba.assign(4 * 4 * 4, 7); };
    ++painted->version;
    res.Texture(painted.get());
    EXPECT_TRUE(painted->rgba.empty());
    EXPECT_EQ(reader.Pixel(0, 0)[0], 7);

    // Pixels written by code cannot be made again: they stay, also when written after painting.
    auto written = std::make_shared<Texture>();
    written->width = written->height = 2;
    written->rgba.assign(2 * 2 * 4, 9);
    EXPECT_NE(res.Texture(written.get()), white);
    EXPECT_EQ(written->rgba.size(), 16u);
    int repaints = 0;
    auto edited = Painted(repaints);
    edited->Pixel(0, 0)[0] = 99;
    ++edited->version;
    res.Texture(edited.get());
    ASSERT_EQ(edited->rgba.size(), 64u);
    EXPECT_EQ(edited->rgba[0], 99);
    EXPECT_EQ(repaints, 1);

    // A new texture at a freed one's address is uploaded, not mistaken for the old one.
    std::optional<Texture> slot;
    int first = 0, second = 0;
    slot.emplace(*Painted(first));
    res.Texture(&*slot);
    slot.reset();
    slot.emplace(*Painted(second));
    res.Texture(&*slot);
    EXPECT_EQ(second, 1);
}
