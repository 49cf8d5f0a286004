#pragma once
// Text sources held as data assets (shared objects outside scenes). Each has one operation,
// Text(); an asset also converts to its text wherever a string is expected.
//   auto go = std::make_shared<data::IngoingLocalize>("go");
//   data::IngoingColor orange(go, {1, 0.5f, 0, 1});   // "<color=#FF8000>Go</color>"
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace game::data {

class AbstractIngoingText {
public:
    virtual ~AbstractIngoingText() = default;
    virtual std::string Text() const = 0;
    operator std::string() const { return Text(); }
};
using IngoingTextPtr = std::shared_ptr<const AbstractIngoingText>;

class IngoingText : public AbstractIngoingText {
public:
    explicit IngoingText(std::string t = "") : text(std::move(t)) {}
    std::string Text() const override { return text; }
    std::string text;
};

// The translation of `key` in the current language.
class IngoingLocalize : public AbstractIngoingText {
public:
    explicit IngoingLocalize(std::string k = "") : key(std::move(k)) {}
    std::string Text() const override;
    std::string key;
};

// "<color=#RRGGBB>inner</color>"; alpha is not written.
class IngoingColor : public AbstractIngoingText {
public:
    IngoingColor() = default;
    IngoingColor(IngoingTextPtr inner, glm::vec4 c) : abstractIngoingText(std::move(inner)), color(c) {}
    std::string Text() const override;
    IngoingTextPtr abstractIngoingText;
    glm::vec4 color{1, 1, 1, 1};
};

// The pattern's text formatted with the text of each input ("{0} of {1}").
class IngoingFormatedText : public AbstractIngoingText {
public:
    std::string Text() const override;
    IngoingTextPtr formatedText;
    std::vector<IngoingTextPtr> inputTexts;
};

// Six upper-case hex digits of a colour's red, green and blue.
std::string ColorHex(glm::vec4 c);

}  // namespace game::data
