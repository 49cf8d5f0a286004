#include "engine/core/routine.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine: ") + e.what());
    } catch (...) {
        Log::Exception("routine: unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    kind = WaitKind::Frame;
    frame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    kind = WaitKind::GameTime;
    frame = Time::frameCount();
    until = Time::timeAsDouble() + s.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
    kind = WaitKind::RealTime;
    frame = Time::frameCount();
    until = Time::realtimeSinceStartup() + s.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Until u) {
    SetPredicate(std::move(u.done));
    return {};
}
std::suspend_always Routine::promise_type::await_transform(While w) {
    SetPredicate([f = std::move(w.holds)] { return !f(); });
    return {};
}
void Routine::promise_type::SetPredicate(std::function<bool()> f) {
    kind = WaitKind::Predicate;
    frame = Time::frameCount();
    pred = std::move(f);
}

bool RoutineHandle::IsRunning() const { return id_ != 0 && Routines::IsRunning(id_); }

namespace detail {
struct RoutineEntry {
    uint64_t id;
    Component* owner;
    Routine::Handle h;
    bool running = false;
    bool dead = false;
};
// A call's name, held in place when short (as names are), else kept once: scheduling a call
// copies no string to the heap.
class CallName {
public:
    explicit CallName(std::string_view name);
    std::string_view view() const {
        return kept_ ? std::string_view(*kept_) : std::string_view(text_, size_);
    }

private:
    char text_[32];
    uint8_t size_ = 0;
    const std::string* kept_ = nullptr;
};
struct ScheduledCall {
    Component* owner;
    CallName name;
    double due;
    float rate;  // < 0: once
    std::function<void()> fn;
    bool dead = false;
};
}  // namespace detail

namespace {
using Entry = detail::RoutineEntry;
std::vector<Entry> entries;
uint64_t lastId = 0;
bool anyDead = false;

// Frame times summed in double still round: a wait due exactly on a frame boundary ends on that
// frame when the clock comes within a microsecond of it.
bool Reached(double now, double due) { return now + 1e-6 >= due; }

bool Due(const Routine::promise_type& p) {
    if (Time::frameCount() <= p.frame) return false;
    switch (p.kind) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::GameTime: return Reached(Time::timeAsDouble(), p.until);
        case WaitKind::RealTime: return Reached(Time::realtimeSinceStartup(), p.until);
        case WaitKind::Predicate: return !p.pred || p.pred();
    }
    return true;
}

void Compact() {
    if (!anyDead) return;
    bool running = false;
    for (auto& e : entries) running |= e.running;
    if (running) return;  // never move entries while one of them executes
    std::erase_if(entries, [](const Entry& e) { return e.dead; });
    anyDead = false;
}
}  // namespace

// Marks an entry finished; its frame is freed by whoever holds it (at once unless it is running).
void Routines::Kill(detail::RoutineEntry& e) {
    e.dead = true;
    anyDead = true;
    if (e.owner) --e.owner->routineCount_;
}

// Resumes entry i; entries may grow meanwhile, so it is re-read by index afterwards.
void Routines::Resume(size_t i) {
    entries[i].running = true;
    Routine::Handle h = entries[i].h;
    h.resume();
    Entry& e = entries[i];
    e.running = false;
    if (e.dead || h.done()) {
        if (!e.dead) Kill(e);
        h.destroy();
    }
}

uint64_t Routines::Start(Component* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return 0;
    const uint64_t id = ++lastId;
    if (entries.capacity() == 0) entries.reserve(1024);  // at the first, so play never grows it
    entries.push_back({id, owner, h});
    if (owner) ++owner->routineCount_;
    const size_t index = entries.size() - 1;  // stable: entries are compacted only between ticks
    Resume(index);
    return entries[index].dead ? 0 : id;
}

void Routines::Stop(uint64_t id) {
    for (auto& e : entries) {
        if (e.id != id || e.dead) continue;
        Kill(e);
        if (!e.running) e.h.destroy();
        return;
    }
}

void Routines::StopAll(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    // Destroying a frame runs its locals' destructors, which may stop routines in turn: index loop.
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.owner != owner || e.dead) continue;
        Kill(e);
        if (!e.running) entries[i].h.destroy();
    }
}

bool Routines::IsRunning(uint64_t id) {
    for (auto& e : entries)
        if (e.id == id) return !e.dead;
    return false;
}

void Routines::Tick() {
    if (entries.capacity() == 0) entries.reserve(1024);  // on the first frame if nothing came first
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries[i].dead) continue;
        if (Due(entries[i].h.promise())) Resume(i);
    }
    Compact();
}

size_t Routines::Count() {
    size_t n = 0;
    for (auto& e : entries) n += !e.dead;
    return n;
}

void Routines::Clear() {
    for (auto& e : entries)
        if (!e.dead && !e.running) e.h.destroy();
    entries.clear();
    anyDead = false;
}

namespace {
using Call = detail::ScheduledCall;
std::vector<Call> calls;
int invokeDepth = 0;

// Long call names, each stored once (elements of a set never move).
const std::string* KeptName(std::string_view name) {
    static auto* names = new std::set<std::string, std::less<>>;  // never freed, like the calls
    auto it = names->find(name);
    if (it == names->end()) it = names->emplace(name).first;
    return &*it;
}
}  // namespace

detail::CallName::CallName(std::string_view name) {
    if (name.size() > sizeof(text_)) {
        kept_ = KeptName(name);
        return;
    }
    std::memcpy(text_, name.data(), name.size());
    size_ = static_cast<uint8_t>(name.size());
}

void Invokes::Kill(detail::ScheduledCall& c) {
    c.dead = true;
    if (c.owner) --c.owner->invokeCount_;
}

void Invokes::Add(Component* owner, std::string_view name, float delay, float rate,
                  std::function<void()> fn) {
    if (calls.capacity() == 0) calls.reserve(256);  // at the first, so play never grows it
    calls.push_back(
        {owner, detail::CallName(name), Time::timeAsDouble() + std::max(0.0f, delay), rate, std::move(fn)});
    if (owner) ++owner->invokeCount_;
}

void Invokes::Cancel(const Component* owner, std::string_view name) {
    if (owner && owner->invokeCount_ == 0) return;
    for (auto& c : calls)
        if (!c.dead && c.owner == owner && c.name.view() == name) Kill(c);
}

void Invokes::CancelAll(const Component* owner) {
    if (owner && owner->invokeCount_ == 0) return;
    for (auto& c : calls)
        if (!c.dead && c.owner == owner) Kill(c);
}

bool Invokes::IsInvoking(const Component* owner, const std::string_view* name) {
    if (owner && owner->invokeCount_ == 0) return false;
    for (auto& c : calls)
        if (!c.dead && c.owner == owner && (!name || c.name.view() == *name)) return true;
    return false;
}

void Invokes::Tick() {
    if (calls.capacity() == 0) calls.reserve(256);  // on the first frame if nothing came first
    ++invokeDepth;
    const size_t n = calls.size();
    const double now = Time::timeAsDouble();
    bool anyDeadCall = false;
    for (size_t i = 0; i < n; ++i) {
        if (calls[i].dead) {
            anyDeadCall = true;
            continue;
        }
        if (!Reached(now, calls[i].due)) continue;
        if (calls[i].rate > 0) {
            // Catch up at most one period per frame so a long stall does not burst.
            calls[i].due = std::max(calls[i].due + calls[i].rate, now);
        } else {
            Kill(calls[i]);
            anyDeadCall = true;
        }
        // Moved out for the call: the callable may add calls (growing the list) or cancel itself.
        std::function<void()> fn = std::move(calls[i].fn);
        if (fn) fn();
        if (!calls[i].dead) calls[i].fn = std::move(fn);
    }
    if (--invokeDepth == 0 && anyDeadCall) std::erase_if(calls, [](const Call& c) { return c.dead; });
}

void Invokes::Clear() { calls.clear(); }

}  // namespace engine
