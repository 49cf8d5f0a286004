// SDL events become engine input the way the game expects: drawable pixels from the bottom left,
// the mouse as finger 0, real fingers on free ids, Escape and the Android back key as the back
// key, typed text, and one pause notification per change of focus or minimizing.
#include "engine/backend/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/harness.h"

using namespace engine;

namespace {

SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event Window(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    return e;
}

// A high-DPI window: 640x360 points drawn as 1280x720 pixels.
const SdlInput::Metrics kHiDpi{{640, 360}, {1280, 720}};

}  // namespace

TEST(SdlInputTest, MouseIsTouchZeroInDrawablePixelsFromTheBottomLeft) {
    testing_support::Harness h;
    SdlInput in;
    in.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60), kHiDpi);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 720 - 120));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    in.Handle(MouseButton(SDL_MOUSEBUTTONUP, 110, 60), kHiDpi);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(220, 600));

    // Touch-synthesised mouse events are ignored: the fingers already count.
    SDL_Event synthetic = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    in.Handle(synthetic, kHiDpi);
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(SdlInputTest, FingersTakeTheLowestFreeIds) {
    testing_support::Harness h;
    SdlInput in;
    in.Handle(Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f), kHiDpi);
    in.Handle(Finger(SDL_FINGERDOWN, 502, 0.75f, 0.0f), kHiDpi);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(320, 360));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(960, 720));
    // The first finger lifts; a new one reuses id 0 while the second keeps 1.
    in.Handle(Finger(SDL_FINGERUP, 501, 0.25f, 0.5f), kHiDpi);
    h.Step();
    in.Handle(Finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f), kHiDpi);
    in.Handle(Finger(SDL_FINGERMOTION, 502, 0.7f, 0.1f), kHiDpi);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST(SdlInputTest, KeysMapWithEscapeAndBackAsTheBackKey) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_RETURN, KeyCode::Return}, {SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},           {SDLK_7, KeyCode::Alpha7},
                          {SDLK_F12, KeyCode::F12},       {SDLK_BACKQUOTE, KeyCode::BackQuote}};
    for (const Case& c : cases) EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key) << c.sdl;

    testing_support::Harness h;
    SdlInput in;
    in.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK), kHiDpi);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Жx");
    // Text belongs to the frame whose event step delivers it, as the backend pumps it.
    Engine::HookId pump = Engine::AddHook(FramePhase::Events, [&] { in.Handle(text, kHiDpi); });
    h.Step();
    Engine::RemoveHook(pump);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "Жx");
    // F11 toggles fullscreen instead of reaching the game.
    EXPECT_TRUE(in.Handle(Key(SDL_KEYDOWN, SDLK_F11), kHiDpi).toggleFullscreen);
    // While the immediate GUI has the keyboard, keys other than the back key stay with it.
    in.Handle(Key(SDL_KEYDOWN, SDLK_a), kHiDpi, {.pointer = false, .keyboard = true});
    h.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST(SdlInputTest, FocusAndMinimizeSendOnePauseNotificationPerChangeAndCloseQuits) {
    testing_support::Harness h;
    SdlInput in;
    EXPECT_FALSE(in.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED), kHiDpi).pause.has_value());
    in.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), kHiDpi);
    h.Step();
    auto lost = in.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST), kHiDpi).pause;
    ASSERT_TRUE(lost.has_value());
    EXPECT_TRUE(*lost);
    h.Step(2);
    EXPECT_EQ(Input::touchCount(), 0);  // a press held while focus went is released
    // Minimized while already unfocused: still paused, no second notification.
    EXPECT_FALSE(in.Handle(Window(SDL_WINDOWEVENT_MINIMIZED), kHiDpi).pause.has_value());
    EXPECT_FALSE(
        in.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED), kHiDpi).pause.has_value());  // still minimized
    auto back = in.Handle(Window(SDL_WINDOWEVENT_RESTORED), kHiDpi).pause;
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(*back);
    EXPECT_TRUE(in.Handle(Window(SDL_WINDOWEVENT_CLOSE), kHiDpi).quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(in.Handle(quit, kHiDpi).quit);
}
