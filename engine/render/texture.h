#pragma once
// An RGBA8 image (UI sprites, icons), rows from the top; or one of alpha only, drawn white
// (glyph pictures), that keeps one byte a pixel.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Tells apart textures made at one address in turn; a copy is a new texture.
struct TextureSerial {
    uint64_t value = Next();
    TextureSerial() = default;
    TextureSerial(const TextureSerial&) : value(Next()) {}
    TextureSerial& operator=(const TextureSerial&) {
        value = Next();
        return *this;
    }
    static uint64_t Next() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
};

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * bytesPerPixel()
    bool alphaOnly = false;     // white, coverage in the one byte
    uint32_t version = 1;       // bumped on change so the renderer re-uploads
    // Fills rgba on first use: a run that never draws the picture never pays for painting it. Kept
    // afterwards, so a renderer holding its own copy may drop rgba (ReleasePixels) and have it
    // painted again on the next read. Writing through Pixel() forgets it: written pixels stay.
    std::function<void(Texture&)> painter;
    TextureSerial serial;

    // Readers of rgba call this first (Pixel does).
    void EnsurePainted() const {
        if (!painter || !rgba.empty()) return;
        auto& self = const_cast<Texture&>(*this);  // lazily filled, logically unchanged
        std::function<void(Texture&)> paint = std::move(self.painter);
        self.painter = nullptr;
        paint(self);
        self.painter = std::move(paint);
    }
    // Frees rgba when the painter can make it again; true if it did.
    bool ReleasePixels() const {
        if (!painter || rgba.empty()) return false;
        std::vector<uint8_t>().swap(const_cast<Texture&>(*this).rgba);  // made again on the next read
        return true;
    }
    size_t bytesPerPixel() const { return alphaOnly ? 1 : 4; }
    uint8_t* Pixel(int x, int y) {
        EnsurePainted();
        painter = nullptr;  // the caller may write: these pixels can no longer be made again
        return &rgba[(static_cast<size_t>(y) * width + x) * bytesPerPixel()];
    }
    const uint8_t* Pixel(int x, int y) const {
        EnsurePainted();
        return &rgba[(static_cast<size_t>(y) * width + x) * bytesPerPixel()];
    }
};
using TexturePtr = std::shared_ptr<Texture>;

// A picture for UI images: a texture and, for nine-slice drawing, its border in pixels.
struct Sprite {
    std::string name;
    TexturePtr texture;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
