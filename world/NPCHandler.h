#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

struct InteractableAction;
class PlayerInstance;

enum class InteractableType : int;

// An NPC's hotspot: the actions it offers and its balloon of buttons. The dialogue, store, video
// and healing themselves come with the NPCs.
class NPCHandler : public platform::Behaviour {
public:
    bool hasStore = false;
    std::string videoLink;
    // The balloon's buttons while it shows.
    std::vector<InteractableAction> shownActions;
    bool balloonShown = false;

    // Drops `Interactable` without a store and `Youtube` without a video link.
    void ValidateInteractableData(std::vector<InteractableType>& types) const;
    // The store's own item requirement comes with the store.
    virtual void ValidateInteractableAction(std::vector<InteractableAction>& /*actions*/) const {}
    void Enable(std::vector<InteractableAction> actions, PlayerInstance* fighter);
    void Enable(bool show);

    virtual void Talk() {}
    virtual void Interact() {}
    virtual void Youtube() {}
    virtual void Heal() {}
};
