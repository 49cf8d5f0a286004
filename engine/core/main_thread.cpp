#include "engine/core/main_thread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex mu;
std::vector<std::function<void()>> queue;
// The batch being run; it and the queue trade buffers, so a steady frame's posts reuse capacity.
std::vector<std::function<void()>> running;
bool draining = false;
std::thread::id mainId = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    // Room for a busy frame's posts in both buffers, taken by the first posts of a run (its
    // start-up), so the frames after it grow neither.
    constexpr size_t kRoom = 64;
    std::lock_guard lock(mu);
    if (queue.capacity() < kRoom) queue.reserve(kRoom);
    queue.push_back(std::move(fn));
}

void MainThread::Drain() {
    // A drain from inside a posted call runs its own batch; the outer one keeps its buffer.
    std::vector<std::function<void()>> nested;
    std::vector<std::function<void()>>& batch = draining ? nested : running;
    {
        std::lock_guard lock(mu);
        if (queue.empty()) return;
        batch.swap(queue);
    }
    struct Done {
        std::vector<std::function<void()>>& batch;
        bool outer;
        ~Done() {
            batch.clear();
            if (outer) draining = false;
        }
    } done{batch, !draining};
    draining = true;
    for (auto& fn : batch) fn();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainId; }
void MainThread::MarkMainThread() { mainId = std::this_thread::get_id(); }

}  // namespace engine
