/*
 * Parses a label's string into styled runs and returns the stored ones until Invalidate is called
 * or the color, bold or rich text flag differs.
 */
#include "engine/ui/text_run_cache.h"

namespace engine {

const std::vector<TextRun>& TextRunCache::Get(std::string_view text, glm::vec4 color, bool bold,
                                              bool richText) {
    // The text itself is not compared, so a new string needs Invalidate first.
    if (!valid_ || color_ != color || bold_ != bold || rich_ != richText) {
        if (richText)
            ParseRichText(text, color, bold, runs_);
        else
            PlainTextRuns(text, color, bold, runs_);
        valid_ = true;
        color_ = color;
        bold_ = bold;
        rich_ = richText;
    }
    return runs_;
}

}  // namespace engine
