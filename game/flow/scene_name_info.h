#pragma once
// The target of a load button: a scene name.
#include <string>

namespace game {

class SceneNameInfo {
public:
    SceneNameInfo() = default;
    explicit SceneNameInfo(std::string name) : sceneName(std::move(name)) {}
    const std::string& SceneName() const { return sceneName; }

    std::string sceneName;
};

}  // namespace game
