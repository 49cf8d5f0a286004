// PNG files round-trip through a decoder pixel for pixel, bottom-up rows are flipped, and bad
// input is refused with a reason instead of a broken file.
#include <gtest/gtest.h>

#include <stb/stb_image.h>  // implemented by Debian's libstb

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/backend/sdl/png_writer.h"
#include "tests/support/harness.h"

using namespace engine;

TEST(PngWriterTest, WritesPixelsADecoderReadsBackTopRowFirst) {
    const int w = 7, h = 5;  // odd sizes catch stride mistakes
    std::vector<uint8_t> px(w * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // With i running from 0 to 34 no channel wraps (the largest value is 255, the blue peak is
        // 34 * 7 = 238), so each pixel differs from the others in all four channels and a swapped
        // row or column shows up.
        px[i * 4 + 0] = static_cast<uint8_t>(i * 3);
        px[i * 4 + 1] = static_cast<uint8_t>(255 - i);
        px[i * 4 + 2] = static_cast<uint8_t>(i * 7);
        px[i * 4 + 3] = static_cast<uint8_t>(100 + i);
    }
    const std::string dir = testing_support::MakeTempDir("png");
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        const std::string path = dir + "/shot.png";
        std::string why;
        ASSERT_TRUE(PngWriter::Write(path, w, h, px.data(), bottomUp, &why)) << why;
        int rw = 0, rh = 0, n = 0;
        // The final 4 makes stb return RGBA whatever the file holds, so the row size of w * 4
        // bytes fits both buffers.
        unsigned char* back = stbi_load(path.c_str(), &rw, &rh, &n, 4);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(rw, w);
        ASSERT_EQ(rh, h);
        for (int y = 0; y < h; ++y) {
            // The decoder returns the top row first; with bottomUp, decoded row 0 must equal
            // source row 4, the last one in memory.
            const int src = bottomUp ? h - 1 - y : y;
            EXPECT_EQ(0, std::memcmp(back + y * w * 4, px.data() + src * w * 4, w * 4)) << "row " << y;
        }
        stbi_image_free(back);
    }
    std::filesystem::remove_all(dir);
}

TEST(PngWriterTest, RefusesBadInputWithAReason) {
    const uint8_t px[4] = {1, 2, 3, 4};
    std::string why;
    EXPECT_FALSE(PngWriter::Write("/tmp/never.png", 0, 1, px, false, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(PngWriter::Write("/tmp/never.png", 1, 1, nullptr, false, &why));
    // Emptied so that the path found below can only come from the next call.
    why.clear();
    // Size and pixels are valid here, which leaves the missing directory as the cause.
    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/shot.png", 1, 1, px, false, &why));
    EXPECT_NE(why.find("/nonexistent-dir/shot.png"), std::string::npos);
}
