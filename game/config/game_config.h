#pragma once
// Service addresses, keys and digests the game needs at run time. Three layers, later ones win:
//   assets/config/game.json            shipped defaults
//   <data folder>/config.json          the player's or operator's own values
//   GameConfig::Override(key, value)   command-line flags (e.g. --privacy-url)
// Each file is one JSON object of string, number or boolean values. A missing user file is normal; a
// damaged file or a value of the wrong type is reported once and skipped, never fatal.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class GameConfig {
public:
    // Reads both files again (the shipped one from the assets root, the user one from the data folder);
    // overrides set before stay in force.
    static void Load();
    static void Override(std::string key, nlohmann::json value);

    static std::optional<std::string> GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback);
    static double GetNumber(std::string_view key, double fallback);
    static bool GetBool(std::string_view key, bool fallback);

    // Merges one layer given as text (tests, and Load for each file). `source` names it in errors.
    static bool MergeText(std::string_view text, std::string_view source);
    static void Reset();  // everything, overrides included (tests)

    static constexpr const char* kUserFileName = "config.json";
};

}  // namespace game
