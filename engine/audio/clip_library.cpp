/*
 * Maps folder paths to clip lists, filled by Register at once or by a provider on the first load.
 * Both Load and LoadAll go through Resolve, which runs a waiting provider and appends its clips.
 * Callers get shared pointers, so clips they hold outlive Clear.
 */
#include "engine/audio/clip_library.h"

#include <map>

namespace engine {
namespace {
struct Folder {
    std::vector<AudioClipPtr> clips;
    ClipLibrary::Provider provider;
};

// std::less<> allows look-ups by string_view without building a string.
std::map<std::string, Folder, std::less<>>& Folders() {
    static auto* folders = new std::map<std::string, Folder, std::less<>>();
    return *folders;
}

std::string_view Normalize(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    return folder;
}

// The folder's clips after running a provider that has not run yet; null if unknown.
const Folder* Resolve(std::string_view folder) {
    auto it = Folders().find(Normalize(folder));
    if (it == Folders().end()) return nullptr;
    // An empty provider means there was none or it already ran; one set later runs at the next
    // load and adds to the clips.
    if (it->second.provider) {
        // Taken out first: a provider that loads its own folder must not run again.
        ClipLibrary::Provider p = std::move(it->second.provider);
        it->second.provider = nullptr;
        std::vector<AudioClipPtr> made = p();
        it = Folders().find(Normalize(folder));
        for (auto& c : made)
            if (c) it->second.clips.push_back(std::move(c));
    }
    return &it->second;
}
}  // namespace

void ClipLibrary::Register(std::string_view folder, std::vector<AudioClipPtr> clips) {
    // The index operator creates the folder when it is new; null clips are dropped below.
    auto& dst = Folders()[std::string(Normalize(folder))].clips;
    for (auto& c : clips)
        if (c) dst.push_back(std::move(c));
}

void ClipLibrary::Register(std::string_view folder, AudioClipPtr clip) {
    std::vector<AudioClipPtr> one;
    one.push_back(std::move(clip));
    Register(folder, std::move(one));
}

void ClipLibrary::SetProvider(std::string_view folder, Provider provider) {
    Folders()[std::string(Normalize(folder))].provider = std::move(provider);
}

std::vector<AudioClipPtr> ClipLibrary::LoadAll(std::string_view folder) {
    const Folder* f = Resolve(folder);
    return f ? f->clips : std::vector<AudioClipPtr>{};
}

AudioClipPtr ClipLibrary::Load(std::string_view path) {
    // "Music/Menu/theme" splits at the last slash into the folder "Music/Menu" and the name
    // "theme".
    const size_t slash = path.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const Folder* f = Resolve(folder);
    // A path ending in '/' has no name and gives null, though Resolve has already run the folder's
    // provider.
    if (!f || name.empty()) return nullptr;
    for (const auto& c : f->clips)
        if (c->name == name) return c;
    return nullptr;
}

void ClipLibrary::Clear() { Folders().clear(); }

}  // namespace engine
