#include "fighters/PlayerManager.h"

#include <algorithm>

#include "fighters/BasePlayerInstance.h"

void PlayerManager::Register(BasePlayerInstance* player) {
    DropDestroyed();
    if (player && player->IsAlive()) data.emplace_back(player);
}

void PlayerManager::DeRegister(BasePlayerInstance* player) {
    // A fighter deregistering on its way out already reads as gone: dropping the destroyed
    // entries takes all of its own.
    DropDestroyed();
    auto it =
        std::find_if(data.begin(), data.end(),
                     [&](const platform::Handle<BasePlayerInstance>& h) { return h == player; });
    if (player && it != data.end()) data.erase(it);
}

BasePlayerInstance* PlayerManager::GetPlayer(int networkId) {
    DropDestroyed();
    for (const auto& player : data)
        if (player->networkId == networkId) return player.Get();
    return nullptr;
}

void PlayerManager::DropDestroyed() {
    std::erase_if(data, [](const platform::Handle<BasePlayerInstance>& h) { return !h; });
}
