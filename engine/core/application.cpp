/*
 * Turns platform and language names into enum values and back, works out the data folder and
 * device identifier, hands web addresses to a browser and passes on pause and quit. The state is
 * static and belongs to the class, with no locking here. The folder and the identifier are
 * computed on first request and then kept, and the identifier may need the folder, so the product
 * name and any folder override must be set before either is asked for. Pause and quit reach the
 * components through World before the event subscribers.
 */
#include "engine/core/application.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "engine/core/random.h"
#include "engine/core/sha256.h"
#include "engine/core/world.h"

// Handed to posix_spawnp so that the launcher inherits this process's environment.
extern char** environ;

namespace engine {
namespace {
// The code is lower case with '_' as separator, because ParseLanguage brings its input to that
// form before comparing.
struct LangEntry {
    SystemLanguage lang;
    const char* name;
    const char* code;
};
// The zh_cn and zh_tw codes never match in ParseLanguage's code loop, which compares only the part
// before '_'; that function tests those locales earlier. The Unknown entry's empty code is why
// empty input has to be turned away before the loop.
constexpr LangEntry kLangs[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh_cn"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh_tw"},
    {SystemLanguage::Hindi, "Hindi", "hi"},
    {SystemLanguage::Unknown, "Unknown", ""},
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7f can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A missing or unreadable file gives an empty string, the same as an empty first line. The newline
// is dropped, so an identifier saved with "\n" reads back at its exact length.
std::string ReadFirstLine(const char* path) {
    std::ifstream f(path);
    std::string line;
    if (f) std::getline(f, line);
    return line;
}
}  // namespace

// Each name returned by the switch is accepted by ParsePlatform, so the two round-trip; "Unknown"
// is not, and parses to nullopt.
std::string_view Application::PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::WebGL: return "WebGL";
    }
    return "Unknown";
}

// Case is ignored, and the short desktop names mean the player: "Linux" gives LinuxPlayer, while
// the editor needs "linuxeditor".
std::optional<RuntimePlatform> Application::ParsePlatform(std::string_view s) {
    const std::string l = Lower(s);
    if (l == "android") return RuntimePlatform::Android;
    if (l == "ios" || l == "iphone" || l == "iphoneplayer") return RuntimePlatform::IPhonePlayer;
    if (l == "macos" || l == "osx" || l == "osxplayer") return RuntimePlatform::OSXPlayer;
    if (l == "osxeditor") return RuntimePlatform::OSXEditor;
    if (l == "linux" || l == "linuxplayer") return RuntimePlatform::LinuxPlayer;
    if (l == "linuxeditor") return RuntimePlatform::LinuxEditor;
    if (l == "windows" || l == "windowsplayer") return RuntimePlatform::WindowsPlayer;
    if (l == "windowseditor") return RuntimePlatform::WindowsEditor;
    if (l == "webgl") return RuntimePlatform::WebGL;
    return std::nullopt;
}

std::string_view Application::LanguageName(SystemLanguage l) {
    for (auto& e : kLangs)
        if (e.lang == l) return e.name;
    return "Unknown";
}

// Tries the exact table name first, then reduces the text to a locale. "pt-BR.UTF-8" becomes
// "pt-br", then "pt_br", and its code "pt" finds Portuguese.
std::optional<SystemLanguage> Application::ParseLanguage(std::string_view s) {
    for (auto& e : kLangs)
        if (s == e.name) return e.lang;
    std::string l = Lower(s);
    const size_t dot = l.find_first_of(".@");
    if (dot != std::string::npos) l.resize(dot);
    std::replace(l.begin(), l.end(), '-', '_');
    // Input such as ".UTF-8" is empty by now and would otherwise match the empty code of the
    // Unknown entry.
    if (l.empty()) return std::nullopt;
    // Must come before the cut at '_', which would leave "zh" and lose the script: "zh_HK" would
    // give plain Chinese.
    if (l == "zh_cn" || l == "zh_sg" || l == "zh_hans") return SystemLanguage::ChineseSimplified;
    if (l == "zh_tw" || l == "zh_hk" || l == "zh_hant") return SystemLanguage::ChineseTraditional;
    // The "C" and "POSIX" locales name no language; "C.UTF-8" arrives here as "c".
    if (l == "c" || l == "posix") return SystemLanguage::English;
    // Bokmål and Nynorsk have their own codes, but the table lists Norwegian only as "no".
    if (l == "nb" || l == "nn") return SystemLanguage::Norwegian;
    const std::string code = l.substr(0, l.find('_'));
    for (auto& e : kLangs)
        if (code == e.code) return e.lang;
    // Catches full names in another case, such as "russian", which the exact comparison at the top
    // missed.
    for (auto& e : kLangs)
        if (l == Lower(e.name)) return e.lang;
    return std::nullopt;
}

SystemLanguage Application::LanguageFromEnvironment() {
    // The first variable that is set and not empty decides, even when its value is not recognised:
    // LC_ALL=xx gives Unknown without looking at LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return ParseLanguage(v).value_or(SystemLanguage::Unknown);
    }
    return SystemLanguage::English;
}

// A path once found is kept, so later changes to the product name or environment do not move it.
// An empty result is not kept, and the next call looks again.
const std::string& Application::persistentDataPath() {
    if (dataPath_.empty()) {
        // The XDG rules: an absolute XDG_DATA_HOME, else $HOME/.local/share; never a shared
        // folder such as /tmp. Empty when neither is set: the program asks for --data-dir.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && xdg[0] == '/')
            dataPath_ = std::string(xdg) + "/" + product_;
        else if (home && home[0] == '/')
            dataPath_ = std::string(home) + "/.local/share/" + product_;
    }
    return dataPath_;
}

bool Application::IsDeviceId(std::string_view id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

// Always returns a usable identifier: the stored one if valid, else a new random one. Failing to
// store it is only logged, and the next run would then make another.
std::string Application::LoadOrCreateDeviceId(const std::string& folder) {
    std::string file = folder.empty() ? "" : folder + "/device-id";
    std::string id = file.empty() ? "" : ReadFirstLine(file.c_str());
    if (IsDeviceId(id)) return id;
    std::error_code ec;
    // Reached only when the first line was not a valid identifier, so a file that exists here is
    // malformed or unreadable.
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        std::string error;
        const auto aside = PrivateFiles::MoveAside(file, ".corrupt", &error);
        Log::Error("Device identifier file " + file + " does not hold a 32-digit identifier; " +
                   (aside ? "kept as " + *aside : "it could not be kept aside (" + error + ")") +
                   "; a new identifier is made and entries scrambled with the old one cannot be read");
        // Clearing the name skips the write below, so a file that could not be moved is not
        // overwritten.
        if (!aside) file.clear();
    }
    // Two passes of 16 hex digits plus the terminator. The second pass starts at offset 16, over
    // the first one's terminator, and ends at index 32. Each pass joins two 32-bit draws into one
    // 64-bit value.
    char buf[33];
    for (int i = 0; i < 2; ++i)
        snprintf(buf + i * 16, 17, "%016llx",
                 static_cast<unsigned long long>(std::random_device{}() ^
                                                 (static_cast<uint64_t>(std::random_device{}()) << 32)));
    id = buf;
    std::string error = folder.empty() ? "no data folder" : "";
    // The short-circuit order matters: the folder must exist before Replace writes into it, and
    // with no file name neither is tried.
    if (file.empty() || !PrivateFiles::MakeFolder(folder, &error) ||
        !PrivateFiles::Replace(file, id + "\n", &error))
        Log::Error("Device identifier not kept" + (error.empty() ? std::string() : " (" + error + ")") +
                   "; it lasts for this run only");
    return id;
}

// With a machine id the result is cut to 40 digest characters; the fallback has 32. Hashing in the
// product name gives each product its own identifier on one machine.
const std::string& Application::deviceUniqueIdentifier() {
    if (!deviceId_.empty()) return deviceId_;
    std::string machine = ReadFirstLine("/etc/machine-id");
    if (machine.empty()) machine = ReadFirstLine("/var/lib/dbus/machine-id");
    if (!machine.empty()) {
        deviceId_ = Sha256Hex(machine + ":" + product_).substr(0, 40);
        return deviceId_;
    }
    deviceId_ = LoadOrCreateDeviceId(persistentDataPath());
    return deviceId_;
}

bool Application::IsWebUrl(std::string_view url) {
    const std::string l = Lower(url.substr(0, 8));
    if (!(l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0)) return false;
    // A browser argument must not carry control characters.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// An installed opener is asked before the headless check, so it runs in headless mode too, but
// only for addresses that pass IsWebUrl. On the desktop path, true means the launcher was started,
// not that a page opened.
bool Application::OpenURL(std::string_view url) {
    const std::string u(url);
    if (!IsWebUrl(u)) {
        Log::Warning("OpenURL refused (only http and https addresses open): " + u);
        return false;
    }
    if (opener_) return opener_(u);
    if (headless_) {
        Log::Info("OpenURL (headless, not opened): " + u);
        return false;
    }
#ifdef __EMSCRIPTEN__
    Log::Warning("OpenURL: no opener set in this page for " + u);  // engine/backend/web sets one
    return false;
#else
    // Argument vector, no shell: the address cannot become a command.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(u.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Warning("OpenURL: no browser launcher (xdg-open) found for " + u);
        return false;
    }
    // Reap it later without blocking the frame.
    std::thread([pid] {
        int st;
        waitpid(pid, &st, 0);
    }).detach();
    return true;
#endif
}

Event<bool>& Application::pauseChanged() {
    // A function-local static is built on first use, so code running during static initialisation
    // can already subscribe.
    static Event<bool> ev;
    return ev;
}

Event<>& Application::quitting() {
    static Event<> ev;
    return ev;
}

void Application::NotifyPause(bool paused) {
    World::BroadcastAppPause(paused);
    pauseChanged().Raise(paused);
}

void Application::NotifyQuit() {
    World::BroadcastAppQuit();
    quitting().Raise();
}

}  // namespace engine
