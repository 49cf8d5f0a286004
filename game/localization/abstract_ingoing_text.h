#pragma once
// Text sources as components on scene objects (the data-asset family is in ingoing_text_assets.h).
#include <string>

#include "engine/core/component.h"

namespace game {

class AbstractIngoingText : public engine::Component {
public:
    virtual std::string Text() const = 0;
};

// A fixed text.
class IngoingText : public AbstractIngoingText {
public:
    std::string Text() const override { return text_; }
    std::string text_;
};

// text_ is a key: the translation in the current language.
class IngoingLocalize : public IngoingText {
public:
    std::string Text() const override;
};

}  // namespace game
