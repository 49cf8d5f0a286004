/*
 * Keeps typed settings in engine::Prefs, with key and text scrambled by B64X under the device
 * identifier. A read first moves over any plain entry of the same key, then looks up the scrambled
 * one, decodes and parses it; an entry that fails is logged and replaced by the default. Writes
 * turn the value into text and save the store at once. Vectors and quaternions skip the scrambling
 * and lie as plain floats under suffixed keys. The two shared buffers hold a result only until the
 * next scrambling.
 */
#include "game/persistence/player_prefs_helper.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "game/diagnostics/c_debug.h"
#include "game/persistence/b64x.h"
#include "game/persistence/utf8_text.h"

namespace game {
namespace {
constexpr std::string_view kPrefix = "PlayerPrefsHelper";

// Read afresh on every call: the identifier is the platform's, not ours to cache.
const std::string& DeviceKey() { return engine::Application::deviceUniqueIdentifier(); }

// Scrambled keys and texts are made in kept buffers (the store is the main thread's), so an
// entry read or written after a button press allocates nothing.
std::string& KeyBuffer() {
    static std::string s;
    return s;
}
std::string& TextBuffer() {
    static std::string s;
    return s;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A plain entry named key moves into the scrambled form: read with the plain reader, written
// through the helper's setter, then deleted and the store saved again.
template <class ReadPlain, class WriteScrambled>
void MovePlainEntry(const std::string& key, ReadPlain readPlain, WriteScrambled writeScrambled) {
    // The scrambled copy is written and saved before the plain entry goes, so a stop in between
    // leaves the value in at least one form, and the next read repeats the move. A plain entry
    // replaces a scrambled one of the same key.
    if (!engine::Prefs::HasKey(key)) return;
    writeScrambled(key, readPlain(key));
    engine::Prefs::DeleteKey(key);
    engine::Prefs::Save();
}

// from_chars takes "-" but not "+"; a "+" is allowed once, in front of a digit or point.
std::string_view DropPlus(std::string_view s) {
    // "+5" becomes "5"; "+-5" keeps its plus and is then refused by from_chars.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}
}  // namespace

std::string PlayerPrefsHelper::IntText(int value) { return std::to_string(value); }

std::string PlayerPrefsHelper::FloatText(float value) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // with a point in any locale; 0.1f gives "0.1".
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Surrounding blanks and one plus are accepted, but the number must fill the rest: " +12 " is 12,
// while "12a", an empty text and a value beyond int give nullopt.
std::optional<int> PlayerPrefsHelper::ParseInt(std::string_view text) {
    const std::string_view s = DropPlus(Trim(text));
    int v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> PlayerPrefsHelper::ParseFloat(std::string_view text) {
    const std::string_view s = DropPlus(Trim(text));
    float v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string PlayerPrefsHelper::ScrambledKey(const std::string& key) {
    // The same key has to scramble to the same name each time, or lookups would miss; under
    // another identifier old entries read as absent.
    return B64X::Encrypt(key, DeviceKey());
}

void PlayerPrefsHelper::Flush() { engine::Prefs::Save(); }

void PlayerPrefsHelper::WriteScrambled(const std::string& key, const std::string& text) {
    const std::string& d = DeviceKey();
    B64X::EncryptInto(KeyBuffer(), key, d);
    B64X::EncryptInto(TextBuffer(), text, d);
    engine::Prefs::SetString(KeyBuffer(), TextBuffer());
    Flush();
}

// Gives nullopt only for an entry that is there but can't be decoded, which tells the getters to
// repair it.
std::optional<std::string> PlayerPrefsHelper::ReadScrambled(const std::string& key,
                                                            const std::string& defaultText) {
    const std::string& d = DeviceKey();
    const std::string& scrambledKey = KeyBuffer();
    // `scrambledKey` refers to this buffer, so nothing may refill it until the read is done.
    B64X::EncryptInto(KeyBuffer(), key, d);
    // A missing entry reads as the default itself, so it is never taken for a damaged one.
    if (!engine::Prefs::HasKey(scrambledKey)) return defaultText;
    // The fallback is scrambled too, since whatever GetString returns is decrypted.
    B64X::EncryptInto(TextBuffer(), defaultText, d);
    return B64X::TryDecrypt(engine::Prefs::GetString(scrambledKey, TextBuffer()), d);
}

void PlayerPrefsHelper::ReportUnreadable(std::string_view typeName, const std::string& key) {
    CDebug::Log(kPrefix, "Не удалось распарсить " + std::string(typeName) + " значение по ключу " + key +
                             ", возвращено дефолтное значение");
}

int PlayerPrefsHelper::GetInt(const std::string& key, int defaultValue) {
    MovePlainEntry(
        key, [](const std::string& k) { return engine::Prefs::GetInt(k, 0); }, SetInt);
    if (const auto text = ReadScrambled(key, IntText(defaultValue)))
        if (const auto v = ParseInt(*text)) return *v;
    // Reached when decoding or parsing failed; a missing entry has already returned the default
    // above without being stored. Writing the default lets the next read succeed.
    ReportUnreadable("int", key);
    SetInt(key, defaultValue);
    return defaultValue;
}

void PlayerPrefsHelper::SetInt(const std::string& key, int value) { WriteScrambled(key, IntText(value)); }

bool PlayerPrefsHelper::GetBool(const std::string& key) { return GetInt(key, 0) != 0; }

void PlayerPrefsHelper::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

float PlayerPrefsHelper::GetFloat(const std::string& key, float defaultValue) {
    MovePlainEntry(
        key, [](const std::string& k) { return engine::Prefs::GetFloat(k, 0.0f); }, SetFloat);
    if (const auto text = ReadScrambled(key, FloatText(defaultValue)))
        if (const auto v = ParseFloat(*text)) return *v;
    ReportUnreadable("float", key);
    SetFloat(key, defaultValue);
    return defaultValue;
}

void PlayerPrefsHelper::SetFloat(const std::string& key, float value) {
    WriteScrambled(key, FloatText(value));
}

std::string PlayerPrefsHelper::GetString(const std::string& key, const std::string& defaultValue) {
    MovePlainEntry(
        key, [](const std::string& k) { return engine::Prefs::GetString(k, ""); }, SetString);
    // Any decoded text is a valid string, so only a decoding failure leads to the repair below.
    if (auto text = ReadScrambled(key, defaultValue)) return std::move(*text);
    ReportUnreadable("string", key);
    SetString(key, defaultValue);
    // SetString stores the sanitized form, so this returns what the next read will give.
    return Utf8Text::Sanitize(defaultValue);
}

void PlayerPrefsHelper::SetString(const std::string& key, const std::string& value) {
    if (Utf8Text::IsValid(value)) {
        WriteScrambled(key, value);
        return;
    }
    CDebug::LogWarning(kPrefix,
                       "the value for key " + key + " is not UTF-8 text; invalid bytes are stored as U+FFFD");
    WriteScrambled(key, Utf8Text::Sanitize(value));
}

bool PlayerPrefsHelper::HasKey(const std::string& key) {
    // A plain entry not yet moved by a getter counts as well.
    return engine::Prefs::HasKey(key) || engine::Prefs::HasKey(ScrambledKey(key));
}

void PlayerPrefsHelper::DeleteKey(const std::string& key) {
    // Left behind, a plain entry would be moved back in by the next getter.
    if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
    engine::Prefs::DeleteKey(ScrambledKey(key));
    Flush();
}

void PlayerPrefsHelper::DeleteAll() {
    engine::Prefs::DeleteAll();
    Flush();
}

glm::vec3 PlayerPrefsHelper::GetVector3(const std::string& key, const glm::vec3& def) {
    // Each component falls back on its own, so a partly stored vector mixes stored values and
    // `def`.
    return {engine::Prefs::GetFloat(key + ".x", def.x), engine::Prefs::GetFloat(key + ".y", def.y),
            engine::Prefs::GetFloat(key + ".z", def.z)};
}

void PlayerPrefsHelper::SetVector3(const std::string& key, const glm::vec3& v) {
    // HasKey and DeleteKey see these entries only under the suffixed names, not under `key`.
    engine::Prefs::SetFloat(key + ".x", v.x);
    engine::Prefs::SetFloat(key + ".y", v.y);
    engine::Prefs::SetFloat(key + ".z", v.z);
    Flush();
}

glm::quat PlayerPrefsHelper::GetQuaternion(const std::string& key, const glm::quat& def) {
    // glm::quat's constructor takes w first.
    return glm::quat(engine::Prefs::GetFloat(key + ".w", def.w), engine::Prefs::GetFloat(key + ".x", def.x),
                     engine::Prefs::GetFloat(key + ".y", def.y), engine::Prefs::GetFloat(key + ".z", def.z));
}

void PlayerPrefsHelper::SetQuaternion(const std::string& key, const glm::quat& q) {
    engine::Prefs::SetFloat(key + ".x", q.x);
    engine::Prefs::SetFloat(key + ".y", q.y);
    engine::Prefs::SetFloat(key + ".z", q.z);
    engine::Prefs::SetFloat(key + ".w", q.w);
    Flush();
}

}  // namespace game
