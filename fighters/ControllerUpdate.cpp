#include "fighters/ControllerUpdate.h"

#include <algorithm>

#include "fighters/CooldownConfig.h"
#include "fighters/IEasyUpdate.h"
#include "fighters/IFixedUpdate.h"
#include "fighters/ILateUpdate.h"

namespace {

template <class T>
UpdateEntry<T> MakeEntry(T* target) {
    UpdateEntry<T> entry{target, nullptr};
    if constexpr (std::is_polymorphic_v<T>) {
        if (const auto* object = dynamic_cast<const platform::Object*>(target))
            entry.lifetime = object->LifetimeToken();
    }
    return entry;
}

template <class T>
void RemoveFirst(std::vector<UpdateEntry<T>>& list, const T* target) {
    auto it = std::find_if(list.begin(), list.end(), [&](const UpdateEntry<T>& e) {
        return e.target == target && e.Alive();
    });
    if (it != list.end()) list.erase(it);
}

template <class T>
void EraseDestroyed(std::vector<UpdateEntry<T>>& list) {
    std::erase_if(list, [](const UpdateEntry<T>& e) { return !e.Alive(); });
}

// The index walk over the live list, re-reading its size at every step; no copy is made. An entry
// whose object is gone is taken out where it stands, so the entry after it still runs. Returns
// whether any was taken out.
template <class T, class Call>
bool Walk(std::vector<UpdateEntry<T>>& list, Call call) {
    bool dropped = false;
    size_t i = 0;
    while (i < list.size()) {
        if (!list[i].Alive()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            dropped = true;
            continue;
        }
        T* target = list[i].target;  // the call may grow the list and move its storage
        call(*target);
        ++i;
    }
    return dropped;
}

}  // namespace

void ControllerUpdate::InsertUpdate(IEasyUpdate* entry) {
    if (!entry) return;
    DropDestroyed();
    SetEnabled(true);
    updateData.push_back(MakeEntry(entry));
    NoteIfEnded(updateData.back());
}

void ControllerUpdate::InsertFixedUpdate(IFixedUpdate* entry) {
    if (!entry) return;
    DropDestroyed();
    SetEnabled(true);
    fixedData.push_back(MakeEntry(entry));
    NoteIfEnded(fixedData.back());
}

void ControllerUpdate::InsertLateUpdate(ILateUpdate* entry) {
    if (!entry) return;
    DropDestroyed();
    SetEnabled(true);
    lateData.push_back(MakeEntry(entry));
    NoteIfEnded(lateData.back());
}

void ControllerUpdate::AddCooldown(CooldownConfig* timer, const platform::Object& owner) {
    if (!timer) return;
    DropDestroyed();
    cooldownList.push_back({timer, owner.LifetimeToken()});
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
