/*
 * Holds a scene's objects in one flat list, whatever their place in the hierarchy, and tears them
 * down tree by tree. Ownership enters through Add and leaves through Take.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Scene::~Scene() { DestroyAll(); }

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->transform()->parent()) out.push_back(o.get());
    return out;
}

SceneObject* Scene::Add(std::unique_ptr<SceneObject> obj) {
    objects_.push_back(std::move(obj));
    return objects_.back().get();
}

// Hands ownership to the caller, or returns null when the object is not in this scene.
std::unique_ptr<SceneObject> Scene::Take(SceneObject* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::DestroyAll() {
    loaded_ = false;
    // Starts again from the front each time, because destroying a root can remove many entries.
    while (!objects_.empty()) {
        SceneObject* root = objects_.front()->transform()->root()->gameObject();
        World::DestroyObjectNow(root);
    }
}

}  // namespace engine
