#pragma once
// Data shipped with the game, by name:
//   Resources::LoadText("CDebug_config")      assets/resources/CDebug_config.{txt,json,xml}
//   Resources::ReadPackageFile("langs.json")  assets/package/langs.json
//   Resources::LoadSettings("level")          assets/settings/level.json (comments allowed)
//   Resources::RegisterTemplate("GDPRWindow/GDPRWindow", factory); Resources::Instantiate(path)
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/event.h"

namespace engine {

class SceneObject;
class Transform;

class Resources {
public:
    static void SetAssetsRoot(std::string dir);
    static const std::string& assetsRoot();

    // A text resource by name without extension; nullopt when there is none.
    static std::optional<std::string> LoadText(std::string_view name);
    // In-memory text resources take precedence over files (tests, generated data).
    static void RegisterText(std::string name, std::string text);
    static void UnregisterText(const std::string& name);
    static std::optional<std::string> ReadPackageFile(std::string_view fileName);
    // The scene settings file parsed as JSON with comments; nullopt (and an error logged) when
    // it is missing or damaged.
    static std::optional<nlohmann::json> LoadSettings(std::string_view name);

    // Object templates: a factory builds a fresh object tree, instantiated inside a BuildScope.
    using Factory = std::function<SceneObject*()>;
    static void RegisterTemplate(std::string path, Factory f);
    static bool HasTemplate(std::string_view path);
    static SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    // Releases cached assets that nothing references; completes over a few frames.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static Event<>& unloadingUnused();
    static void Tick();   // loop internal
    static void Clear();  // templates and registered texts (tests)
};

}  // namespace engine
