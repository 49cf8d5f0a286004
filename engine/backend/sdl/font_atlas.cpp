/*
 * Packs glyph bitmaps into shelves, rows of a page filled from left to right. Add tries the pages
 * in order through Place and opens a new page only when none has room; it then copies the pixels,
 * widens the page's dirty rows and raises the texture version. Those rows stay marked until
 * MarkUploaded clears them. Slots stay valid until Reset empties the pages and raises the
 * generation.
 */
#include "engine/backend/sdl/font_atlas.h"

#include <algorithm>

namespace engine {

FontAtlas::FontAtlas(int pageSize, int maxPages)
    : pageSize_(std::max(pageSize, 64)), maxPages_(std::max(maxPages, 1)) {}

FontAtlas::Page& FontAtlas::NewPage() {
    Page p;
    p.texture = std::make_shared<Texture>();
    p.texture->name = "glyphs" + std::to_string(pages_.size());
    p.texture->width = p.texture->height = pageSize_;
    // Coverage only: drawn white, so filtering leaves no dark fringe, in a quarter of the memory.
    p.texture->alphaOnly = true;
    p.texture->rgba.assign(static_cast<size_t>(pageSize_) * pageSize_, 0);
    p.dirtyMin = 0;
    p.dirtyMax = pageSize_;
    pages_.push_back(std::move(p));
    if (pages_.size() == 1) PaintWhite(pages_.back());
    return pages_.back();
}

// The first shelf of page 0 starts with a 4x4 white block.
void FontAtlas::PaintWhite(Page& page) {
    // The block takes four pixels plus one of padding each way, and low glyphs may share its shelf
    // from x = 5.
    page.shelves.push_back({0, 5, 5});
    page.nextY = 5;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) page.texture->Pixel(x, y)[0] = 255;
}

glm::vec2 FontAtlas::WhiteUv() {
    if (pages_.empty()) NewPage();
    // The middle of the 4x4 block, so linear filtering meets only white texels.
    return {2.0f / static_cast<float>(pageSize_), 2.0f / static_cast<float>(pageSize_)};
}

std::optional<FontAtlas::Slot> FontAtlas::Place(Page& page, int index, int width, int height) {
    const int w = width + 1, h = height + 1;  // padding right and below
    // Takes the lowest shelf that fits and is not much too tall, which limits wasted rows: a glyph
    // 11 high needs 12 and accepts shelves of 12 to 18.
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves)
        if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w <= pageSize_ &&
            (!best || s.height < best->height))
            best = &s;
    if (!best) {
        if (page.nextY + h > pageSize_) return std::nullopt;
        page.shelves.push_back({page.nextY, h, 0});
        page.nextY += h;
        best = &page.shelves.back();
    }
    Slot slot{index, best->x, best->y, width, height};
    best->x += w;
    return slot;
}

std::optional<FontAtlas::Slot> FontAtlas::Add(int width, int height, const uint8_t* coverage, int pitch) {
    if (width <= 0 || height <= 0 || width + 1 > pageSize_ || height + 1 > pageSize_) return std::nullopt;
    std::optional<Slot> slot;
    for (size_t i = 0; i < pages_.size() && !slot; ++i)
        slot = Place(pages_[i], static_cast<int>(i), width, height);
    if (!slot) {
        if (static_cast<int>(pages_.size()) >= maxPages_) return std::nullopt;
        NewPage();
        slot = Place(pages_.back(), static_cast<int>(pages_.size()) - 1, width, height);
        if (!slot) return std::nullopt;
    }
    Page& page = pages_[static_cast<size_t>(slot->page)];
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = coverage + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        std::copy(src, src + width, page.texture->Pixel(slot->x, slot->y + y));
    }
    // An empty range is replaced, not widened: MarkUploaded leaves it at 0, 0, and a minimum taken
    // with that would mark the rows from the top of the page.
    if (page.dirtyMin >= page.dirtyMax) {
        page.dirtyMin = slot->y;
        page.dirtyMax = slot->y + height;
    } else {
        page.dirtyMin = std::min(page.dirtyMin, slot->y);
        page.dirtyMax = std::max(page.dirtyMax, slot->y + height);
    }
    ++page.texture->version;
    return slot;
}

void FontAtlas::MarkUploaded(int i) {
    Page& p = pages_[static_cast<size_t>(i)];
    p.dirtyMin = p.dirtyMax = 0;
}

void FontAtlas::Reset() {
    for (Page& p : pages_) {
        std::fill(p.texture->rgba.begin(), p.texture->rgba.end(), 0);
        p.shelves.clear();
        p.nextY = 0;
        p.dirtyMin = 0;
        p.dirtyMax = pageSize_;
        ++p.texture->version;
    }
    // The fill above erased the white block too, and WhiteUv does not repaint it on an existing
    // page.
    if (!pages_.empty()) PaintWhite(pages_.front());
    ++generation_;
}

}  // namespace engine
