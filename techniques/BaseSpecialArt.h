#pragma once

#include "platform/engine/Behaviour.h"

class TechniqueSettings;
struct UserTechniqueData;

// A shot's art: it draws the shot from its launch and gives its sprite pieces back when the shot
// ends. The ball and beam arts draw; this base draws nothing, so a shot without art still flies
// and hits.
class BaseSpecialArt : public platform::Behaviour {
public:
    virtual void Configure(const TechniqueSettings& /*settings*/,
                           const UserTechniqueData& /*record*/, int /*layer*/, int /*colorIndex*/) {
    }
    virtual void Dispose() {}
};
