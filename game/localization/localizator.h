#pragma once
// The localization service. Decides the display language from the device and the package's
// "langs.json", loads every string file into one table, and answers look-ups by key:
//   Localizator::GetString("play");          // current language, with fallbacks
//   Localizator::Localize("Level [level]");  // replaces bracketed keys
//   Localizator::SetCurrentLanguage(engine::SystemLanguage::Russian);
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/event.h"

namespace game {

using Language = engine::SystemLanguage;

class Localizator {
public:
    static void Init();
    static bool IsInited() { return isInited; }

    static Language CurrentLanguage();
    static void SetCurrentLanguage(Language lang);
    // The player's own pick in the settings: a manual change that is also kept under kPlayerLang,
    // which start-up prefers to the device language (PrefsLang alone counts only in the editor).
    static void SetPlayerLanguage(Language lang);

    static std::string GetString(const std::string& key);
    static std::string GetString(const std::string& key, Language lang);
    static std::string Localize(std::string_view text);
    // The same into `out` (cleared first), reusing its room.
    static void LocalizeInto(std::string_view text, std::string& out);
    static bool HasString(const std::string& key);
    static bool HasString(const std::string& key, Language lang);
    static Language CheckLang(Language lang);
    static bool IsEastLanguage(Language lang);
    // Arabic reads right to left: its screens are laid out mirrored.
    static bool IsRightToLeft(Language lang) { return lang == Language::Arabic; }

    static void SetEditorDebug(bool state);
    static bool IsEditorDebug();

    static engine::Event<>& onInitedEvent();
    static engine::Event<>& onChangedLang();

    // The fourteen languages the game knows, in the order of the token table.
    static const std::vector<Language>& KnownLanguages();
    // Languages met in "langs.json", app list first.
    static const std::vector<Language>& Languages() { return current_languages; }
    static bool DefLangLoaded() { return defLangLoaded; }

    static constexpr const char* kPrefsLang = "PrefsLang";
    static constexpr const char* kPlayerLang = "PlayerLang";
    static constexpr const char* EditorDebugEntry = "localizator_editor_debug";

    // Back to the uninitialized state (tests; also on an engine reset).
    static void Reset();

private:
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using LanguageTable = std::map<std::string, Language, NoCaseLess>;
    using StringTable = std::map<std::string, std::map<Language, std::string>, std::less<>>;

    static std::optional<Language> StoredLanguage(const char* key);
    static bool BuildTable(const std::vector<std::string>& tokens, LanguageTable& table);
    static void ResolveLanguage();
    static void LoadStrings();
    // The strings of one file (name for the log lines); false with the reason when it is damaged.
    static bool ParseFile(const std::string& name, const std::string& text, const LanguageTable& table,
                          StringTable& out, std::string& error);
    static void EnsureResetHook();
    // GetString(key) appended to `out`, copying nothing when the text is in the table.
    static void AppendString(std::string_view key, std::string& out);
    static void ApplyLayoutDirection();

    static inline Language defaultLanguage = Language::English;
    static inline bool defLangLoaded = false;
    static inline bool isInited = false;
    static inline LanguageTable LanguagesApp, LanguagesOffer;
    static inline std::vector<Language> current_languages;
    static inline StringTable strings;
};

}  // namespace game
