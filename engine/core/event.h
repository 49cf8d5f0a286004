#pragma once
// Multicast event. Handlers run in subscription order; raising an empty event is fine;
// a handler may unsubscribe itself or others while the event is being raised.
//   Event<int> changed;
//   auto id = changed.Subscribe([](int v) { ... });
//   changed.Raise(3);
//   changed.Unsubscribe(id);
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/recycled_memory.h"

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler fn) {
        // Components subscribe and unsubscribe as they come and go: recycled memory.
        handlers_.push_back({++lastId_, std::allocate_shared<Handler>(Recycled<Handler>(), std::move(fn))});
        return lastId_;
    }
    SubscriptionId operator+=(Handler fn) { return Subscribe(std::move(fn)); }

    void Unsubscribe(SubscriptionId id) {
        for (auto& h : handlers_) {
            if (h.id == id) {
                h.id = 0;
                h.fn.reset();
                dirty_ = true;
            }
        }
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& h : handlers_) {
            h.id = 0;
            h.fn.reset();
        }
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

    // Handlers added while raising are not called by this raise.
    void Raise(Args... args) {
        ++depth_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].id != 0) {
                // Held for the call: the handler may unsubscribe itself or subscribe others.
                std::shared_ptr<Handler> fn = handlers_[i].fn;
                if (*fn) (*fn)(args...);
            }
        }
        if (--depth_ == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    size_t Count() const {
        size_t n = 0;
        for (auto& h : handlers_) n += h.id != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<Handler> fn;  // shared so raising never copies a callable
    };
    void Compact() {
        if (!dirty_) return;
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }
    std::vector<Entry, Recycled<Entry>> handlers_;
    SubscriptionId lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
