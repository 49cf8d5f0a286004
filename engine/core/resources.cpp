/*
 * Looks up text, package files and settings by name, builds object trees from registered factories
 * and paces asset releases over frames. Each of the three lookups tries the in-memory texts first,
 * then a file below the assets root, so a registered text hides a file of the same name. Package
 * and settings entries share that one map under a "package:" or "settings:" prefix. A release
 * started by UnloadUnusedAssets waits in a list that Tick advances, so its operation finishes only
 * while Tick keeps being called. All state is file-level and unlocked.
 */
#include "engine/core/resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/recycled_memory.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {
std::string root;
// The transparent comparator lets find() take a string_view without building a std::string for
// each lookup.
std::map<std::string, std::string, std::less<>> texts;
std::map<std::string, Resources::Factory, std::less<>> templates;
struct Unload {
    std::shared_ptr<AsyncOperation> op;
    int framesLeft;
};
// Room for a few releases at once, made before the first frame; cleared, never shrunk.
std::vector<Unload> unloads = [] {
    std::vector<Unload> v;
    v.reserve(4);
    return v;
}();

std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Names come from game data: keep them inside the folder.
bool SafeName(std::string_view n) {
    if (n.empty() || n.front() == '/' || n.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash still yields a last, empty part: for "a/" the
    // second pass starts at 2, equal to the size, and the name is refused.
    while (start <= n.size()) {
        const size_t slash = n.find('/', start);
        const std::string_view part =
            n.substr(start, slash == std::string_view::npos ? n.npos : slash - start);
        if (part == ".." || part == "." || part.empty()) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

void Resources::SetAssetsRoot(std::string dir) { root = std::move(dir); }

const std::string& Resources::assetsRoot() {
    // Resolved on first use; setting an empty root brings the default back at the next call.
    if (root.empty()) {
#ifdef RM_SOURCE_ASSETS
        root = RM_SOURCE_ASSETS;
#else
        root = "assets";
#endif
    }
    return root;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (auto it = texts.find(name); it != texts.end()) return it->second;
    if (!SafeName(name)) return std::nullopt;
    const std::filesystem::path base = std::filesystem::path(assetsRoot()) / "resources";
    // The bare name is tried first, so a name that already carries its extension works; after that
    // the first extension that can be read wins.
    for (const char* ext : {"", ".txt", ".json", ".xml", ".bytes"}) {
        auto p = base / (std::string(name) + ext);
        if (std::filesystem::is_regular_file(p))
            if (auto t = ReadFile(p)) return t;
    }
    return std::nullopt;
}

void Resources::RegisterText(std::string name, std::string text) { texts[std::move(name)] = std::move(text); }
void Resources::UnregisterText(const std::string& name) { texts.erase(name); }

std::optional<std::string> Resources::ReadPackageFile(std::string_view fileName) {
    if (!SafeName(fileName)) return std::nullopt;
    if (auto it = texts.find("package:" + std::string(fileName)); it != texts.end()) return it->second;
    return ReadFile(std::filesystem::path(assetsRoot()) / "package" / std::string(fileName));
}

std::optional<nlohmann::json> Resources::LoadSettings(std::string_view name) {
    std::optional<std::string> text;
    if (auto it = texts.find("settings:" + std::string(name)); it != texts.end())
        text = it->second;
    else if (SafeName(name))
        text = ReadFile(std::filesystem::path(assetsRoot()) / "settings" / (std::string(name) + ".json"));
    if (!text) {
        Log::Error("Settings '" + std::string(name) + "' not found under " + assetsRoot() + "/settings");
        return std::nullopt;
    }
    // The flags turn exceptions off and comments on: damaged text gives a discarded value, tested
    // below, instead of a throw.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Settings '" + std::string(name) + "' are not a valid JSON object");
        return std::nullopt;
    }
    return j;
}

void Resources::RegisterTemplate(std::string path, Factory f) { templates[std::move(path)] = std::move(f); }
bool Resources::HasTemplate(std::string_view path) { return templates.find(path) != templates.end(); }

SceneObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    auto it = templates.find(path);
    if (it == templates.end()) {
        Log::Error("No object template at '" + std::string(path) + "'");
        return nullptr;
    }
    // The scope stays open until return, so it covers the parenting as well as the factory.
    BuildScope scope;
    SceneObject* obj = it->second();
    if (obj && parent) obj->transform()->SetParent(parent, false);
    return obj;
}

Event<>& Resources::unloadingUnused() {
    static Event<> ev;
    return ev;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    // The operation comes and goes with every scene change: recycled memory holds it.
    auto op = std::allocate_shared<AsyncOperation>(Recycled<AsyncOperation>());
    // Two ticks to live: the first brings the count to 1, raises unloadingUnused and reports 0.5;
    // the second brings it to 0 and finishes the operation.
    unloads.push_back({op, 2});
    return op;
}

void Resources::Tick() {
    // By index and by value: listeners may start another release while this one is reported.
    const size_t n = unloads.size();
    for (size_t i = 0; i < n; ++i) {
        const int left = --unloads[i].framesLeft;
        std::shared_ptr<AsyncOperation> op = unloads[i].op;
        if (left == 1) {
            unloadingUnused().Raise();
            op->SetProgress(0.5f);
        }
        if (left <= 0) op->Finish();
    }
    // Erased only after the loop, since removing entries inside it would shift the indices still
    // to be visited.
    std::erase_if(unloads, [](const Unload& u) { return u.op->isDone(); });
}

// The assets root and the listeners of unloadingUnused are kept.
void Resources::Clear() {
    texts.clear();
    templates.clear();
    unloads.clear();
}

}  // namespace engine
