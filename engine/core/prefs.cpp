#include "engine/core/prefs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
std::map<std::string, Value> store;
// Entries made when the store is read, each with room for a key and a text, taken by keys
// stored for the first time: a run's first stores of its keys take nothing from the heap.
constexpr size_t kSpareEntries = 16, kSpareRoom = 64;
std::vector<std::map<std::string, Value>::node_type> spares;
// Entries of the file this store cannot hold as they stand (a float beyond the float range, an
// integer beyond 32 bits, an unknown type): reported once and written back as they were read.
std::map<std::string, nlohmann::json> untouched;
bool loaded = false;
bool dirty = false;
uint64_t revision = 0;
bool onDisk = false;       // the file was read or written and matches the store
bool mustNotSave = false;  // the file is there but could not be read or kept aside
std::function<void()> savedHook;
std::string directory;

// A failing save is reported when it starts, changes or ends, and retried after a growing
// number of calls (1, 2, 4, ... up to kMaxWait) instead of on every frame.
constexpr int kMaxWait = 600;
struct {
    std::string last;
    int wait = 0;
    int skip = 0;
} failing;

constexpr std::string_view kFileName = "prefs.json";
const std::string& Dir() { return directory.empty() ? Application::persistentDataPath() : directory; }

// The file a save replaces, named once while its folder stays the same; `folderMade` once
// MakeFolder has succeeded for it, so a save after the first allocates nothing.
std::optional<PrivateFiles::Target> targetFile;
bool folderMade = false;
PrivateFiles::Target& TargetFile() {
    if (!targetFile || targetFile->path.compare(0, Dir().size(), Dir()) != 0 ||
        targetFile->path.size() != Dir().size() + kFileName.size() + 1) {
        targetFile.emplace(Prefs::FilePath());
        folderMade = false;
    }
    return *targetFile;
}

// Text the file can hold as it stands: printable ASCII without quotes or backslashes (the
// game's keys and scrambled values). Anything else goes through the JSON writer.
bool Plain(std::string_view s) {
    for (const unsigned char c : s)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}

// A double as the JSON writer prints it: the shortest digits that read back as it, in fixed
// notation for decimal exponents -4 .. 15 (with ".0" when whole), else d.ddde+XX.
void AppendNumber(std::string& text, double v) {
    char sci[40];
    const auto end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    const std::string_view all(sci, static_cast<size_t>(end - sci));
    const size_t e = all.find('e');
    std::string_view mantissa = all.substr(0, e);
    if (mantissa.front() == '-') {
        text += '-';
        mantissa.remove_prefix(1);
    }
    char digits[24];
    int k = 0;
    for (const char c : mantissa)
        if (c != '.') digits[k++] = c;
    int exponent = 0;
    std::from_chars(all.data() + e + 1 + (all[e + 1] == '+'), end, exponent);
    const int n = k + (exponent - (k - 1));  // where the point goes among the digits
    const std::string_view d(digits, static_cast<size_t>(k));
    if (k <= n && n <= 15) {
        text.append(d).append(static_cast<size_t>(n - k), '0').append(".0");
    } else if (0 < n && n <= 15) {
        text.append(d.substr(0, static_cast<size_t>(n))).append(".").append(d.substr(static_cast<size_t>(n)));
    } else if (-4 < n && n <= 0) {
        text.append("0.").append(static_cast<size_t>(-n), '0').append(d);
    } else {
        text += d.front();
        if (k > 1) text.append(".").append(d.substr(1));
        const int x = n - 1;
        text += x < 0 ? "e-" : "e+";
        const int ax = x < 0 ? -x : x;
        if (ax < 10) text += '0';
        char exp[8];
        text.append(exp, std::to_chars(exp, exp + sizeof exp, ax).ptr);
    }
}

// The same document the JSON writer makes, written into a kept buffer; false when an entry
// needs that writer (damaged entries kept as read, text that needs escaping).
bool WritePlain(std::string& text) {
    if (!untouched.empty()) return false;
    for (auto& [k, v] : store) {
        if (!Plain(k)) return false;
        if (auto* s = std::get_if<std::string>(&v); s && !Plain(*s)) return false;
    }
    text.clear();
    text += "{\n \"entries\": {";
    bool first = true;
    for (auto& [k, v] : store) {
        text += first ? "\n  \"" : ",\n  \"";
        first = false;
        text += k;
        text += "\": {\n   \"t\": \"";
        char number[64];
        std::to_chars_result end{number, {}};
        if (auto* i = std::get_if<int>(&v)) {
            text += "i\",\n   \"v\": ";
            end = std::to_chars(number, number + sizeof number, *i);
            text.append(number, end.ptr);
        } else if (auto* f = std::get_if<float>(&v)) {
            // As a double, like the JSON writer: it reads back as exactly this float.
            text += "f\",\n   \"v\": ";
            AppendNumber(text, static_cast<double>(std::isfinite(*f) ? *f : 0.0f));
        } else {
            text += "s\",\n   \"v\": \"";
            text += std::get<std::string>(v);
            text += '"';
        }
        text += "\n  }";
    }
    text += first ? "}" : "\n }";
    text += ",\n \"format\": 1\n}";
    return true;
}

void KeepAside(const std::string& path, const std::string& why) {
    std::string error;
    if (auto aside = PrivateFiles::MoveAside(path, ".corrupt", &error)) {
        Log::Error("Preferences file " + path + " is damaged (" + why + "); kept as " + *aside +
                   ", starting with empty preferences");
        return;
    }
    mustNotSave = true;
    Log::Error("Preferences file " + path + " is damaged (" + why + ") and could not be kept aside (" +
               error + "); starting with empty preferences, which will not be saved over it this run");
}

// Takes one entry into the store; false when it cannot be held as it stands.
bool ReadEntry(const std::string& key, const nlohmann::json& e, std::string& why) {
    if (!e.is_object() || !e.contains("t") || !e.contains("v") || !e["t"].is_string()) {
        why = "not an entry of type and value";
        return false;
    }
    const std::string t = e["t"].get<std::string>();
    const nlohmann::json& v = e["v"];
    if (t == "i" && v.is_number_integer()) {
        const bool fits = v.is_number_unsigned()
                              ? v.get<uint64_t>() <= uint64_t{INT32_MAX}
                              : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        if (fits) store[key] = static_cast<int>(v.get<int64_t>());
        why = "a whole number beyond 32 bits";
        return fits;
    }
    if (t == "f" && v.is_number()) {
        const double d = v.get<double>();
        const bool fits = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
        if (fits) store[key] = static_cast<float>(d);
        why = "a number beyond the float range";
        return fits;
    }
    if (t == "s" && v.is_string()) {
        store[key] = v.get<std::string>();
        return true;
    }
    why = "type '" + t + "' with a value of another kind";
    return false;
}

std::string& KeptText();

void MakeSpares() {
    spares.reserve(kSpareEntries);
    while (spares.size() < kSpareEntries) {
        std::map<std::string, Value> one;
        one.emplace(std::string(), std::string());
        auto node = one.extract(one.begin());
        node.key().reserve(kSpareRoom);
        std::get<std::string>(node.mapped()).reserve(kSpareRoom);
        spares.push_back(std::move(node));
    }
}

void Load() {
    if (loaded) return;
    loaded = true;
    KeptText().reserve(16 * 1024);
    MakeSpares();
    ++revision;
    onDisk = false;
    mustNotSave = false;
    store.clear();
    untouched.clear();
    const std::string path = Prefs::FilePath();
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            // There but unreadable: saving over it would lose what it holds.
            mustNotSave = true;
            Log::Error("Preferences file " + path +
                       " cannot be read; preferences will not be saved this run");
        }
        return;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("entries") || !j["entries"].is_object()) {
        KeepAside(path, j.is_discarded() ? "not valid JSON" : "unexpected layout");
        return;
    }
    for (auto& [key, e] : j["entries"].items()) {
        std::string why;
        if (ReadEntry(key, e, why)) continue;
        untouched[key] = e;
        Log::Error("Preferences file " + path + ": entry '" + key + "' is damaged (" + why +
                   "); it reads as missing and is kept as it is");
    }
    onDisk = true;
}

std::string DocumentText();

// The file's text, kept: a save is made after many a button press. Room is made when the store
// is read, which is while the game loads.
std::string& KeptText() {
    static std::string text;
    return text;
}

// Writes the store; false with the reason in why.
bool Write(std::string& why) {
    std::string& text = KeptText();
    if (!WritePlain(text)) text = DocumentText();
    if (Dir().empty()) {
        why = "there is no data folder (set HOME or XDG_DATA_HOME, or pass --data-dir)";
        return false;
    }
    PrivateFiles::Target& file = TargetFile();
    std::string error;
    if (!folderMade) folderMade = PrivateFiles::MakeFolder(file.folder, &error);
    if (!folderMade || !PrivateFiles::Replace(file, text, &error)) {
        folderMade = false;
        why = "saving " + file.path + " failed: " + error;
        return false;
    }
    return true;
}

std::string DocumentText() {
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [k, e] : untouched) entries[k] = e;
    for (auto& [k, v] : store) {
        if (auto* i = std::get_if<int>(&v))
            entries[k] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v))
            entries[k] = {{"t", "f"}, {"v", std::isfinite(*f) ? *f : 0.0f}};
        else
            entries[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    // Strings that are not valid UTF-8 are written with replacement characters, never thrown on.
    return nlohmann::json{{"format", 1}, {"entries", entries}}.dump(1, ' ', false,
                                                                    nlohmann::json::error_handler_t::replace);
}

void Settle(bool ok, const std::string& why) {
    if (ok) {
        if (!failing.last.empty()) Log::Info("Preferences: saved to " + Prefs::FilePath() + " again");
        failing = {};
        return;
    }
    if (why != failing.last) Log::Error("Preferences: " + why + "; the game goes on and retries later");
    failing.last = why;
    failing.wait = std::min(kMaxWait, failing.wait ? failing.wait * 2 : 1);
    failing.skip = failing.wait;
}

void Forget() {
    targetFile.reset();
    ++revision;
    loaded = false;
    dirty = false;
    failing = {};
}
}  // namespace

void Prefs::SetDirectory(std::string dir) {
    directory = std::move(dir);
    Forget();
}

std::string Prefs::FilePath() {
    const std::string& dir = Dir();
    return dir.empty() ? "" : dir + "/" + std::string(kFileName);
}

void Prefs::Reload() { Forget(); }

// Writing the value an entry already holds changes nothing, so it costs no disk write.
template <class T> static void Put(const std::string& key, const T& v) {
    auto it = store.find(key);
    if (it != store.end()) {
        if (auto* p = std::get_if<T>(&it->second); p && *p == v) return;
    }
    if (it == store.end() && !spares.empty() && key.size() <= kSpareRoom) {
        auto node = std::move(spares.back());
        spares.pop_back();
        node.key().assign(key);
        if constexpr (std::is_same_v<T, std::string>) {
            std::get<std::string>(node.mapped()).assign(v);
        } else {
            node.mapped() = v;
        }
        store.insert(std::move(node));
    } else {
        store[key] = v;
    }
    untouched.erase(key);
    dirty = true;
    ++revision;
}

void Prefs::SetInt(const std::string& key, int v) {
    Load();
    Put(key, v);
}
void Prefs::SetFloat(const std::string& key, float v) {
    Load();
    Put(key, v);
}
void Prefs::SetString(const std::string& key, const std::string& v) {
    Load();
    Put(key, v);
}

int Prefs::GetInt(const std::string& key, int def) {
    Load();
    auto it = store.find(key);
    if (it == store.end()) return def;
    if (auto* p = std::get_if<int>(&it->second)) return *p;
    return def;
}
float Prefs::GetFloat(const std::string& key, float def) {
    Load();
    auto it = store.find(key);
    if (it == store.end()) return def;
    if (auto* p = std::get_if<float>(&it->second)) return *p;
    return def;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    Load();
    auto it = store.find(key);
    if (it == store.end()) return def;
    if (auto* p = std::get_if<std::string>(&it->second)) return *p;
    return def;
}
bool Prefs::HasKey(const std::string& key) {
    Load();
    return store.count(key) > 0;
}
void Prefs::DeleteKey(const std::string& key) {
    Load();
    dirty |= store.erase(key) + untouched.erase(key) > 0;
    ++revision;
}
void Prefs::DeleteAll() {
    Load();
    store.clear();
    untouched.clear();
    dirty = true;
    ++revision;
}
uint64_t Prefs::Revision() { return revision; }

bool Prefs::Save() {
    Load();
    if (mustNotSave) return false;      // reported once, at load
    if (!dirty && onDisk) return true;  // the file already holds exactly this store
    if (failing.skip > 0) {
        --failing.skip;
        return false;
    }
    std::string why;
    const bool ok = Write(why);
    Settle(ok, why);
    if (ok) {
        dirty = false;
        onDisk = true;
    }
    if (ok && savedHook) savedHook();
    return ok;
}

void Prefs::SetSavedHook(std::function<void()> hook) { savedHook = std::move(hook); }

void Prefs::SaveIfDirty() {
    if (dirty && !mustNotSave) Save();
}

}  // namespace engine
