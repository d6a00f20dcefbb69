#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "world/InteractableAction.h"
#include "world/WorldEnums.h"

class BaseInteractableHandler;
class PlayerInstance;
class RoomManager;

// The arena's hotspot dispatcher: the icons of the action kinds and the HUD's hotspot buttons.
class InteractableManager : public platform::Behaviour {
public:
    struct IconEntry {
        InteractableType type = InteractableType::Talk;
        IconData icon;
    };
    std::vector<IconEntry> iconData;
    // The hotspot buttons the HUD shows now.
    std::vector<InteractableAction> panelActions;
    // The browser a room hotspot opens.
    platform::Handle<RoomManager> _roomManager;

    // Set when the arena's manager is created.
    static platform::EngineHandle<InteractableManager> instance;

    // The icon of the first entry of that kind, or none.
    const IconData* GetIconData(InteractableType type) const;
    // Runs the action of the hotspot the fighter stands in: a room hotspot ("room") opens the
    // room browser with its room rules; otherwise a hotspot object's own action (the talk,
    // teleport, training and heal hotspots bring theirs with them).
    void OnTrigger(BaseInteractableHandler* handler, PlayerInstance* fighter);
    // Shows the actions that have a click callback as the match HUD's action buttons; an empty
    // list clears them.
    void RequestInteractablePanel(const std::vector<InteractableAction>& actions);

protected:
    void Awake() override;
};
