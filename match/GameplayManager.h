#pragma once

#include <string>
#include <vector>

#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"

// The client side of a match in the arena scene.
class GameplayManager : public platform::Behaviour {
public:
    // The recovery items the server allows in this life.
    std::vector<APIItemInventory> itemInventory;
    const std::vector<APIItemInventory>& ItemInventory() const { return itemInventory; }

    // The arena's manager, found in the scene on first use and kept; none outside the arena.
    static GameplayManager* Instance();

    // `itemInventory` becomes the text read as a JSON array of owned items; a text that is not
    // such an array leaves the list empty (and is logged).
    void ConfigureItemInventory(const std::string& data);
    // Leaves the arena for the menu scene named by the master configuration, after 0.2 s.
    void RequestLoadMainScene();
    // Called by the local fighter when it dies; the match has nothing to do then.
    void OnPlayerDeath() {}
};
