/*
 * Keeps a text's content rect, its scroll offset and the scroll bar in step. Each update estimates
 * the text height, resizes the content to at least the viewport, clamps the offset and then places
 * the bar from both. The offset lives only in the content's anchoredPosition.y, which a drag
 * changes directly, so the bar follows at the next update.
 */
#include "game/scenes/scroll_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game::ui {
namespace {
// Wide scripts (CJK, Hangul, kana) take about a full em per character; others about half.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
}
}  // namespace

// Adds up character widths and counts a new line at each overflow or newline. Ten Latin letters at
// size 28 and width 100 take 15.68 each: the 7th and the 9th overflow, giving 3 lines, and 3 * 28
// * 1.25 + 28 = 133 at line spacing 1.
float ScrollText::EstimateHeight(const std::string& text, int fontSize, float lineSpacing, float width) {
    if (width <= 0 || fontSize <= 0) return 0;
    int lines = 1;
    float lineWidth = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Decodes UTF-8 by hand: the mask keeps the lead byte's payload bits. For C3 A9, len is 2,
        // C3 & 1F is 3, and (3 << 6) | 29 gives E9. The bound in the loop below stops a sequence
        // cut off at the end from reading past the string.
        char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        for (size_t k = 1; k < len && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        if (c == '\n') {
            ++lines;
            lineWidth = 0;
            continue;
        }
        lineWidth += fontSize * (IsWide(c) ? 1.0f : 0.56f);
        if (lineWidth > width) {
            ++lines;
            lineWidth = fontSize * 3.0f;  // the word carried over to the next line
        }
    }
    return static_cast<float>(lines) * fontSize * 1.25f * lineSpacing + fontSize;
}

float ScrollText::ScrollRange() const {
    const engine::RectTransform* c = content.Get();
    const auto* viewport = gameObject()->GetComponent<engine::RectTransform>();
    if (!c || !viewport) return 0;
    return std::max(0.0f, c->sizeDelta.y - viewport->rectSize().y);
}

void ScrollText::OnUpdate() {
    engine::RectTransform* c = content.Get();
    const auto* viewport = gameObject()->GetComponent<engine::RectTransform>();
    if (!c || !viewport || !label) return;
    const float width = viewport->rectSize().x;
    // Never shorter than the viewport, so a short text gives a scroll range of 0.
    const float h = std::max(viewport->rectSize().y,
                             EstimateHeight(label->text(), label->fontSize, label->lineSpacing, width));
    if (std::abs(c->sizeDelta.y - h) > 0.5f) c->sizeDelta.y = h;
    // Clamped after the resize, since a shorter text or a taller viewport can leave the old offset
    // beyond the new end.
    c->anchoredPosition.y = std::clamp(c->anchoredPosition.y, 0.0f, ScrollRange());
    PlaceBar(viewport->rectSize().y);
}

void ScrollText::PlaceBar(float viewportHeight) {
    engine::RectTransform* b = bar.Get();
    const engine::RectTransform* c = content.Get();
    if (!b || !c) return;
    const float range = ScrollRange();
    if (b->gameObject()->activeSelf() != (range > 0)) b->gameObject()->SetActive(range > 0);
    if (range <= 0) return;
    // The bar's length is the visible share of the content, at least 24. A viewport of 300 over a
    // content of 600 gives 150; at offset 150 of a range of 300 the bar sits 75 below the top.
    const float h = std::max(24.0f, viewportHeight * viewportHeight / c->sizeDelta.y);
    b->sizeDelta.y = h;
    b->anchoredPosition.y = -(c->anchoredPosition.y / range) * (viewportHeight - h);
}

void ScrollText::OnDrag(const engine::PointerEvent& e) {
    engine::RectTransform* c = content.Get();
    const auto* viewport = gameObject()->GetComponent<engine::RectTransform>();
    if (!c || !viewport || viewport->rectSize().y <= 0) return;
    // Screen pixels to canvas units through the viewport's own scale.
    const float scale = viewport->screenRect().height / viewport->rectSize().y;
    if (scale <= 0) return;
    // With 300 units drawn over 600 pixels the scale is 2, so a drag of 40 pixels moves the text
    // 20 units.
    c->anchoredPosition.y = std::clamp(c->anchoredPosition.y + e.delta.y / scale, 0.0f, ScrollRange());
}

}  // namespace game::ui
