#pragma once
// A scene owns its objects. The scene manager keeps the active scene and a persistent scene
// for objects that survive loads.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<SceneObject*> GetRootObjects() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

private:
    friend class SceneObject;
    friend class World;
    friend class SceneManager;
    friend void DontDestroyOnLoad(SceneObject*);
    SceneObject* Add(std::unique_ptr<SceneObject> obj);
    std::unique_ptr<SceneObject> Take(SceneObject* obj);

public:
    void DestroyAll();  // destroys every object now (scene unload)

private:
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
