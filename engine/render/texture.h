#pragma once
// An RGBA8 image (UI sprites, icons), rows from the top; or one of alpha only, drawn white
// (glyph pictures), that keeps one byte a pixel.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * bytesPerPixel()
    bool alphaOnly = false;     // white, coverage in the one byte
    uint32_t version = 1;       // bumped on change so the renderer re-uploads
    // Fills rgba on first use: a run that never draws the picture never pays for painting it.
    std::function<void(Texture&)> painter;

    // Readers of rgba call this first (Pixel does).
    void EnsurePainted() const {
        if (!painter) return;
        auto& self = const_cast<Texture&>(*this);  // lazily filled, logically unchanged
        const std::function<void(Texture&)> paint = std::move(self.painter);
        self.painter = nullptr;
        paint(self);
    }
    size_t bytesPerPixel() const { return alphaOnly ? 1 : 4; }
    uint8_t* Pixel(int x, int y) {
        EnsurePainted();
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
