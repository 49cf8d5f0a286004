#pragma once
// The preference store: typed int / float / string entries under string keys, in one file
// (prefs.json in the data folder), written atomically with mode 0600. A damaged file is kept
// aside as prefs.json.corrupt (.corrupt.1, ... when taken) and reported; the game then starts
// with an empty store. A damaged entry reads as missing and is written back unchanged.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);
    static void SetString(const std::string& key, const std::string& v);
    // A missing key, or an entry of another type, gives the default.
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now (temp file, fsync, rename, fsync the folder). False on failure: the
    // first failure is logged, repeats are not, and calls after a failure are skipped for a
    // growing while (so calling it every frame costs nothing) until a save lands again.
    static bool Save();
    static void SaveIfDirty();
    // Runs after each write that reached the file (the browser build flushes its storage there).
    static void SetSavedHook(std::function<void()> hook);

    // The folder defaults to the application's data path; tests and --data-dir set it.
    static void SetDirectory(std::string dir);
    // Empty when there is no data folder.
    static std::string FilePath();
    // Drops the in-memory store so the next access reads the file again.
    static void Reload();
    // Grows with every change to the store (a new value, a deletion, a reload), so a caller can
    // tell that an entry it wrote still holds what it wrote.
    static uint64_t Revision();
};

}  // namespace engine
