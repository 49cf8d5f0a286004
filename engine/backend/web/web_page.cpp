#include "engine/backend/web/web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::web {
namespace {

struct Loop {
    std::function<bool()> step;
    std::function<int()> done;
};

void Frame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->step()) return;
    emscripten_cancel_main_loop();
    const int code = loop->done();
    delete loop;
    EM_ASM(
        {
            Module.rmExitCode = $0;
            if (Module.onGameEnded) Module.onGameEnded($0);
        },
        code);
}

}  // namespace

// What a page test (tests/web) reads: the widget's centre in CSS pixels from the top left, or false
// while no laid-out widget of that name is shown.
extern "C" EMSCRIPTEN_KEEPALIVE int rm_widget_centre(const char* name, float* xy) {
    SceneObject* obj = SceneObject::Find(name);
    auto* rt = obj ? obj->GetComponent<RectTransform>() : nullptr;
    if (!rt || !rt->laidOut()) return 0;
    const glm::vec2 c = rt->screenRect().center();
    const double ratio = emscripten_get_device_pixel_ratio();
    xy[0] = static_cast<float>(c.x / ratio);
    xy[1] = static_cast<float>((Screen::height() - c.y) / ratio);
    return 1;
}

void InstallPageServices() {
    SceneManager::sceneLoaded().Subscribe([](Scene* scene) {
        EM_ASM({ Module.rmScene = UTF8ToString($0); }, scene ? scene->name().c_str() : "");
    });
    Application::SetUrlOpener([](const std::string& url) {
        // Only http(s) reaches here (Application::OpenURL checks); noopener keeps the new tab apart
        // (and makes window.open answer null, so a blocked pop-up cannot be told from an open one).
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
        return true;
    });
    Prefs::SetSavedHook([] {
        EM_ASM({
            if (Module.rmSyncStorage) Module.rmSyncStorage();
        });
    });
}

void PageSize(int& width, int& height) {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (w < 1 || h < 1) return;
    width = static_cast<int>(std::lround(w));
    height = static_cast<int>(std::lround(h));
}

void RunFrameLoop(std::function<bool()> step, std::function<int()> done) {
    // fps 0: one call per animation frame, the browser's vsync.
    emscripten_set_main_loop_arg(Frame, new Loop{std::move(step), std::move(done)}, 0, false);
}

}  // namespace engine::web
