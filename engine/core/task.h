#pragma once
// Task<T>: a result that arrives later (from a worker thread or a game event). Awaitable in a
// routine (co_await task), combinable with WhenAll / WhenAny; Then() continuations run on the
// main thread.
//   TaskSource<int> src;  Task<int> t = src.task();
//   t.Then([](const int& v) { ... });
//   src.SetResult(3);
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/core/recycled_memory.h"

namespace engine {

struct Unit {};

template <class T = Unit> class Task {
public:
    // Tasks come and go with every wait the game makes: their state is recycled memory.
    Task() : s_(std::allocate_shared<State>(Recycled<State>())) {}
    bool IsCompleted() const { return s_->done.load(std::memory_order_acquire); }
    // Valid once completed.
    const T& Result() const { return *s_->value; }
    // Runs fn(result) on the main thread after completion (at once posted if already done).
    void Then(std::function<void(const T&)> fn) const {
        std::unique_lock lock(s_->mu);
        if (s_->done.load()) {
            lock.unlock();
            PostContinuation(s_, std::move(fn));
            return;
        }
        s_->continuations.push_back(std::move(fn));
    }
    static Task FromResult(T v) {
        Task t;
        t.Complete(std::move(v));
        return t;
    }

private:
    template <class> friend class TaskSource;
    using Continuation = std::function<void(const T&)>;
    struct State {
        std::mutex mu;
        std::atomic<bool> done{false};
        std::optional<T> value;
        std::vector<Continuation, Recycled<Continuation>> continuations;
    };
    // The state and the continuation of a posted call, kept together in recycled memory.
    struct Posted {
        std::shared_ptr<State> s;
        Continuation fn;
    };
    // The posted calls not yet run own their entries here. A call carries only a raw pointer to
    // its entry, which std::function keeps in its own buffer (a captured shared_ptr is not
    // trivially copyable and would go to the heap), and takes the entry out when it runs.
    struct Waiting {
        std::mutex mu;
        std::vector<std::shared_ptr<Posted>> entries;
    };
    static Waiting& waiting() {
        static Waiting w;
        return w;
    }
    static void PostContinuation(const std::shared_ptr<State>& s, Continuation fn) {
        auto p = std::allocate_shared<Posted>(Recycled<Posted>(), Posted{s, std::move(fn)});
        Posted* raw = p.get();
        {
            Waiting& w = waiting();
            std::lock_guard lock(w.mu);
            if (w.entries.capacity() == 0) w.entries.reserve(64);
            w.entries.push_back(std::move(p));
        }
        MainThread::Post([raw] { RunPosted(raw); });
    }
    static void RunPosted(Posted* raw) {
        std::shared_ptr<Posted> p;
        {
            Waiting& w = waiting();
            std::lock_guard lock(w.mu);
            auto it = std::find_if(w.entries.begin(), w.entries.end(),
                                   [raw](const std::shared_ptr<Posted>& e) { return e.get() == raw; });
            if (it == w.entries.end()) return;
            p = std::move(*it);
            *it = std::move(w.entries.back());  // the entries' order means nothing
            w.entries.pop_back();
        }
        p->fn(*p->s->value);
    }
    bool Complete(T v) {
        std::vector<Continuation, Recycled<Continuation>> conts;
        {
            std::lock_guard lock(s_->mu);
            if (s_->done.load()) return false;
            s_->value = std::move(v);
            s_->done.store(true, std::memory_order_release);
            conts.swap(s_->continuations);
        }
        for (auto& fn : conts) PostContinuation(s_, std::move(fn));
        return true;
    }
    std::shared_ptr<State> s_;
};

template <class T = Unit> class TaskSource {
public:
    Task<T> task() const { return task_; }
    // First result wins; later ones are ignored (returns false).
    bool SetResult(T v) { return task_.Complete(std::move(v)); }

private:
    Task<T> task_;
};

// Completes when every task has completed.
template <class T> Task<Unit> WhenAll(const std::vector<Task<T>>& tasks) {
    auto src = std::make_shared<TaskSource<Unit>>();
    auto left = std::make_shared<size_t>(tasks.size());
    if (tasks.empty()) src->SetResult({});
    for (auto& t : tasks)
        t.Then([src, left](const T&) {
            if (--*left == 0) src->SetResult({});
        });
    return src->task();
}

// Completes with the index of the first task to complete.
template <class T> Task<size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    auto src = std::make_shared<TaskSource<size_t>>();
    for (size_t i = 0; i < tasks.size(); ++i) tasks[i].Then([src, i](const T&) { src->SetResult(i); });
    return src->task();
}

}  // namespace engine
