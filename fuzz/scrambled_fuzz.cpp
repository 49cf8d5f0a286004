// Scrambled preference values: any stored text of a scrambled entry reads as its type or as
// the default, and what is read once is read again; the scrambler round-trips what it decodes.
#include <cmath>

#include "engine/core/prefs.h"
#include "fuzz/fuzz_support.h"
#include "game/persistence/b64x.h"
#include "game/persistence/player_prefs_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    using game::B64X;
    using game::PlayerPrefsHelper;
    const std::string text = fuzz::Text(data, size);
    const std::string key = engine::Application::deviceUniqueIdentifier();

    if (const auto bytes = B64X::FromBase64(text))
        FUZZ_CHECK(B64X::FromBase64(B64X::ToBase64(*bytes)) == bytes);
    if (const auto plain = B64X::TryDecrypt(text, key))
        FUZZ_CHECK(B64X::TryDecrypt(B64X::Encrypt(*plain, key), key) == plain);
    if (const auto v = PlayerPrefsHelper::ParseFloat(text); v && std::isfinite(*v))
        FUZZ_CHECK(PlayerPrefsHelper::ParseFloat(PlayerPrefsHelper::FloatText(*v)) == v);
    if (const auto v = PlayerPrefsHelper::ParseInt(text))
        FUZZ_CHECK(PlayerPrefsHelper::ParseInt(PlayerPrefsHelper::IntText(*v)) == v);

    engine::Prefs::DeleteAll();
    for (const char* name : {"int", "float", "text"})
        engine::Prefs::SetString(PlayerPrefsHelper::ScrambledKey(name), text);
    engine::Prefs::SetString("int", text);  // a plain entry of the same name moves in first
    const int i = PlayerPrefsHelper::GetInt("int", 7);
    FUZZ_CHECK(PlayerPrefsHelper::GetInt("int", 8) == i);
    const float f = PlayerPrefsHelper::GetFloat("float", 7.5f);
    const float f2 = PlayerPrefsHelper::GetFloat("float", 8.5f);
    FUZZ_CHECK(f2 == f || (std::isnan(f) && std::isnan(f2)));
    const std::string s = PlayerPrefsHelper::GetString("text", "d");
    FUZZ_CHECK(PlayerPrefsHelper::GetString("text", "e") == s);
    return 0;
}
