#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class IEasyUpdate;
class IFixedUpdate;
class ILateUpdate;
struct CooldownConfig;

// One registration in a scheduler list. A registered engine object (a part, a CustomEasyUpdate)
// brings its lifetime, and a timer that of the part it is a field of, so that one destroyed while
// still registered is dropped instead of called. The lifetime is kept by the scheduler, in
// `lifetime`'s slot, so that an entry is plain data: taking one out of a long list moves the rest
// as bytes.
template <class T>
struct UpdateEntry {
    static constexpr uint32_t kNoLifetime = UINT32_MAX;
    T* target = nullptr;
    uint32_t lifetime = kNoLifetime;
};

// The update scheduler of a fighter (and of the arena). Parts register while they have work and
// remove themselves when done; the enabled flag is the scheduler's on/off switch, so while it is
// off the engine makes none of its callbacks. Lists accept duplicates and are walked by index over
// the live list: an entry appended during a walk runs in that walk, and an entry that removes
// itself makes the next one wait a frame.
class ControllerUpdate : public platform::Behaviour {
public:
    std::vector<UpdateEntry<IEasyUpdate>> updateData;
    std::vector<UpdateEntry<IFixedUpdate>> fixedData;
    std::vector<UpdateEntry<ILateUpdate>> lateData;
    std::vector<UpdateEntry<CooldownConfig>> cooldownList;

    ControllerUpdate() : Behaviour(kUpdate | kFixedUpdate | kLateUpdate) {}

    // Each switches the scheduler on, then appends.
    void InsertUpdate(IEasyUpdate* entry);
    void InsertFixedUpdate(IFixedUpdate* entry);
    void InsertLateUpdate(ILateUpdate* entry);
    // Appends without switching on: a timer on a switched-off scheduler waits for a registration.
    // `owner` is the object the timer is a field of; the timer is dropped once the owner is gone,
    // even when the scheduler belongs to another object.
    void AddCooldown(CooldownConfig* timer, const platform::Object& owner);

    // Each removes the first occurrence (if any), then switches off when all four lists are empty.
    void RemoveUpdate(IEasyUpdate* entry);
    void RemoveFixedUpdate(IFixedUpdate* entry);
    void RemoveLateUpdate(ILateUpdate* entry);
    void RemoveCooldown(CooldownConfig* timer);

protected:
    // Timers first, then the per-frame list.
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    template <class T>
    UpdateEntry<T> MakeEntry(T* target, const platform::Object* owner);
    template <class T>
    bool Alive(const UpdateEntry<T>& entry) const {
        return entry.lifetime == UpdateEntry<T>::kNoLifetime || lifetimes_[entry.lifetime]->alive;
    }
    template <class T>
    void RemoveFirst(std::vector<UpdateEntry<T>>& list, const T* target);
    template <class T>
    void EraseDestroyed(std::vector<UpdateEntry<T>>& list);
    template <class T, class Call>
    bool Walk(std::vector<UpdateEntry<T>>& list, Call call);
    // Lets go of an entry's lifetime slot as the entry leaves its list.
    void Release(uint32_t slot);
    void DropDestroyed();
    // An entry whose object is already gone makes the next look go through the lists.
    template <class T>
    void NoteIfEnded(const UpdateEntry<T>& entry) {
        if (!Alive(entry)) endedSeen_ = platform::Object::LifetimesEnded() - 1;
    }
    void SwitchOffTest();

    // The lifetimes of the entries that brought one, by slot; freed slots are reused.
    std::vector<std::shared_ptr<const platform::Lifetime>> lifetimes_;
    std::vector<uint32_t> freeSlots_;

    int walking_ = 0;
    // Lifetimes ended when the lists were last cleared of ended entries.
    uint64_t endedSeen_ = 0;
};
