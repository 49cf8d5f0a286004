#pragma once
// Draws distant meshes with coarser versions of themselves while the difference stays under half
// a pixel: a software rasterizer pays for every triangle sent, however small it shows.
//   auto levels = std::make_shared<MeshDetail::Levels>(MeshDetail::Levels{{fine, 0}, {coarse, 0.03f}});
//   detail->Add(renderer, levels);   // each frame it gets the coarsest level that passes
// A level's error is how far its surface may lie from the finest one's, in the mesh's own units.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class MeshDetail : public engine::Component {
public:
    struct Level {
        engine::MeshPtr mesh;
        float error = 0;
    };
    using Levels = std::vector<Level>;  // finest first, errors growing

    // Largest on-screen gap between a level and the finest, in pixels.
    static constexpr float kMaxPixels = 0.5f;

    void Add(engine::MeshRenderer* renderer, std::shared_ptr<const Levels> levels);
    // The coarsest level whose error shows under kMaxPixels at `distance` from an eye with the
    // given vertical field of view over `screenHeight` pixels; 0 when none does.
    static size_t Pick(const Levels& levels, float scale, float distance, float fieldOfView,
                       int screenHeight);

protected:
    void OnLateUpdate() override;

private:
    struct Entry {
        engine::Ref<engine::MeshRenderer> renderer;
        std::shared_ptr<const Levels> levels;
        float radius = 0;  // of the finest mesh around its origin
    };
    std::vector<Entry> entries_;
};

}  // namespace game
