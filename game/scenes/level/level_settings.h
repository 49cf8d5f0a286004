#pragma once
// The mission level's scene settings (assets/settings/level.json), read once per level build.
//   const LevelSettings& s = LevelSettings::Load();
//   ctx.controller->timeScene4 = s.Float("timeScene4", 30);
// A missing or damaged file, a missing key, a value of the wrong kind or a number outside the
// setting's valid range gives the default given here (with a warning naming the setting), so a
// bad settings file never stops the level or leaves a stage that cannot end.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

class LevelSettings {
public:
    // Reads the file again (every level build).
    static const LevelSettings& Load();
    // Settings from a text, as the file would hold it (tests).
    static LevelSettings FromText(const std::string& text);

    float Float(const std::string& key, float def) const;
    int Int(const std::string& key, int def) const;
    std::string String(const std::string& key, const std::string& def) const;
    bool Has(const std::string& key) const { return json_.contains(key); }
    // The valid range of a numeric setting (both ends included), if it has one.
    static std::optional<std::pair<double, double>> RangeOf(std::string_view key);

private:
    const nlohmann::json* Find(const std::string& key) const;
    bool InRange(const std::string& key, double v, double def) const;
    nlohmann::json json_ = nlohmann::json::object();
};

}  // namespace game
