#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/net/NetValue.h"

namespace platform {
class NetworkView;
}
class BasePlayerInstance;
class OpponentController;
class PlayerInstance;

// A fighter's remote-call table: every visible action of the owner's fighter goes out through it,
// and the server's relays and decisions come in through it. Its parts are set on the fighter's
// template; the calls come with the fighter remote calls. The view must be on the object before
// this part, so that the server's calls find their handlers from the creation on.
class RPCS : public platform::Behaviour {
public:
    BasePlayerInstance* _instance = nullptr;
    // Only on the owner's own fighter.
    PlayerInstance* _playerInstance = nullptr;
    // Only on copies.
    OpponentController* _opponentController = nullptr;

    // Each sends only while the game-server connection is up.
    // "SynchronizeAnimation"(name).
    void SynchronizeAnimation(const std::string& name);
    // "Flip"(direction): the fighter's facing.
    void OnFlip(int direction);
    // "FlipRenderer"(direction): the drawn figure faces the wall while it slides (-1) or forward.
    void FlipRenderer(int direction);
    // "DisableCollider"(0); only while connected.
    void DisableCollider();
    // "SyncHealth"(the rounded health fraction).
    void SyncHealth(float value);
    // "OnDead"(0).
    void PlayerDeath();

    static bool ConnectedToGameServer();

protected:
    void Awake() override;

private:
    // Calls of frequent visual state go out only while connected; otherwise nothing happens.
    void SendOnlyWhileConnected(std::string_view method, platform::NetArgs args);
    void Send(std::string_view method, platform::NetArgs args);
    void RegisterHealthCalls(platform::NetworkView& view);
    // "ResetInstance" and "RequestDestroyInstance": the fighter freezes and its position stream
    // goes.
    void FreezeInstance();
};
