#include "fighters/ControllerUpdate.h"

#include <algorithm>
#include <type_traits>

#include "fighters/CooldownConfig.h"
#include "fighters/IEasyUpdate.h"
#include "fighters/IFixedUpdate.h"
#include "fighters/ILateUpdate.h"
#include "platform/engine/FetchAhead.h"

static_assert(std::is_trivially_copyable_v<UpdateEntry<IEasyUpdate>>);

template <class T>
UpdateEntry<T> ControllerUpdate::MakeEntry(T* target, const platform::Object* owner) {
    UpdateEntry<T> entry{target};
    if constexpr (std::is_polymorphic_v<T>) {
        if (!owner) owner = dynamic_cast<const platform::Object*>(target);
    }
    if (!owner) return entry;
    if (freeSlots_.empty()) {
        entry.lifetime = static_cast<uint32_t>(lifetimes_.size());
        lifetimes_.push_back(owner->LifetimeToken());
    } else {
        entry.lifetime = freeSlots_.back();
        freeSlots_.pop_back();
        lifetimes_[entry.lifetime] = owner->LifetimeToken();
    }
    return entry;
}

void ControllerUpdate::Release(uint32_t slot) {
    if (slot == UpdateEntry<IEasyUpdate>::kNoLifetime) return;
    lifetimes_[slot].reset();
    freeSlots_.push_back(slot);
}

template <class T>
void ControllerUpdate::RemoveFirst(std::vector<UpdateEntry<T>>& list, const T* target) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const UpdateEntry<T>& e) { return e.target == target && Alive(e); });
    if (it == list.end()) return;
    Release(it->lifetime);
    list.erase(it);
}

template <class T>
void ControllerUpdate::EraseDestroyed(std::vector<UpdateEntry<T>>& list) {
    std::erase_if(list, [this](const UpdateEntry<T>& e) {
        if (Alive(e)) return false;
        Release(e.lifetime);
        return true;
    });
}

// The index walk over the live list, re-reading its size at every step; no copy is made. An entry
// whose object is gone is taken out where it stands, so the entry after it still runs. Returns
// whether any was taken out.
template <class T, class Call>
bool ControllerUpdate::Walk(std::vector<UpdateEntry<T>>& list, Call call) {
    bool dropped = false;
    size_t i = 0;
    while (i < list.size()) {
        // While no object anywhere has ended since the lists were cleared, every entry is alive:
        // its lifetime, which lies apart from its part, is not read.
        if (platform::Object::LifetimesEnded() != endedSeen_ && !Alive(list[i])) {
            Release(list[i].lifetime);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            dropped = true;
            continue;
        }
        // The registered parts lie apart: the next ones are fetched while this one runs.
        if (i + 4 < list.size()) platform::FetchAhead(list[i + 4].target);
        T* target = list[i].target;  // the call may grow the list and move its storage
        call(*target);
        ++i;
    }
    return dropped;
}

void ControllerUpdate::InsertUpdate(IEasyUpdate* entry) {
    if (!entry) return;
    DropDestroyed();
    SetEnabled(true);
    updateData.push_back(MakeEntry(entry, nullptr));
    NoteIfEnded(updateData.back());
}

void ControllerUpdate::InsertFixedUpdate(IFixedUpdate* entry) {
    if (!entry) return;
    DropDestroyed();
    SetEnabled(true);
    fixedData.push_back(MakeEntry(entry, nullptr));
    NoteIfEnded(fixedData.back());
}

void ControllerUpdate::InsertLateUpdate(ILateUpdate* entry) {
    if (!entry) return;
    DropDestroyed();
    SetEnabled(true);
    lateData.push_back(MakeEntry(entry, nullptr));
    NoteIfEnded(lateData.back());
}

void ControllerUpdate::AddCooldown(CooldownConfig* timer, const platform::Object& owner) {
    if (!timer) return;
    DropDestroyed();
    cooldownList.push_back(MakeEntry(timer, &owner));
    NoteIfEnded(cooldownList.back());
}

void ControllerUpdate::RemoveUpdate(IEasyUpdate* entry) {
    DropDestroyed();
    RemoveFirst(updateData, entry);
    SwitchOffTest();
}

void ControllerUpdate::RemoveFixedUpdate(IFixedUpdate* entry) {
    DropDestroyed();
    RemoveFirst(fixedData, entry);
    SwitchOffTest();
}

void ControllerUpdate::RemoveLateUpdate(ILateUpdate* entry) {
    DropDestroyed();
    RemoveFirst(lateData, entry);
    SwitchOffTest();
}

void ControllerUpdate::RemoveCooldown(CooldownConfig* timer) {
    DropDestroyed();
    RemoveFirst(cooldownList, timer);
    SwitchOffTest();
}

void ControllerUpdate::Update() {
    ++walking_;
    bool dropped = Walk(cooldownList, [](CooldownConfig& timer) { timer.UpdateCooldown(); });
    dropped |= Walk(updateData, [](IEasyUpdate& entry) { entry.EasyUpdate(); });
    --walking_;
    if (dropped) SwitchOffTest();
}

void ControllerUpdate::FixedUpdate() {
    ++walking_;
    bool dropped = Walk(fixedData, [](IFixedUpdate& entry) { entry.DoFixedUpdate(); });
    --walking_;
    if (dropped) SwitchOffTest();
}

void ControllerUpdate::LateUpdate() {
    ++walking_;
    bool dropped = Walk(lateData, [](ILateUpdate& entry) { entry.DoLateUpdate(); });
    --walking_;
    if (dropped) SwitchOffTest();
}

void ControllerUpdate::DropDestroyed() {
    // During a walk the walk itself takes them out, so that the positions of the live entries,
    // which decide who waits a frame, stay as registered.
    if (walking_ > 0) return;
    // Nothing has ended since the last look: the lists hold no ended entry.
    const uint64_t ended = platform::Object::LifetimesEnded();
    if (ended == endedSeen_) return;
    endedSeen_ = ended;
    EraseDestroyed(updateData);
    EraseDestroyed(fixedData);
    EraseDestroyed(lateData);
    EraseDestroyed(cooldownList);
}

void ControllerUpdate::SwitchOffTest() {
    if (updateData.empty() && fixedData.empty() && lateData.empty() && cooldownList.empty())
        SetEnabled(false);
}
