#pragma once
// A UI text label. Layout of glyphs (wrapping, line breaks, alignment) is the renderer's; this
// holds what to show and its parsed rich-text runs.
//   auto* label = obj->AddComponent<Text>();
//   label->SetText("<color=#FF8000>Fuel</color> <b>100</b>");
//   label->fontSize = 32;                        // canvas units
//   label->alignment = TextAnchor::MiddleCenter;
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_run_cache.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Text : public Graphic {
public:
    Text() : Graphic(UiKind::Text) {}

    const std::string& text() const { return text_; }
    void SetText(std::string s);

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // Wrap at the rectangle's width; otherwise lines run on past it.
    bool wrap = true;
    // Parse the rich-text subset (see rich_text.h); otherwise tags show as written.
    bool richText = true;
    float lineSpacing = 1;
    // Font family name for the renderer; empty is the default sans.
    std::string font;

    // The string split into styled runs with the current colour and bold flag; reparsed only
    // after the text, colour, bold or richText changed. Valid until the next change.
    const std::vector<TextRun>& runs() const;

private:
    std::string text_;
    mutable TextRunCache runs_;
};

}  // namespace engine
