#pragma once
// The privacy server's answer, read from the response body. Every key is optional: a missing
// key (or null) reads as the empty text, or as false for "show_on_start".
//   std::string why;
//   if (auto a = GDPRWrapper::ParsePrivacyAnswer(body, &why)) Apply(*a); else GoOffline(why);
// A body that is not a JSON object, or a known key of the wrong type, is refused as a whole:
// reading it as "no keys" would give consent silently on the strength of a broken answer.
// A pure function of the text, so a fuzz target can call it directly.
#include <optional>
#include <string>
#include <string_view>

namespace game::GDPRWrapper {

struct PrivacyAnswer {
    bool show_on_start = false;
    std::string start_text;
    std::string agree_button;
    std::string disagree_button;
    std::string title;
    std::string key_link;
    std::string privacy_url;
    std::string eula_url;
    std::string tos_url;
};

// nullopt, with *error (when given) saying why, for a body that cannot be used.
std::optional<PrivacyAnswer> ParsePrivacyAnswer(std::string_view body, std::string* error = nullptr);

}  // namespace game::GDPRWrapper
