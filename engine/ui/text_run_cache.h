#pragma once
// The styled runs of a label's string, parsed again only after the string or a style input
// changed. Text and WorldText keep one each:
//   runs_.Invalidate();                                   // the string changed
//   return runs_.Get(text_, color, bold, richText);       // parsed now or reused
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.h"

namespace engine {

class TextRunCache {
public:
    void Invalidate() { valid_ = false; }
    // Valid until the next call that reparses.
    const std::vector<TextRun>& Get(std::string_view text, glm::vec4 color, bool bold, bool richText);

private:
    std::vector<TextRun> runs_;
    bool valid_ = false;
    glm::vec4 color_{0};
    bool bold_ = false, rich_ = true;
};

}  // namespace engine
