#include "engine/core/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
std::map<std::string, Value> store;
bool loaded = false;
bool dirty = false;
bool onDisk = false;  // the file was read or written and matches the store
bool readFailed = false;
std::function<void()> savedHook;
int skip = 0;  // SaveIfDirty calls to wait after a failed save
std::string directory;

std::string Dir() { return directory.empty() ? Application::persistentDataPath() : directory; }

void KeepAside(const std::string& path, const std::string& why) {
    std::string aside = path + ".corrupt";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    Log::Error("Preferences file " + path + " is damaged (" + why + "); kept as " + aside +
               ", starting with empty preferences");
}

void Load() {
    if (loaded) return;
    loaded = true;
    onDisk = false;
    store.clear();
    const std::string path = Prefs::FilePath();
    readFailed = false;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            // There but unreadable: saving over it would lose what it holds.
            readFailed = true;
            Log::Error("Preferences file " + path + " cannot be read; preferences will not be saved this run");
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
        if (!e.is_object() || !e.contains("t") || !e.contains("v")) continue;
        const std::string t = e["t"].is_string() ? e["t"].get<std::string>() : "";
        const auto& v = e["v"];
        if (t == "i" && v.is_number_integer()) store[key] = v.get<int>();
        else if (t == "f" && v.is_number()) store[key] = v.get<float>();
        else if (t == "s" && v.is_string()) store[key] = v.get<std::string>();
    }
    onDisk = true;
}

bool WriteAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        const ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

void Prefs::SetDirectory(std::string dir) {
    directory = std::move(dir);
    loaded = false;
    dirty = false;
    skip = 0;
}

std::string Prefs::FilePath() { return Dir() + "/prefs.json"; }

void Prefs::Reload() {
    loaded = false;
    dirty = false;
    skip = 0;
}

// Writing the value an entry already holds changes nothing, so it costs no disk write.
template <class T>
static void Put(const std::string& key, const T& v) {
    auto it = store.find(key);
    if (it != store.end()) {
        if (auto* p = std::get_if<T>(&it->second); p && *p == v) return;
    }
    store[key] = v;
    dirty = true;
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
    dirty |= store.erase(key) > 0;
}
void Prefs::DeleteAll() {
    Load();
    store.clear();
    dirty = true;
}

bool Prefs::Save() {
    Load();
    if (readFailed) {
        Log::Error("Preferences: not saved, " + FilePath() + " could not be read");
        return false;
    }
    if (!dirty && onDisk) return true;  // the file already holds exactly this store
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [k, v] : store) {
        if (auto* i = std::get_if<int>(&v)) entries[k] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v)) entries[k] = {{"t", "f"}, {"v", std::isfinite(*f) ? *f : 0.0f}};
        else entries[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    // Strings that are not valid UTF-8 are written with replacement characters, never thrown on.
    const std::string text =
        nlohmann::json{{"format", 1}, {"entries", entries}}.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string dir = Dir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = FilePath();
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("Preferences: cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    // A temp file left by an earlier run keeps its old mode: narrow it before any byte lands.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Preferences: saving " + path + " failed: " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    dirty = false;
    onDisk = true;
    if (savedHook) savedHook();
    return true;
}

void Prefs::SetSavedHook(std::function<void()> hook) { savedHook = std::move(hook); }

void Prefs::SaveIfDirty() {
    // An unreadable file was reported once, at load; a failing disk is retried every few
    // hundred frames rather than reported every frame.
    if (!dirty || readFailed) return;
    if (skip > 0) {
        --skip;
        return;
    }
    if (!Save()) skip = 300;
}

}  // namespace engine
