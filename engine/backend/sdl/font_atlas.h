#pragma once
// Glyph pictures packed into a few alpha-only pages (drawn white, coverage in alpha), so text is
// tinted by vertex colour and drawn in the same batch as UI images. Shelf packing, one pixel of padding.
//   FontAtlas atlas;
//   if (auto slot = atlas.Add(w, h, coverage, pitch)) ... slot->page, slot->x, slot->y ...
// When every page is full, Add returns nullopt; the owner calls Reset() (bumping generation())
// and renders its glyphs again.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class FontAtlas {
public:
    struct Slot {
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    explicit FontAtlas(int pageSize = 1024, int maxPages = 4);

    // Copies a coverage bitmap (one byte per pixel) into a free place.
    std::optional<Slot> Add(int width, int height, const uint8_t* coverage, int pitch);
    void Reset();
    // A small opaque white block on page 0 (created on demand), so plain-colour quads can share
    // the glyphs' texture and batch with text. uv of its centre.
    glm::vec2 WhiteUv();

    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const TexturePtr& page(int i) const { return pages_[static_cast<size_t>(i)].texture; }
    // Rows [dirtyMin, dirtyMax) of a page changed since MarkUploaded (renderer side).
    int dirtyMin(int i) const { return pages_[static_cast<size_t>(i)].dirtyMin; }
    int dirtyMax(int i) const { return pages_[static_cast<size_t>(i)].dirtyMax; }
    void MarkUploaded(int i);
    uint32_t generation() const { return generation_; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        TexturePtr texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
        int dirtyMin = 0, dirtyMax = 0;
    };
    std::optional<Slot> Place(Page& page, int index, int width, int height);
    Page& NewPage();
    void PaintWhite(Page& page);

    int pageSize_, maxPages_;
    std::vector<Page> pages_;
    uint32_t generation_ = 1;
};

}  // namespace engine
