#include "engine/ui/text_run_cache.h"

namespace engine {

const std::vector<TextRun>& TextRunCache::Get(std::string_view text, glm::vec4 color, bool bold,
                                              bool richText) {
    if (!valid_ || color_ != color || bold_ != bold || rich_ != richText) {
        runs_ = richText ? ParseRichText(text, color, bold) : PlainTextRuns(text, color, bold);
        valid_ = true;
        color_ = color;
        bold_ = bold;
        rich_ = richText;
    }
    return runs_;
}

}  // namespace engine
