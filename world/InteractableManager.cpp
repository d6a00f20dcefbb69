#include "world/InteractableManager.h"

#include "match/BaseHUD.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "platform/engine/GameObject.h"
#include "world/BaseInteractableHandler.h"

platform::EngineHandle<InteractableManager> InteractableManager::instance;

void InteractableManager::OnTrigger(BaseInteractableHandler* handler, PlayerInstance* fighter) {
    if (!handler || !fighter) return;
    if (auto* object = handler->gameObject->GetComponent<BaseInteractableObject>())
        object->Interact(fighter);
}

void InteractableManager::Awake() {
    instance = this;
}

const IconData* InteractableManager::GetIconData(InteractableType type) const {
    for (const auto& entry : iconData)
        if (entry.type == type) return &entry.icon;
    return nullptr;
}

void InteractableManager::RequestInteractablePanel(const std::vector<InteractableAction>& actions) {
    panelActions.clear();
    for (const auto& action : actions)
        if (action.onClick) panelActions.push_back(action);
    GameplayComponents* arena = GameplayComponents::instance.Get();
    GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr;
    if (BaseHUD* hud = ui ? ui->BaseHUD.Get() : nullptr)
        hud->ConfigureInteractableAction(panelActions);
}
