#include "engine/ui/world_text.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<WorldText*>& Registry() {
    static std::vector<WorldText*> list;
    return list;
}
}  // namespace

void WorldText::SetText(std::string s) {
    if (s == text_) return;
    text_ = std::move(s);
    runsValid_ = false;
}

const std::vector<TextRun>& WorldText::runs() const {
    if (!runsValid_ || runsColor_ != color || runsBold_ != bold || runsRich_ != richText) {
        runs_ = richText ? ParseRichText(text_, color, bold) : PlainTextRuns(text_, color, bold);
        runsValid_ = true;
        runsColor_ = color;
        runsBold_ = bold;
        runsRich_ = richText;
    }
    return runs_;
}

const std::vector<WorldText*>& WorldText::Active() { return Registry(); }

void WorldText::OnEnable() { Registry().push_back(this); }
void WorldText::OnDisable() { std::erase(Registry(), this); }

}  // namespace engine
