#pragma once
// Files of the player's data folder: a private folder, whole-file replacement that a crash
// cannot leave half written, and moving a damaged file aside without replacing anything.
//   std::string why;
//   if (!PrivateFiles::MakeFolder(dir, &why) || !PrivateFiles::Replace(dir + "/prefs.json", text, &why)) ...
// Main thread only: the temporary name is one per process.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrivateFiles {
public:
    // Creates dir and its missing parents with mode 0700; an existing folder is left as it is.
    static bool MakeFolder(const std::string& dir, std::string* error);
    // Writes data to a new 0600 file beside path, syncs it, renames it over path and syncs the
    // folder. Nothing already at the temporary name is followed or written into.
    static bool Replace(const std::string& path, std::string_view data, std::string* error);
    // A file replaced again and again (the preferences): its names are made once, and the
    // temporaries of dead processes are swept at its first replacement only, so a later
    // replacement allocates nothing.
    struct Target {
        explicit Target(const std::string& path);
        std::string path, temp, folder;
        bool swept = false;
    };
    static bool Replace(Target& target, std::string_view data, std::string* error);
    // Renames path to path+suffix, or path+suffix+".1", ".2", ...: the first name that is free.
    // Never replaces anything. The name used, or nullopt with *error.
    static std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix,
                                                std::string* error);
    // The temporary name Replace uses for path in this process.
    static std::string TempName(const std::string& path);
};

}  // namespace engine
