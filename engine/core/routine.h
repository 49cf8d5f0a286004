#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the engine after the frame's
// updates once their wait is over. A wait is never over in the frame it began.
//   Routine Blink() {
//       while (true) { lamp->SetActive(!lamp->activeSelf()); co_await Seconds{0.5f}; }
//   }
//   auto h = StartRoutine(Blink());   // runs at once up to the first wait
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/recycled_memory.h"

namespace engine {

class Component;
namespace detail {
struct RoutineEntry;
struct ScheduledCall;
}  // namespace detail

struct NextFrame {};
struct Seconds {  // game time: frozen at time scale 0
    float seconds;
};
struct RealSeconds {  // real time: runs at any time scale
    float seconds;
};
struct Until {  // resumes on the first frame the predicate holds
    std::function<bool()> done;
};
struct While {  // resumes on the first frame the predicate no longer holds
    std::function<bool()> holds;
};

// Anything with IsCompleted() can be awaited (tasks, routine handles); Result() is returned if present.
template <class T>
concept Pollable = requires(const T& t) {
    { t.IsCompleted() } -> std::convertible_to<bool>;
};

enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, Predicate };

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        int64_t frame = 0;
        double until = 0;
        std::function<bool()> pred;

        // Routines start and end all through play: their frames' memory is reused.
        static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
        static void operator delete(void* p, std::size_t size) noexcept { RecycledMemory::GiveBack(p, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(RealSeconds s);
        std::suspend_always await_transform(Until u);
        std::suspend_always await_transform(While w);
        template <Pollable P> auto await_transform(P p) {
            SetPredicate([p] { return static_cast<bool>(p.IsCompleted()); });
            struct Awaiter {
                P p;
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) const noexcept {}
                decltype(auto) await_resume() {
                    if constexpr (requires { p.Result(); }) return p.Result();
                }
            };
            return Awaiter{std::move(p)};
        }
        // Shared operations (scene loads, asset releases): resumes once p->IsCompleted(); an
        // empty pointer resumes on the next frame.
        template <Pollable P> auto await_transform(std::shared_ptr<P> p) {
            SetPredicate([p] { return !p || static_cast<bool>(p->IsCompleted()); });
            struct Awaiter {
                std::shared_ptr<P> p;
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) const noexcept {}
                void await_resume() const noexcept {}
            };
            return Awaiter{std::move(p)};
        }
        void SetPredicate(std::function<bool()> f);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_{};
};

// Names a started routine; empty once it has finished or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    bool IsRunning() const;
    bool IsCompleted() const { return !IsRunning(); }
    explicit operator bool() const { return IsRunning(); }
    uint64_t id() const { return id_; }
    void Clear() { id_ = 0; }

private:
    uint64_t id_ = 0;
};

// The engine's routine list. Internal to the loop and to Component.
class Routines {
public:
    static uint64_t Start(Component* owner, Routine r);
    static void Stop(uint64_t id);
    static void StopAll(const Component* owner);
    static bool IsRunning(uint64_t id);
    static void Tick();
    static size_t Count();
    static void Clear();

private:
    static void Kill(detail::RoutineEntry& e);
    static void Resume(size_t index);
};

// Scheduled calls by name, in game time.
class Invokes {
public:
    static void Add(Component* owner, std::string_view name, float delay, float rate,
                    std::function<void()> fn);
    static void Cancel(const Component* owner, std::string_view name);
    static void CancelAll(const Component* owner);
    static bool IsInvoking(const Component* owner, const std::string_view* name);
    static void Tick();
    static void Clear();

private:
    static void Kill(detail::ScheduledCall& c);
};

}  // namespace engine
