#include "game/scenes/level/level_settings.h"

#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace game {

const LevelSettings& LevelSettings::Load() {
    static LevelSettings settings;
    settings.json_ = engine::Resources::LoadSettings("level").value_or(nlohmann::json::object());
    if (level_ > 0) {
        // Only the values a level changes are in its file; an object over an object merges.
        const auto own = engine::Resources::LoadSettings(FileOf(level_));
        if (own) settings.json_.merge_patch(*own);
    }
    return settings;
}

LevelSettings LevelSettings::FromText(const std::string& text) {
    LevelSettings s;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (!j.is_discarded() && j.is_object()) s.json_ = std::move(j);
    return s;
}

const nlohmann::json* LevelSettings::Find(const std::string& key) const {
    auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
}

float LevelSettings::Float(const std::string& key, float def) const {
    const nlohmann::json* v = Find(key);
    if (v && v->is_number()) {
        const float f = v->get<float>();
        if (std::isfinite(f)) return f;
    }
    engine::Log::Warning("Level setting '" + key + "' is missing or not a number; using " + std::to_string(def));
    return def;
}

int LevelSettings::Int(const std::string& key, int def) const {
    const nlohmann::json* v = Find(key);
    if (v && v->is_number_integer()) {
        const auto n = v->get<long long>();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
    }
    if (v && v->is_number_float()) {
        const double d = v->get<double>();
        if (std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int>(std::lround(d));
    }
    engine::Log::Warning("Level setting '" + key + "' is missing or not a whole number; using " + std::to_string(def));
    return def;
}

std::string LevelSettings::String(const std::string& key, const std::string& def) const {
    const nlohmann::json* v = Find(key);
    if (v && v->is_string() && !v->get_ref<const std::string&>().empty()) return v->get<std::string>();
    engine::Log::Warning("Level setting '" + key + "' is missing or not a text; using '" + def + "'");
    return def;
}

}  // namespace game
