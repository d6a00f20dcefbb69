#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class BasePlayerInstance;

// The arena's registry of spawned fighters, found by network id. Entries are handles, so a
// fighter destroyed while registered reads as gone at once and is dropped by the next call.
class PlayerManager : public platform::Behaviour {
public:
    std::vector<platform::Handle<BasePlayerInstance>> data;
    int index = 0;

    // Appends, without a duplicate check.
    void Register(BasePlayerInstance* player);
    // Removes the first occurrence.
    void DeRegister(BasePlayerInstance* player);
    // The first registered fighter with that network id, or none.
    BasePlayerInstance* GetPlayer(int networkId);

private:
    void DropDestroyed();
};
