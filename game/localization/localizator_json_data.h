#pragma once
// Reads whole files of the application package (assets/package/).
#include <string>

namespace game {

class LocalizatorJsonData {
public:
    // The file's text; a missing file logs "Отсутствует файл <name>" and gives "".
    static std::string GetFileStreamingAssets(const std::string& fileName);
    // Same, but tells a missing file apart from an empty one.
    static bool TryGetFileStreamingAssets(const std::string& fileName, std::string& text);
};

}  // namespace game
