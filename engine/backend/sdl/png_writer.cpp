/*
 * Turns RGBA8 pixels into PNG bytes in memory, then puts them on disk through a temporary file.
 * Write calls Encode first, so bad input fails before a file is opened. Encode gathers what
 * stb_image_write emits through Append, and an empty result stands for failure.
 */
#include "engine/backend/sdl/png_writer.h"

#ifdef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION  // the browser build has no libstb, so the writer is compiled here
#endif
#include <stb/stb_image_write.h>  // implemented by Debian's libstb

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// stb may call this several times for one image, so each piece goes after the earlier ones.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, const uint8_t* rgba, bool bottomUp) {
    if (width <= 0 || height <= 0 || !rgba || width > 1 << 15 || height > 1 << 15) return {};
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped;
    if (bottomUp) {
        flipped.resize(stride * static_cast<size_t>(height));
        // With a height of 3, output row 0 comes from input row 2, since PNG stores the top row
        // first.
        for (int y = 0; y < height; ++y)
            std::memcpy(&flipped[stride * static_cast<size_t>(y)],
                        rgba + stride * static_cast<size_t>(height - 1 - y), stride);
        rgba = flipped.data();
    }
    std::vector<uint8_t> out;
    if (!stbi_write_png_to_func(Append, &out, width, height, 4, rgba, static_cast<int>(stride))) return {};
    return out;
}

bool PngWriter::Write(const std::string& path, int width, int height, const uint8_t* rgba, bool bottomUp,
                      std::string* error) {
    std::vector<uint8_t> bytes = Encode(width, height, rgba, bottomUp);
    if (bytes.empty()) {
        if (error)
            *error = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " image";
        return false;
    }
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so its failure counts too; it runs even after a
    // short fwrite.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // The reason is read before std::remove, which may change errno.
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
    }
    return ok;
}

}  // namespace engine
