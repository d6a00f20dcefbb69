/*
 * Filters the action types an NPC can offer and keeps its balloon's state, where new actions
 * replace the old ones.
 */
#include "world/NPCHandler.h"
#include "world/InteractableAction.h"

#include <algorithm>
#include <utility>

void NPCHandler::ValidateInteractableData(std::vector<InteractableType>& types) const {
    std::erase_if(types, [this](InteractableType type) {
        return (type == InteractableType::Interactable && !hasStore) ||
               (type == InteractableType::Youtube && videoLink.empty());
    });
}

void NPCHandler::Enable(std::vector<InteractableAction> actions, PlayerInstance* /*fighter*/) {
    shownActions = std::move(actions);
    balloonShown = true;
}

// Showing this way keeps the current actions; after a hide they are gone, so the balloon returns
// empty.
void NPCHandler::Enable(bool show) {
    balloonShown = show;
    if (!show) shownActions.clear();
}
