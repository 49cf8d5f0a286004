/*
 * Stores a label's string and invalidates its cached runs when the text changes.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::SetText(std::string s) {
    if (s == text_) return;
    text_ = std::move(s);
    runs_.Invalidate();
}

const std::vector<TextRun>& Text::runs() const { return runs_.Get(text_, color, bold, richText); }

}  // namespace engine
