#pragma once

#include <string>
#include <vector>

#include "platform/net/NetValue.h"

// The 25 initial values of a network-created fighter, in stream order. The unnamed ones are read
// and dropped.
struct PlayerSpawnData {
    std::string userName;
    int networkId = 0;
    std::string userTeam;
    std::string upgradeData;
    int rendererLayer = 0;
    std::string outfitData;
    std::string techniqueData;
    std::string transformationData;
    int idleAnimation = 0;
    int chargeAnimation = 0;
    int runAnimation = 0;
    std::string attributeData;
    std::string characterAttribute;
    int targetTransformation = 0;
    int raceId = 1;
    int alignmentId = 1;
    int vocationId = 1;
    std::string slotName;
    int privilege = 0;
    int transformationId = 0;
    std::string clanName;

    static constexpr size_t kCount = 25;

    // Reads the values of a creation. A value of another type than its place has, or a missing
    // one, keeps the default above and is logged with its position and name; extra values are
    // ignored.
    static PlayerSpawnData Read(const platform::NetArgs& values);
    // The values in stream order, as the server sends them.
    platform::NetArgs Write() const;
};
