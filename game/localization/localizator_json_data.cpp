/*
 * Fetches package files as text through one shared read, for callers that want either a plain
 * string or a found/missing answer.
 */
#include "game/localization/localizator_json_data.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace game {

bool LocalizatorJsonData::TryGetFileStreamingAssets(const std::string& fileName, std::string& text) {
    auto content = engine::Resources::ReadPackageFile(fileName);
    if (!content) {
        engine::Log::Error("Отсутствует файл " + fileName);
        // Wipes what the caller's string held, so a failed read leaves no stale text.
        text.clear();
        return false;
    }
    text = std::move(*content);
    return true;
}

std::string LocalizatorJsonData::GetFileStreamingAssets(const std::string& fileName) {
    std::string text;
    TryGetFileStreamingAssets(fileName, text);
    return text;
}

}  // namespace game
