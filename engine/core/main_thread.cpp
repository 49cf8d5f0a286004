#include "engine/core/main_thread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex mu;
std::vector<std::function<void()>> queue;
std::thread::id mainId = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard lock(mu);
    queue.push_back(std::move(fn));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mu);
        if (queue.empty()) return;
        batch.swap(queue);
    }
    for (auto& fn : batch) fn();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainId; }
void MainThread::MarkMainThread() { mainId = std::this_thread::get_id(); }

}  // namespace engine
