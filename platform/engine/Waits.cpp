#include "platform/engine/Waits.h"

namespace platform {

namespace {
constexpr double kTimeEpsilon = 1e-9;
}

WaitHandle WaitQueue::Start(double due, int startFrame, Behaviour* owner, const void* group,
                            std::function<void()> callback, bool endOfFrame) {
    uint64_t id = nextId_++;
    uint64_t older = 0;
    if (owner && owner->newestWait_) {
        // Linked in front of the owner's newest (one left from an engine wound down is none).
        auto newest = entries_.find(owner->newestWait_);
        if (newest != entries_.end()) {
            newest->second.newerOfOwner = id;
            older = owner->newestWait_;
        }
    }
    if (owner) owner->newestWait_ = id;
    Entry entry{due, id, startFrame, owner, older, 0, group, endOfFrame, std::move(callback)};
    if (spare_.empty()) {
        entries_.emplace(id, std::move(entry));
    } else {
        Table::node_type node = std::move(spare_.back());
        spare_.pop_back();
        node.key() = id;
        node.mapped() = std::move(entry);
        entries_.insert(std::move(node));
    }
    if (endOfFrame) {
        endOfFrame_.push_back(id);
    } else {
        heap_.push({due, id});
    }
    return {id};
}

void WaitQueue::Recycle(Table::iterator it) {
    if (Behaviour* owner = it->second.owner) {
        // Out of the owner's links.
        const uint64_t older = it->second.olderOfOwner, newer = it->second.newerOfOwner;
        if (older)
            if (auto o = entries_.find(older); o != entries_.end()) o->second.newerOfOwner = newer;
        if (newer) {
            if (auto n = entries_.find(newer); n != entries_.end()) n->second.olderOfOwner = older;
        } else {
            owner->newestWait_ = older;
        }
    }
    Table::node_type node = entries_.extract(it);
    // Dropped after the node is put aside: the callback's captures may start or cancel waits.
    std::function<void()> dropped = std::move(node.mapped().callback);
    node.mapped().callback = nullptr;
    spare_.push_back(std::move(node));
}

bool WaitQueue::Cancel(WaitHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return false;
    Recycle(it);
    return true;
}

void WaitQueue::CancelOwner(const Behaviour* owner) {
    if (!owner) return;
    // Newest first; each cancel takes the wait out of the owner's links.
    while (owner->newestWait_) {
        auto it = entries_.find(owner->newestWait_);
        if (it == entries_.end()) {
            const_cast<Behaviour*>(owner)->newestWait_ = 0;
            break;
        }
        Recycle(it);
    }
}

void WaitQueue::CancelGroup(const void* group) {
    if (!group) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->second.group == group) Recycle(it);
        it = next;
    }
}

void WaitQueue::Clear() {
    // The owners may be gone (the engine is winding down): they are not touched; an id left
    // with one matches no wait.
    entries_.clear();
    spare_.clear();
    heap_ = {};
    endOfFrame_.clear();
    deferred_.clear();
}

bool WaitQueue::Fire(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    // Out of the table before the call: the callback may cancel its own group or start new waits.
    std::function<void()> callback = std::move(it->second.callback);
    Recycle(it);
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
