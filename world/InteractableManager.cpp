/*
 * Dispatches hotspot interactions and feeds the HUD's action buttons. OnTrigger chooses by the
 * hotspot's hash between the room browser and the object's own action, while
 * RequestInteractablePanel filters a list of actions and hands it to the HUD.
 */
#include "world/InteractableManager.h"

#include "match/BaseHUD.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "match/RoomHandler.h"
#include "match/RoomManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "world/BaseInteractableHandler.h"

platform::EngineHandle<InteractableManager> InteractableManager::instance;

void InteractableManager::OnTrigger(BaseInteractableHandler* handler, PlayerInstance* fighter) {
    if (!handler || !fighter) return;
    if (handler->hash == "room") {
        auto* rules = handler->gameObject->GetComponent<RoomHandler>();
        if (!rules) {
            platform::Log::Error("Error: roomHandler cant be null");
            return;
        }
        if (RoomManager* browser = _roomManager.Get())
            browser->GetRoomData("Open", rules->MapData());
        // A room hotspot stops here, so an interactable object on the same game object is not run
        // as well.
        return;
    }
    if (auto* object = handler->gameObject->GetComponent<BaseInteractableObject>())
        object->Interact(fighter);
}

void InteractableManager::Awake() {
    instance = this;
}

const IconData* InteractableManager::GetIconData(InteractableType type) const {
    // The returned pointer points into `iconData`, so it must not be kept across a change of that
    // list.
    for (const auto& entry : iconData)
        if (entry.type == type) return &entry.icon;
    return nullptr;
}

void InteractableManager::RequestInteractablePanel(const std::vector<InteractableAction>& actions) {
    // Cleared before `actions` is read, so a caller must not pass `panelActions` itself. The new
    // list is stored even when there is no HUD to show it.
    panelActions.clear();
    for (const auto& action : actions)
        if (action.onClick) panelActions.push_back(action);
    GameplayComponents* arena = GameplayComponents::instance.Get();
    GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr;
    if (BaseHUD* hud = ui ? ui->BaseHUD.Get() : nullptr)
        hud->ConfigureInteractableAction(panelActions);
}
