#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace platform {

// Every pending timed wait of an engine: object-bound ones and those of the shared timing
// scheduler. Waits fire in order of due time, then of starting; never in the frame that started
// them.
class WaitQueue {
public:
    // `owner` binds the wait to a behaviour, `group` to a scheduler; either may be null.
    WaitHandle Start(double due, int startFrame, Behaviour* owner, const void* group,
                     std::function<void()> callback, bool endOfFrame = false);
    bool Cancel(WaitHandle handle);
    void CancelOwner(const Behaviour* owner);
    void CancelGroup(const void* group);
    void Clear();
    bool IsPending(WaitHandle handle) const { return entries_.count(handle.id) != 0; }
    size_t PendingCount() const { return entries_.size(); }

    // Fires what is due at `now` in frame `frame`.
    void RunDue(double now, int frame);
    void RunEndOfFrame(int frame);

private:
    struct Entry {
        double due;
        uint64_t seq;
        int startFrame;
        Behaviour* owner;
        // The owner's other pending waits, from its newest (Behaviour::newestWait_) on.
        uint64_t olderOfOwner;
        uint64_t newerOfOwner;
        const void* group;
        bool endOfFrame;
        std::function<void()> callback;
    };
    struct Key {
        double due;
        uint64_t seq;
        bool operator>(const Key& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using Table = std::unordered_map<uint64_t, Entry>;
    bool Fire(uint64_t id);
    // Takes the entry out and keeps its node for a later wait, so that waits allocate nothing
    // once as many have been pending at once before.
    void Recycle(Table::iterator it);

    uint64_t nextId_ = 1;
    Table entries_;
    std::vector<Table::node_type> spare_;
    std::priority_queue<Key, std::vector<Key>, std::greater<Key>> heap_;
    std::vector<uint64_t> endOfFrame_;
    std::vector<Key> deferred_;
};

// The shared timing scheduler: waits with handles, one cancel or all at once. Its waits belong to
// no object, so callbacks that touch objects must check their handles.
class Timing {
public:
    static WaitHandle Start(double seconds, std::function<void()> callback);
    static bool Cancel(WaitHandle handle);
    static void CancelAll();
    static bool IsPending(WaitHandle handle);
};

}  // namespace platform
