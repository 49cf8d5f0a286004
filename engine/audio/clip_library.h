#pragma once
// Clips by resource folder, the way sound and music code loads them:
//   ClipLibrary::Register("Sounds", {click, win, lose});
//   ClipLibrary::SetProvider("Music/Menu", [] { return MakeMenuMusic(); });  // filled on first use
//   auto all = ClipLibrary::LoadAll("Music/Menu");   // registration order
//   auto click = ClipLibrary::Load("Sounds/click");  // folder, then the clip's name; null if none
// Folders are exact paths ("Music/Menu" is not part of "Music"); a trailing '/' is ignored.
// A provider runs once, the first time its folder is loaded; its clips come after those
// registered before. Like other loaded assets the library survives Engine::ResetForTests;
// Clear() empties it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipLibrary {
public:
    using Provider = std::function<std::vector<AudioClipPtr>()>;

    static void Register(std::string_view folder, std::vector<AudioClipPtr> clips);
    static void Register(std::string_view folder, AudioClipPtr clip);
    // Replaces any provider of the folder that has not run yet.
    static void SetProvider(std::string_view folder, Provider provider);
    static std::vector<AudioClipPtr> LoadAll(std::string_view folder);
    // "folder/name": the first clip of that name in the folder.
    static AudioClipPtr Load(std::string_view path);
    static void Clear();
};

}  // namespace engine
