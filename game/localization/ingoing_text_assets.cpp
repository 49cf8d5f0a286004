/*
 * Composes text from nested sources: a colour or format asset calls Text() on the assets it holds,
 * down to fixed texts and translations. Nothing is cached, so each call reflects the current
 * language. Unset inner sources count as empty text.
 */
#include "game/localization/ingoing_text_assets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/localization/localizator.h"
#include "game/localization/text_format.h"

namespace game::data {

std::string ColorHex(glm::vec4 c) {
    // Out-of-range channels are clamped first, which keeps each to two digits; 0.5 gives 127.5,
    // rounded to 128, or 80 in hex.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string IngoingLocalize::Text() const { return Localizator::GetString(key); }

std::string IngoingColor::Text() const {
    return "<color=#" + ColorHex(color) + ">" + (abstractIngoingText ? abstractIngoingText->Text() : "") +
           "</color>";
}

std::string IngoingFormatedText::Text() const {
    std::vector<std::string> inputs;
    // An empty string stands in for an unset input, so the placeholder numbers do not shift.
    for (auto& in : inputTexts) inputs.push_back(in ? in->Text() : std::string());
    return FormatPattern(formatedText ? formatedText->Text() : std::string(), inputs);
}

}  // namespace game::data
