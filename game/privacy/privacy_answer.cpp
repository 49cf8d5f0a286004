/*
 * Turns a response body into a PrivacyAnswer in three stages: parse the text, read the one flag,
 * then read the texts through a table of key and field pairs. Any failure goes through the local
 * fail helper, which fills *error if given and returns nullopt, so a half-filled answer never
 * leaves the function.
 */
#include "game/privacy/privacy_answer.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace game::GDPRWrapper {

std::optional<PrivacyAnswer> ParsePrivacyAnswer(std::string_view body, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<PrivacyAnswer> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The last argument turns exceptions off: a syntax error gives a discarded value, which has to
    // be tested before use.
    const nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded()) return fail(body.empty() ? "empty body" : "body is not valid JSON");
    if (!doc.is_object()) return fail("body is not a JSON object");

    PrivacyAnswer a;
    if (auto it = doc.find("show_on_start"); it != doc.end() && !it->is_null()) {
        if (!it->is_boolean()) return fail("\"show_on_start\" is not true or false");
        a.show_on_start = it->get<bool>();
    }
    // The pointers lead into the local a, so the table must not outlive this call.
    const std::array<std::pair<const char*, std::string*>, 8> texts = {
        {{"start_text", &a.start_text},
         {"agree_button", &a.agree_button},
         {"disagree_button", &a.disagree_button},
         {"title", &a.title},
         {"key_link", &a.key_link},
         {"privacy_url", &a.privacy_url},
         {"eula_url", &a.eula_url},
         {"tos_url", &a.tos_url}}};
    for (const auto& [key, field] : texts) {
        auto it = doc.find(key);
        if (it == doc.end() || it->is_null()) continue;
        if (!it->is_string()) return fail(std::string("\"") + key + "\" is not a text");
        *field = it->get<std::string>();
    }
    return a;
}

}  // namespace game::GDPRWrapper
