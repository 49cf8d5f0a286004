#include "game/scenes/level/level_settings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace game {
namespace {
struct Range {
    double min, max;
};

// The valid range of every number a level reads; a value outside it is reported by name and
// the shipped default is used. Times are seconds, speeds units a second.
const std::map<std::string, Range, std::less<>>& Ranges() {
    static const std::map<std::string, Range, std::less<>> ranges = {
        {"fuelTankDefault", {1, 10000}},
        {"currentFuelDefault", {0, 10000}},
        {"fuelPerTapDefault", {0.01, 10000}},
        // Each right answer takes 0.5 s off the next symbol: the tenth still gets half a second.
        {"timeTap1", {5, 600}},
        {"timeScene4", {1, 600}},
        {"speedScene4", {0, 1000}},
        {"ascentRocketSpeed", {1, 1000}},
        {"ascentGuideLead", {0.1, 1000}},
        {"hoopFadeTime", {0.01, 60}},
        {"timeScene5", {1, 600}},
        {"moveSpeedScene5", {1, 1000}},
        {"asteroidSpeedScene5", {0.1, 1000}},
        {"asteroidSpawnInterval", {0.1, 600}},
        {"followDistance", {0, 1000}},
        {"followHeight", {-1000, 1000}},
        {"timeScene6", {1, 600}},
        {"speedScene6", {0.01, 100}},
        {"driftScene6", {0, 10}},
        {"timeScene7", {1, 600}},
        {"scoreForWin", {1, 1000}},
        {"rescueCraftSpeed", {1, 1000}},
        // Gauges run from 0 to 1 and the stage is lost at 1.
        {"temperature", {0, 0.99}},
        {"acceleration", {0, 0.99}},
        {"speedScene8", {0.01, 100}},
    };
    return ranges;
}

std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

std::optional<std::pair<double, double>> LevelSettings::RangeOf(std::string_view key) {
    const auto& ranges = Ranges();
    auto it = ranges.find(key);
    if (it == ranges.end()) return std::nullopt;
    return std::pair{it->second.min, it->second.max};
}

bool LevelSettings::InRange(const std::string& key, double v, double def) const {
    const auto range = RangeOf(key);
    if (!range || (v >= range->first && v <= range->second)) return true;
    engine::Log::Warning("Level setting '" + key + "' is " + Number(v) + ", outside " + Number(range->first) +
                         " to " + Number(range->second) + "; using " + Number(def));
    return false;
}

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
        const double d = v->get<double>();
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            return InRange(key, d, def) ? static_cast<float>(d) : def;
        engine::Log::Warning("Level setting '" + key + "' is " + Number(d) +
                             ", beyond the float range; using " + Number(def));
        return def;
    }
    engine::Log::Warning("Level setting '" + key + "' is missing or not a number; using " + Number(def));
    return def;
}

int LevelSettings::Int(const std::string& key, int def) const {
    const nlohmann::json* v = Find(key);
    std::optional<double> n;
    // A whole number too large for 64 bits is unsigned in the parser: read as it is, never wrapped.
    if (v && v->is_number_unsigned())
        n = static_cast<double>(v->get<uint64_t>());
    else if (v && v->is_number_integer())
        n = static_cast<double>(v->get<int64_t>());
    else if (v && v->is_number_float() && std::isfinite(v->get<double>()))
        n = std::round(v->get<double>());
    if (n) {
        // Every range lies within 32 bits; a setting without one still has to fit.
        if (RangeOf(key) || (*n >= INT32_MIN && *n <= INT32_MAX))
            return InRange(key, *n, def) ? static_cast<int>(*n) : def;
        engine::Log::Warning("Level setting '" + key + "' is " + Number(*n) + ", beyond 32 bits; using " +
                             Number(def));
        return def;
    }
    engine::Log::Warning("Level setting '" + key + "' is missing or not a whole number; using " +
                         Number(def));
    return def;
}

std::string LevelSettings::String(const std::string& key, const std::string& def) const {
    const nlohmann::json* v = Find(key);
    if (v && v->is_string() && !v->get_ref<const std::string&>().empty()) return v->get<std::string>();
    engine::Log::Warning("Level setting '" + key + "' is missing or not a text; using '" + def + "'");
    return def;
}

}  // namespace game
