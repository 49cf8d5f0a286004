#include "game/scenes/fit_font_to_width.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game::ui {
namespace {

// Ems the text needs on one line, by letter class; tags of rich text are not letters. With
// `longestWord` only the widest unbreakable piece counts: a wrapping label breaks at spaces and
// between CJK letters.
float Ems(const std::string& s, bool longestWord) {
    float ems = 0, word = 0, widest = 0;
    bool inTag = false;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = c;
        if (len == 3 && i + 2 < s.size())
            cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3F);
        if (c == '<') inTag = true;
        if (!inTag) {
            const bool cjk = len >= 3 && cp >= 0x2E80;
            const float w = cjk ? 1.1f : 0.66f;
            ems += w;
            if (c == ' ' || c == '\n' || cjk) {
                widest = std::max(widest, cjk ? w : word);
                word = 0;
            } else {
                word += w;
            }
        }
        if (c == '>') inTag = false;
        i += len;
    }
    return longestWord ? std::max(widest, word) : ems;
}

}  // namespace

int FitFontToWidth::SizeFor(const std::string& utf8, float width, int maxSize, int minSize, bool wraps) {
    const float ems = Ems(utf8, wraps);
    if (ems <= 0 || width <= 0) return maxSize;
    const int fit = static_cast<int>(std::floor(width * 0.94f / ems));
    return std::clamp(fit, std::min(minSize, maxSize), maxSize);
}

void FitFontToWidth::OnLateUpdate() {
    auto* text = GetComponent<engine::Text>();
    auto* rt = GetComponent<engine::RectTransform>();
    if (!text || !rt) return;
    if (maxFontSize <= 0) maxFontSize = text->fontSize;
    // A stretched label's width is known once a layout has placed it.
    const bool stretched = rt->anchorMin.x != rt->anchorMax.x;
    if (stretched && !rt->laidOut()) return;
    const float width = stretched ? rt->rectSize().x : rt->sizeDelta.x;
    if (text->text() == fitted_ && width == fittedWidth_ && maxFontSize == fittedMax_) return;
    fitted_ = text->text();
    fittedWidth_ = width;
    fittedMax_ = maxFontSize;
    // Bold letters run wider than the estimate's.
    text->fontSize =
        SizeFor(fitted_, text->bold ? width * 0.93f : width, maxFontSize, minFontSize, text->wrap);
}

}  // namespace game::ui
