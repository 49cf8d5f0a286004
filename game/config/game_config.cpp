/*
 * Holds the configuration as two flat JSON objects, one merged from files and one for overrides,
 * and answers typed lookups from them. Load empties the file layer and merges the shipped file,
 * then the user file, so a repeated key takes the user's value. The getters go through Find, which
 * looks at overrides first, and report a missing key or a wrong type as no value or the caller's
 * fallback.
 */
#include "game/config/game_config.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace game {
namespace {

// Created on first use, so a call made while other statics are still being initialised finds a
// ready object.
nlohmann::json& Files() {
    static nlohmann::json j = nlohmann::json::object();
    return j;
}
nlohmann::json& Overrides() {
    static nlohmann::json j = nlohmann::json::object();
    return j;
}

// The pointer refers into the stored object, so use it before the next Load, Override or Reset.
// The first layer holding the key wins whatever its type: an override of the wrong type hides a
// good file value, and the getter gives its fallback.
const nlohmann::json* Find(std::string_view key) {
    const std::string k(key);
    if (auto it = Overrides().find(k); it != Overrides().end()) return &*it;
    if (auto it = Files().find(k); it != Files().end()) return &*it;
    return nullptr;
}

std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

bool GameConfig::MergeText(std::string_view text, std::string_view source) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, /*ignore_comments=*/true);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("Game configuration " + std::string(source) +
                           " is not a JSON object; its values are not used");
        return false;
    }
    for (auto& [k, v] : j.items()) {
        // Null, arrays and nested objects are refused one key at a time; the remaining keys of the
        // same text are still merged.
        if (!v.is_string() && !v.is_number() && !v.is_boolean()) {
            engine::Log::Error("Game configuration " + std::string(source) + ": '" + k +
                               "' must be a string, a number or true/false; skipped");
            continue;
        }
        Files()[k] = v;
    }
    return true;
}

void GameConfig::Load() {
    Files() = nlohmann::json::object();
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(engine::Resources::assetsRoot()) / "config" / "game.json";
    if (auto text = ReadFile(shipped))
        MergeText(*text, shipped.string());
    else
        engine::Log::Error("Game configuration " + shipped.string() +
                           " cannot be read; services use no address");
    const std::string& data = engine::Application::persistentDataPath();
    if (!data.empty()) {
        const fs::path user = fs::path(data) / kUserFileName;
        std::error_code ec;
        // The error_code overload does not throw; if the check itself fails, the user file counts
        // as absent.
        if (fs::exists(user, ec)) {
            if (auto text = ReadFile(user))
                MergeText(*text, user.string());
            else
                engine::Log::Error("Game configuration " + user.string() + " cannot be read; skipped");
        }
    }
}

void GameConfig::Override(std::string key, nlohmann::json value) {
    Overrides()[std::move(key)] = std::move(value);
}

std::optional<std::string> GameConfig::GetString(std::string_view key) {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::string GameConfig::GetString(std::string_view key, std::string_view fallback) {
    if (auto s = GetString(key)) return *s;
    return std::string(fallback);
}

double GameConfig::GetNumber(std::string_view key, double fallback) {
    const nlohmann::json* v = Find(key);
    // No conversion from text: a value written as "5" in quotes gives the fallback, while 5 gives
    // 5.0.
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool GameConfig::GetBool(std::string_view key, bool fallback) {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

void GameConfig::Reset() {
    Files() = nlohmann::json::object();
    Overrides() = nlohmann::json::object();
}

}  // namespace game
