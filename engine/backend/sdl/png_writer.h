#pragma once
// PNG encoding of RGBA8 pixels (stb_image_write), for screenshots.
//   std::string err;
//   if (!PngWriter::Write("shot.png", w, h, pixels, /*bottomUp=*/true, &err)) Log::Error(err);
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // rgba holds width*height*4 bytes; bottomUp says row 0 is the bottom row (as glReadPixels
    // returns it). Returns false with a reason in *error when the pixels or the file are bad.
    static bool Write(const std::string& path, int width, int height, const uint8_t* rgba, bool bottomUp,
                      std::string* error = nullptr);
    // The file's bytes, empty on bad input.
    static std::vector<uint8_t> Encode(int width, int height, const uint8_t* rgba, bool bottomUp);
};

}  // namespace engine
