#pragma once
// Shrinks a label's font so its text fits the label's width (a wrapping label: its longest word):
// big titles and countdown words that read well in one language run past their box in a longer
// one or on a narrow screen.
// The width of a letter is estimated (CJK letters a little over an em, others two thirds), so the fit errs
// on the small side. A label with fixed anchors is as wide as its sizeDelta.x, a stretched one as
// the last layout made it.
//   label->AddComponent<FitFontToWidth>()->maxFontSize = 190;
#include <string>

#include "engine/core/component.h"

namespace game::ui {

class FitFontToWidth : public engine::Component {
public:
    int maxFontSize = 0;  // 0: the label's font size when the fit first runs
    int minFontSize = 12;

    // The font size for this text in a box this many canvas units wide.
    static int SizeFor(const std::string& utf8, float width, int maxSize, int minSize, bool wraps);

protected:
    void OnLateUpdate() override;

private:
    std::string fitted_;
    float fittedWidth_ = -1;
    int fittedMax_ = -1;
};

}  // namespace game::ui
