#pragma once
// A small build list for the flow tests, named like the game's: 0 "Loading", 1 "menu" (alias
// "Menu"), 2 "level", 3 "loading", 4 "bonus". Each scene builds what the test puts in
// `builders` under its name; the loaders and menus find their scenes by these names.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/flow/flow_sounds.h"
#include "tests/support/harness.h"

namespace flow_test {

inline std::map<std::string, std::function<void()>>& builders() {
    static std::map<std::string, std::function<void()>> b;
    return b;
}

inline void UseFlowBuildList() {
    builders().clear();
    auto scene = [](const char* name, std::vector<std::string> aliases = {}) {
        return engine::SceneDesc{
            .name = name, .aliases = std::move(aliases), .build = [n = std::string(name)](engine::Scene&) {
                if (auto it = builders().find(n); it != builders().end() && it->second) it->second();
            }};
    };
    engine::SceneManager::SetBuildList(
        {scene("Loading"), scene("menu", {"Menu"}), scene("level"), scene("loading"), scene("bonus")});
}

inline std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name(); }

// Records the effects the flow asks for, for the life of one test.
struct SoundLog {
    std::vector<std::string> played;
    engine::SubscriptionId id =
        game::FlowSounds::played().Subscribe([this](const std::string& s) { played.push_back(s); });
    ~SoundLog() { game::FlowSounds::played().Unsubscribe(id); }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& s : played) n += s == name;
        return n;
    }
};

// Every log line written while it lives.
struct LogLines {
    std::vector<std::string> lines;
    engine::SubscriptionId id = engine::Log::MessageReceived().Subscribe(
        [this](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
    ~LogLines() { engine::Log::MessageReceived().Unsubscribe(id); }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace flow_test
