/*
 * Reads the enabled languages from langs.json, chooses the current one, and loads keyed
 * translations from the XML string files into one table of key, language and text. The lookups run
 * Init themselves when it has not run yet. Init has a fixed order: the token tables come first,
 * since both the choice of language and the parsing of string files depend on them. All of this
 * state is static and shared; the engine's resetting event clears it, and the next lookup loads it
 * again.
 */
#include "game/localization/localizator.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/ui/ui_system.h"
#include "game/localization/localizator_json_data.h"

namespace game {
namespace {
using engine::Log;

// Ties a token from langs.json to its language; several tokens may share one, as US, EN, GB and AU
// do.
struct TokenEntry {
    const char* token;
    Language lang;
};
// Fixed token table, column by column: "US" first, "CS" last.
constexpr TokenEntry LanguageKeyCompare[] = {
    {"US", Language::English},    {"EN", Language::English},  {"GB", Language::English},
    {"AU", Language::English},    {"DE", Language::German},   {"ES", Language::Spanish},
    {"FR", Language::French},     {"CN", Language::Chinese},  {"ZH", Language::Chinese},
    {"JP", Language::Japanese},   {"JA", Language::Japanese}, {"RU", Language::Russian},
    {"KR", Language::Korean},     {"KO", Language::Korean},   {"IT", Language::Italian},
    {"PT", Language::Portuguese}, {"AR", Language::Arabic},   {"VI", Language::Vietnamese},
    {"TR", Language::Turkish},    {"CZ", Language::Czech},    {"CS", Language::Czech},
};

// Element names in the string files for tokens that are spelled differently there.
std::string ElementName(const std::string& token) {
    if (token == "JP") return "JA";
    if (token == "KR") return "KO";
    if (token == "CS") return "CZ";
    return token;
}

// The name is also what is saved in the preferences, and StoredLanguage compares against it, so a
// changed name makes an older saved choice be ignored.
std::string Name(Language l) { return std::string(engine::Application::LanguageName(l)); }

// Folds both Chinese variants into the one Chinese value that the token table knows.
Language Unify(Language l) {
    return l == Language::ChineseSimplified || l == Language::ChineseTraditional ? Language::Chinese : l;
}

// The code point starting at text[i] and its length in bytes; {-1, 1} for a malformed sequence.
std::pair<int32_t, size_t> DecodeAt(std::string_view text, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return {c, 1};
    // Bytes 0x80 to 0xC1 cannot start a valid sequence and get length 0: they are continuation
    // bytes or the leads of overlong forms.
    const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // Leads above 0xF4 would pass U+10FFFF. The length test must come before the loop below, which
    // reads the following bytes.
    if (len == 0 || c > 0xF4 || i + len > text.size()) return {-1, 1};
    // Keeps the payload bits of the lead byte. For D0 96 the length is 2, D0 & 1F is 10 hex, and
    // the loop makes it (10 << 6) | 16 = 0416, the letter Ж.
    int32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return {-1, 1};
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The smallest code point allowed for each length, so overlong forms fail: E0 80 80 decodes to
    // 0, below 0x800. Surrogates are refused as well.
    const int32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {-1, 1};
    return {cp, len};
}

// Letters, digits, combining marks and "_" of the scripts the game's languages are written in.
// Punctuation, symbols and emoji are not key characters, so "[a—b]" or "[🚀]" stay as written.
bool IsKeyChar(int32_t cp) {
    // The -1 of a malformed sequence ends up here too; isalnum takes it as EOF and answers no, so
    // bad bytes end a key.
    if (cp < 0x80) return std::isalnum(cp) || cp == '_';
    struct Range {
        int32_t from, to;
    };
    // Both ends of each range are inclusive.
    static constexpr Range kLetters[] = {
        {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6},
        {0x00F8, 0x02AF},  // Latin-1 letters, Latin Extended A/B, IPA
        {0x0300, 0x036F},  // combining diacritics
        {0x0370, 0x0373}, {0x0376, 0x0377}, {0x037B, 0x037D}, {0x0386, 0x0386}, {0x0388, 0x03FF},  // Greek
        {0x0400, 0x0481}, {0x0483, 0x052F},                                                        // Cyrillic
        {0x05D0, 0x05EA},                                                                          // Hebrew
        {0x0620, 0x0669}, {0x066E, 0x06D3}, {0x06D5, 0x06DC}, {0x06F0, 0x06FC},                    // Arabic
        {0x0E01, 0x0E3A}, {0x0E40, 0x0E4E}, {0x0E50, 0x0E59},                                      // Thai
        {0x1100, 0x11FF}, {0x1E00, 0x1FFF},  // Hangul Jamo; Latin Extended Additional (Vietnamese), Greek
        {0x3041, 0x3096}, {0x3099, 0x309F}, {0x30A1, 0x30FA}, {0x30FC, 0x30FF},  // kana
        {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3},                    // CJK, Hangul syllables
        {0xFF10, 0xFF19}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}, {0xFF66, 0xFF9F},  // full and half width
    };
    for (const Range& r : kLetters)
        if (cp >= r.from && cp <= r.to) return cp != 0x00D7 && cp != 0x00F7;  // × and ÷ are symbols
    return false;
}

// White space is allowed inside a key, so a key of several words can stand between brackets.
bool IsKeySpace(int32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\f' || cp == '\v' || cp == 0x00A0 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x3000;
}

// Returns the string members of a list and silently skips members of other types. A missing or
// mistyped list gives an empty result, which does not set off the English fallback in Init.
std::vector<std::string> TokenList(const nlohmann::json& j, const char* member) {
    std::vector<std::string> out;
    if (!j.contains(member)) {
        Log::Warning(std::string("Localizator: langs.json has no \"") + member + "\" list");
        return out;
    }
    if (!j[member].is_array()) {
        Log::Error(std::string("Localizator: \"") + member + "\" in langs.json is not a list of tokens");
        return out;
    }
    for (auto& t : j[member])
        if (t.is_string()) out.push_back(t.get<std::string>());
    return out;
}

// Joins only the direct text and CDATA children; the text of nested elements is left out, so
// ab<b>x</b>c gives "abc".
void CollectText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
}
}  // namespace

// Orders strings by lower-cased bytes, so two that differ only in ASCII letter case count as the
// same key. The unsigned char parameters matter: tolower is undefined for negative values other
// than EOF.
bool Localizator::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

// Init and SetCurrentLanguage both call this, as either may be the first to touch the shared
// state; the flag keeps it to one subscription.
void Localizator::EnsureResetHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    engine::Engine::resetting().Subscribe([] { Reset(); });
}

// Derives the direction from defaultLanguage, so callers must set the language first.
void Localizator::ApplyLayoutDirection() {
    engine::UiSystem::SetLayoutDirection(IsRightToLeft(defaultLanguage)
                                             ? engine::LayoutDirection::RightToLeft
                                             : engine::LayoutDirection::LeftToRight);
}

// Clearing isInited makes the next lookup run Init again. Listeners of both events are dropped too
// and must subscribe anew.
void Localizator::Reset() {
    defaultLanguage = Language::English;
    defLangLoaded = false;
    isInited = false;
    LanguagesApp.clear();
    LanguagesOffer.clear();
    current_languages.clear();
    strings.clear();
    onInitedEvent().Clear();
    onChangedLang().Clear();
}

engine::Event<>& Localizator::onInitedEvent() {
    static engine::Event<> ev;
    return ev;
}

engine::Event<>& Localizator::onChangedLang() {
    static engine::Event<> ev;
    return ev;
}

// The distinct languages of the token table in table order, built once: English comes first and
// Czech last. SetCurrentLanguage accepts only these.
const std::vector<Language>& Localizator::KnownLanguages() {
    static const std::vector<Language> langs = [] {
        std::vector<Language> v;
        for (auto& e : LanguageKeyCompare)
            if (std::find(v.begin(), v.end(), e.lang) == v.end()) v.push_back(e.lang);
        return v;
    }();
    return langs;
}

void Localizator::Init() {
    EnsureResetHook();
    // This is only a starting value. In the editor it becomes the candidate in ResolveLanguage;
    // elsewhere the player's choice or the device language takes its place.
    if (auto stored = StoredLanguage(kPrefsLang)) defaultLanguage = *stored;

    // Without a usable language list the game still has to start: it goes on in English, read
    // from the string files' EN elements, after one error line.
    static const std::vector<std::string> kFallbackTokens = {"EN"};
    std::vector<std::string> appTokens, offerTokens;
    // The tables are built in locals and moved into the shared members only once they are final.
    LanguageTable app, offer;
    std::string text, problem;
    if (!LocalizatorJsonData::TryGetFileStreamingAssets("langs.json", text)) {
        problem = "missing";  // the reader has reported it
    } else if (const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
               j.is_discarded() || !j.is_object()) {
        problem = "is not a JSON object";
    } else {
        appTokens = TokenList(j, "app_lang");
        offerTokens = TokenList(j, "offer_lang");
        if (!BuildTable(appTokens, app) || !BuildTable(offerTokens, offer))
            problem = "gives two tokens one element";
    }
    if (!problem.empty()) {
        const std::string line = "Localizator: langs.json " + problem + "; the game goes on in English";
        if (problem == "missing")
            Log::Info(line);
        else
            Log::Error(line);
        appTokens = offerTokens = kFallbackTokens;
        // A failed BuildTable can leave entries behind, so both tables are emptied before the
        // fallback is built.
        app.clear();
        offer.clear();
        BuildTable(appTokens, app);
        BuildTable(offerTokens, offer);
    }
    LanguagesApp = std::move(app);
    LanguagesOffer = std::move(offer);

    // Needs the language list that BuildTable filled; the layout direction then depends on the
    // language chosen here.
    ResolveLanguage();
    ApplyLayoutDirection();

    std::string tokens = "Localizator: доступные токены языков: ";
    for (auto& t : offerTokens) tokens += t + "; ";
    for (auto& t : appTokens) tokens += t + "; ";
    Log::Info(tokens);
    std::string converted = "Localizator: Языки сконвертированы: ";
    for (Language l : current_languages) converted += Name(l) + "; ";
    Log::Info(converted);

    LoadStrings();
    // Set before the event is raised, so a listener that asks for a string does not start Init a
    // second time.
    isInited = true;
    onInitedEvent().Raise();
}

// Fills the table from element name to language and appends each new language to the shared
// current_languages, in token order. Unknown tokens are logged and skipped. {"US", "JP"} gives US
// for English and JA for Japanese.
bool Localizator::BuildTable(const std::vector<std::string>& tokens, LanguageTable& table) {
    for (const std::string& token : tokens) {
        const TokenEntry* entry = nullptr;
        for (auto& e : LanguageKeyCompare)
            if (token == e.token) entry = &e;
        if (!entry) {
            Log::Error("Localizator: Токен языка " + token + " не используется!");
            continue;
        }
        const std::string element = ElementName(token);
        // JP and JA both become the element JA, so a list holding both fails here, as does a
        // repeated token.
        if (table.count(element)) {
            Log::Error("Localizator: два токена языка дают один элемент " + element +
                       " в langs.json; локализация не инициализирована");
            return false;
        }
        if (std::find(current_languages.begin(), current_languages.end(), entry->lang) ==
            current_languages.end())
            current_languages.push_back(entry->lang);
        table[element] = entry->lang;
    }
    const bool hasEnglish =
        std::any_of(table.begin(), table.end(), [](auto& kv) { return kv.second == Language::English; });
    // A table built without an English token still gets one, read from US elements.
    // current_languages is not extended, so this does not make English a choice in
    // ResolveLanguage.
    if (!hasEnglish) table["US"] = Language::English;
    return true;
}

// Settles defaultLanguage on a language from the list: the candidate if it is listed, else
// English, else the first one. With only US and DE listed, a Turkish device without a saved choice
// gets English.
void Localizator::ResolveLanguage() {
    if (current_languages.empty()) {
        // With no listed language the value stays Unknown until a lookup, where CheckLang turns it
        // into English.
        defaultLanguage = Language::Unknown;
        defLangLoaded = false;
        return;
    }
    const Language device = engine::Application::systemLanguage();
    Log::Info("Localizator: Язык системы устройства " + Name(device));
    // The editor keeps the language stored earlier. Outside it the device language is used, unless
    // the player has saved a choice of their own.
    Language candidate = engine::Application::isEditor() ? defaultLanguage : Unify(device);
    if (!engine::Application::isEditor())
        if (auto chosen = StoredLanguage(kPlayerLang)) candidate = *chosen;
    Log::Info("Localizator: Итоговый язык " + Name(candidate));
    auto has = [](Language l) {
        return std::find(current_languages.begin(), current_languages.end(), l) != current_languages.end();
    };
    if (has(candidate)) {
        Log::Info("Localizator: Дефолтный язык " + Name(candidate));
        defaultLanguage = candidate;
        defLangLoaded = true;
        return;
    }
    Log::Info("Localizator: Дефолтный язык не загружен");
    Language chosen;
    if (has(Language::English)) {
        Log::Info("Localizator: Несовместимость: Можем выставить английский");
        chosen = Language::English;
    } else {
        Log::Info(
            "Localizator: Несовместимость: Не получается выставить английский, берем первый из массива");
        chosen = current_languages.front();
    }
    Log::Info("Localizator: Несовместимый: DefaultLanguage is " + Name(chosen));
    defaultLanguage = chosen;
    defLangLoaded = true;
}

// Rebuilds the string table from four files in a fixed order. A missing file of the first two is
// logged as an error, while the other two are optional and skipped silently.
void Localizator::LoadStrings() {
    strings.clear();
    static const char* basic_filenames[] = {"app_loc", "offer_loc"};
    static const char* ext_filenames[] = {"user_loc", "fake_update_loc"};
    // Each file is taken whole or not at all, on its own: a missing or damaged file costs only its
    // own strings, never those of the files before or after it.
    auto loadList = [](const char* const* names, size_t count, bool mandatory) {
        for (size_t i = 0; i < count; ++i) {
            const std::string name = names[i];
            auto text = engine::Resources::LoadText(name);
            if (!text) {
                if (!mandatory) continue;
                Log::Error(
                    "Localizator: Не загружен app_loc.xml или offer_loc.xml файл! Убедитесь в его наличии в "
                    "папках "
                    "Resources!");
                continue;
            }
            // The file name decides the table: offer_loc is read with the offer languages, the
            // other three with the app languages.
            const LanguageTable& table =
                name.find("offer") != std::string::npos ? LanguagesOffer : LanguagesApp;
            // ParseFile can fail after filling part of its output, so it writes to a scratch table
            // that is merged only on success.
            StringTable parsed;
            std::string error;
            if (!ParseFile(name, *text, table, parsed, error)) {
                Log::Error("Localizator: Не загружен loc файл по причине (" + name + ": " + error + ")");
                continue;
            }
            for (auto& [key, texts] : parsed) {
                auto& target = strings[key];
                // The merge works per language, not per key: if app_loc has a key in English and
                // user_loc has it in English and German, only the German text is added.
                for (auto& [lang, t] : texts) target.emplace(lang, t);  // earlier files win
            }
        }
    };
    loadList(basic_filenames, 2, true);
    loadList(ext_filenames, 2, false);
}

// Reads one string file into out. Malformed XML, a missing Text element or a Line without its key
// attribute gives false with a reason in error; a file without a body is logged but counts as
// read, with no strings.
bool Localizator::ParseFile(const std::string& name, const std::string& text, const LanguageTable& table,
                            StringTable& out, std::string& error) {
    pugi::xml_document doc;
    // Texts are taken as written: no entity or character reference decoding.
    const unsigned flags = (pugi::parse_default | pugi::parse_cdata) & ~pugi::parse_escapes;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), flags);
    if (!result) {
        error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node body;
    // The loop runs to the end on purpose: the last body child wins, and the root counts as the
    // body only when it has no such child.
    for (pugi::xml_node b = root.child("body"); b; b = b.next_sibling("body")) body = b;
    if (!body && std::string_view(root.name()) == "body") body = root;
    if (!body) {
        Log::Error("Localizator: <body> tag в loc файле не найден! (" + name + ")");
        return true;
    }
    pugi::xml_node textNode;
    // Here too the last of several Text elements is the one used.
    for (pugi::xml_node t = body.child("Text"); t; t = t.next_sibling("Text")) textNode = t;
    if (!textNode) {
        error = "no <Text> element in <body>";
        return false;
    }
    std::vector<pugi::xml_node> lines;
    for (pugi::xml_node l = textNode.child("Line"); l; l = l.next_sibling("Line")) lines.push_back(l);
    // Lines are walked from last to first, and emplace keeps what is already there, so the last
    // line wins for a repeated key. An earlier line can still add a language that the later one
    // lacks.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        pugi::xml_attribute keyAttr = it->attribute("text");
        if (!keyAttr) {
            error = "a <Line> has no \"text\" attribute";
            return false;
        }
        const std::string key = keyAttr.value();
        std::map<Language, std::string> entry;
        // Backwards again: when US and GB elements both mean English, the one nearer the end of
        // the line is kept.
        for (pugi::xml_node c = it->last_child(); c; c = c.previous_sibling()) {
            if (c.type() != pugi::node_element) continue;
            auto lang = table.find(c.name());
            // Elements of languages that are not in this table are dropped.
            if (lang == table.end()) continue;
            std::string value;
            CollectText(c, value);
            // An empty element stores the key itself as its text, so that language counts as
            // present and lookups do not fall back to English.
            entry.emplace(lang->second, value.empty() ? key : value);
        }
        // A line with no usable language leaves no trace, so HasString answers false for its key.
        if (entry.empty()) continue;
        auto& target = out[key];
        for (auto& kv : entry) target.emplace(kv.first, kv.second);  // later lines were read first
    }
    return true;
}

Language Localizator::CurrentLanguage() {
    if (!isInited) Init();
    return defaultLanguage;
}

// Any known language is accepted, even one not listed in langs.json; CheckLang replaces that one
// with English at the next lookup. Other values, the two separate Chinese variants among them,
// become English at once.
void Localizator::SetCurrentLanguage(Language lang) {
    EnsureResetHook();
    const auto& known = KnownLanguages();
    const bool accepted = std::find(known.begin(), known.end(), lang) != known.end();
    defaultLanguage = accepted ? lang : Language::English;
    if (accepted)
        Log::Error("Localizator: Произведено изменение языка вручную на " + Name(lang));
    else
        Log::Error("Localizator: Не получилось установить язык " + Name(lang) + " извне, выставлен English");
    ApplyLayoutDirection();
    // Listeners already see the new language and direction, but the preference is written only
    // after they return.
    onChangedLang().Raise();
    engine::Prefs::SetString(kPrefsLang, Name(defaultLanguage));
    engine::Prefs::Save();
}

// Also saves the choice under the player's key, which ResolveLanguage reads outside the editor.
// SetCurrentLanguage alone does not write that key.
void Localizator::SetPlayerLanguage(Language lang) {
    SetCurrentLanguage(lang);
    // Saves the language that was accepted, so a refused one is stored as English.
    engine::Prefs::SetString(kPlayerLang, Name(defaultLanguage));
    engine::Prefs::Save();
}

std::optional<Language> Localizator::StoredLanguage(const char* key) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    const std::string stored = engine::Prefs::GetString(key);
    auto parsed = engine::Application::ParseLanguage(stored);
    // The stored text must match the language's name exactly, not merely parse. An absent key
    // gives nullopt silently, an unusable value gives it with a warning.
    if (parsed && Name(*parsed) == stored) return parsed;
    Log::Warning("Localizator: stored language \"" + stored + "\" under " + key +
                 " is unknown and was ignored");
    return std::nullopt;
}

// Returns the language if either table has it, else English. While both tables are empty there is
// nothing to check against, and the current language is returned.
Language Localizator::CheckLang(Language lang) {
    if (LanguagesApp.empty() && LanguagesOffer.empty()) return defaultLanguage;
    for (const LanguageTable* t : {&LanguagesApp, &LanguagesOffer})
        for (auto& kv : *t)
            if (kv.second == lang) return lang;
    return Language::English;
}

// Tests the folded Chinese value; the simplified and traditional variants give false, so unify
// first.
bool Localizator::IsEastLanguage(Language lang) {
    return lang == Language::Chinese || lang == Language::Japanese || lang == Language::Korean;
}

std::string Localizator::GetString(const std::string& key) {
    if (!isInited) Init();
    // The checked language is written back, so a lookup can itself change the shared current
    // language, to English if neither table has it.
    defaultLanguage = CheckLang(Unify(CurrentLanguage()));
    return GetString(key, defaultLanguage);
}

std::string Localizator::GetString(const std::string& key, Language lang) {
    if (!isInited) Init();
    auto it = strings.find(key);
    if (it == strings.end()) {
        const std::string message =
            "String '" + key + "' не найдена (dl: " + (defLangLoaded ? "True" : "False") + ")";
        Log::Error("Localizator: " + message);
        // The message is returned as the text, so a missing key shows up on screen as well as in
        // the log.
        return message;
    }
    // Asked for German while French is current, a key with only an English text gives that English
    // text.
    for (Language l : {lang, defaultLanguage, Language::English}) {
        auto t = it->second.find(l);
        if (t != it->second.end()) return t->second;
    }
    // No text in the asked, current or English language: show the key rather than a wrong language.
    Log::Warning("Localizator: String '" + key + "' has no text in " + Name(lang) + " or English");
    return key;
}

bool Localizator::HasString(const std::string& key) {
    if (!isInited) Init();
    return strings.count(key) > 0;
}

// Checks this exact language without the fallbacks of GetString, and logs nothing for a missing
// key.
bool Localizator::HasString(const std::string& key, Language lang) {
    if (!isInited) Init();
    auto it = strings.find(key);
    return it != strings.end() && it->second.count(lang) > 0;
}

void Localizator::AppendString(std::string_view key, std::string& out) {
    if (!isInited) Init();
    defaultLanguage = CheckLang(Unify(CurrentLanguage()));
    // Looks the view up directly; a std::string key is built only on the failing path below.
    if (auto it = strings.find(key); it != strings.end()) {
        for (Language l : {defaultLanguage, Language::English}) {
            auto t = it->second.find(l);
            if (t != it->second.end()) {
                out += t->second;
                return;
            }
        }
    }
    out += GetString(std::string(key));  // reports the missing key or language
}

std::string Localizator::Localize(std::string_view text) {
    std::string out;
    LocalizeInto(text, out);
    return out;
}

// Replaces out with the text, its bracketed keys translated. out is cleared before text is read,
// so text must not point into out.
void Localizator::LocalizeInto(std::string_view text, std::string& out) {
    if (!isInited) Init();
    // A bracketed key is a run of word characters and white space between "[" and "]".
    // One left-to-right scan, so the cost stays linear in the length of the text.
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // In "Hi [a-b] [go]" the first run stops at "-", so "Hi [a" is copied as it stands. The
        // next bracket is found at index 9, "-b] " is copied, and the translation of "go" follows.
        const size_t open = text.find('[', i);
        if (open == std::string_view::npos) break;
        size_t j = open + 1;
        while (j < text.size()) {
            const auto [cp, len] = DecodeAt(text, j);
            if (!IsKeyChar(cp) && !IsKeySpace(cp)) break;
            j += len;
        }
        // The bounds test comes first because a run may reach the end of the text without a
        // closing bracket. "[]" passes too and is looked up as an empty key.
        if (j < text.size() && text[j] == ']') {
            out.append(text.substr(i, open - i));
            AppendString(text.substr(open + 1, j - open - 1), out);
            i = j + 1;
        } else {
            // No key here; a later "[" inside the run may still open one.
            out.append(text.substr(i, j - i));
            // j is past the opening bracket, so each round moves forward. In "[a[go]" it stops on
            // the second bracket, which then opens a key.
            i = j;
        }
    }
    // Copies what follows the last key, or the whole text if it had no bracket. The min keeps the
    // offset within the range substr accepts, as it throws beyond the end.
    out.append(text.substr(std::min(i, text.size())));
}

void Localizator::SetEditorDebug(bool state) {
    Log::Info(std::string("Editor Debug Set State: ") + (state ? "True" : "False"));
    engine::Prefs::SetInt(EditorDebugEntry, state ? 1 : 0);
    engine::Prefs::Save();
}

// Debug counts as on until a state has been stored, since the default is 1.
bool Localizator::IsEditorDebug() { return engine::Prefs::GetInt(EditorDebugEntry, 1) == 1; }

}  // namespace game
