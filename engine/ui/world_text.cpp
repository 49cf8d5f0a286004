/*
 * Enabled labels join one shared list, and their text is parsed into runs on request.
 */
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
    runs_.Invalidate();
}

// Public fields change without a setter, so they are passed in on each call.
const std::vector<TextRun>& WorldText::runs() const { return runs_.Get(text_, color, bold, richText); }

const std::vector<WorldText*>& WorldText::Active() { return Registry(); }

void WorldText::OnEnable() { Registry().push_back(this); }
// Shifts later entries, so don't disable labels while iterating Active().
void WorldText::OnDisable() { std::erase(Registry(), this); }

}  // namespace engine
