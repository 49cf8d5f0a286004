// The preference file: any bytes at prefs.json load (or are kept aside), and what is read is
// what the next save keeps.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {
struct Read {
    bool has;
    int i;
    float f;
    std::string s;
    bool operator==(const Read& o) const {
        return has == o.has && i == o.i && std::memcmp(&f, &o.f, sizeof f) == 0 && s == o.s;
    }
};

std::vector<Read> ReadAll(const std::vector<std::string>& keys) {
    std::vector<Read> out;
    for (const auto& k : keys)
        out.push_back({engine::Prefs::HasKey(k), engine::Prefs::GetInt(k, 7),
                       engine::Prefs::GetFloat(k, 7.5f), engine::Prefs::GetString(k, "d")});
    return out;
}

// A folder of its own on a memory file system where there is one: saves sync every file.
const std::string& Folder() {
    static const std::string dir = [] {
        std::string tmpl = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/rm-prefs-fuzz-XXXXXX"
                                                                     : "/tmp/rm-prefs-fuzz-XXXXXX";
        return std::string(::mkdtemp(tmpl.data()));
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string dir = Folder();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(e.path(), ec);
    const std::string text = fuzz::Text(data, size);
    std::ofstream(dir + "/prefs.json", std::ios::binary) << text;
    engine::Prefs::SetDirectory(dir);

    std::vector<std::string> keys = {"", "level", "marker"};
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("entries") && j["entries"].is_object())
        for (const auto& [key, value] : j["entries"].items()) keys.push_back(key);
    const std::vector<Read> first = ReadAll(keys);
    engine::Prefs::SetInt("marker", 1);
    const bool saved = engine::Prefs::Save();
    engine::Prefs::Reload();
    std::vector<Read> again = ReadAll(keys);
    if (saved) {
        // Only the marker changed.
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != "marker") FUZZ_CHECK(again[i] == first[i]);
        FUZZ_CHECK(engine::Prefs::GetInt("marker") == 1);
    }
    engine::Prefs::SetDirectory("/dev/null/rocket-mission");
    return 0;
}
