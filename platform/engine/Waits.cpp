#include "platform/engine/Waits.h"

namespace platform {

namespace {
constexpr double kTimeEpsilon = 1e-9;
}

WaitHandle WaitQueue::Start(double due, int startFrame, Behaviour* owner, const void* group,
                            std::function<void()> callback, bool endOfFrame) {
    uint64_t id = nextId_++;
    entries_.emplace(id, Entry{due, id, startFrame, owner, group, endOfFrame, std::move(callback)});
    if (endOfFrame) {
        endOfFrame_.push_back(id);
    } else {
        heap_.push({due, id});
    }
    return {id};
}

bool WaitQueue::Cancel(WaitHandle handle) {
    return entries_.erase(handle.id) != 0;
}

void WaitQueue::CancelOwner(const Behaviour* owner) {
    if (!owner) return;
    std::erase_if(entries_, [owner](const auto& e) { return e.second.owner == owner; });
}

void WaitQueue::CancelGroup(const void* group) {
    if (!group) return;
    std::erase_if(entries_, [group](const auto& e) { return e.second.group == group; });
}

void WaitQueue::Clear() {
    entries_.clear();
    heap_ = {};
    endOfFrame_.clear();
    deferred_.clear();
}

bool WaitQueue::Fire(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    // Out of the table before the call: the callback may cancel its own group or start new waits.
    std::function<void()> callback = std::move(it->second.callback);
    entries_.erase(it);
    if (callback) callback();
    return true;
}

void WaitQueue::RunDue(double now, int frame) {
    while (!heap_.empty()) {
        Key key = heap_.top();
        if (key.due > now + kTimeEpsilon) break;
        heap_.pop();
        auto it = entries_.find(key.seq);
        if (it == entries_.end()) continue;  // cancelled
        if (it->second.startFrame >= frame) {
            deferred_.push_back(key);  // never in the frame that started it
            continue;
        }
        Fire(key.seq);
    }
    for (const Key& key : deferred_) heap_.push(key);
    deferred_.clear();
}

void WaitQueue::RunEndOfFrame(int frame) {
    if (endOfFrame_.empty()) return;
    // Only those started before this point; one started now waits for the next frame's end.
    std::vector<uint64_t> due;
    due.swap(endOfFrame_);
    for (uint64_t id : due) {
        auto it = entries_.find(id);
        if (it == entries_.end()) continue;
        if (it->second.startFrame > frame) {
            endOfFrame_.push_back(id);
            continue;
        }
        Fire(id);
    }
}

}  // namespace platform
