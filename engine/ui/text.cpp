#include "engine/ui/text.h"

namespace engine {

void Text::SetText(std::string s) {
    if (s == text_) return;
    text_ = std::move(s);
    runsValid_ = false;
}

const std::vector<TextRun>& Text::runs() const {
    if (!runsValid_ || runsColor_ != color || runsBold_ != bold || runsRich_ != richText) {
        runs_ = richText ? ParseRichText(text_, color, bold) : PlainTextRuns(text_, color, bold);
        runsValid_ = true;
        runsColor_ = color;
        runsBold_ = bold;
        runsRich_ = richText;
    }
    return runs_;
}

}  // namespace engine
