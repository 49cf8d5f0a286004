// The privacy server's answer: any body is an answer or a refusal with a reason, and an answer
// written back as JSON reads as the same answer.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "game/privacy/privacy_answer.h"

// Parses the input as a privacy answer; an accepted one is rebuilt as a JSON object from its
// fields, parsed again and compared field by field. A refused input ends the run as soon as its
// error text has been checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    using game::GDPRWrapper::ParsePrivacyAnswer;
    std::string error;
    const auto a = ParsePrivacyAnswer(fuzz::Text(data, size), &error);
    // Value and error exclude each other: an answer must leave the error empty, and a refusal must
    // fill it.
    FUZZ_CHECK(a.has_value() == error.empty());
    if (!a) return 0;
    const nlohmann::json back = {{"show_on_start", a->show_on_start},
                                 {"start_text", a->start_text},
                                 {"agree_button", a->agree_button},
                                 {"disagree_button", a->disagree_button},
                                 {"title", a->title},
                                 {"key_link", a->key_link},
                                 {"privacy_url", a->privacy_url},
                                 {"eula_url", a->eula_url},
                                 {"tos_url", a->tos_url}};
    // dump() throws on a string that is not valid UTF-8, so an accepted answer holding such a
    // string also fails the run here.
    const auto b = ParsePrivacyAnswer(back.dump());
    FUZZ_CHECK(b && b->show_on_start == a->show_on_start && b->start_text == a->start_text &&
               b->agree_button == a->agree_button && b->disagree_button == a->disagree_button &&
               b->title == a->title && b->key_link == a->key_link && b->privacy_url == a->privacy_url &&
               b->eula_url == a->eula_url && b->tos_url == a->tos_url);
    return 0;
}
