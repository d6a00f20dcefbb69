#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/net/NetValue.h"

class BasePlayerInstance;
class OpponentController;
class PlayerInstance;

// A fighter's remote-call table: every visible action of the owner's fighter goes out through it,
// and the server's relays and decisions come in through it. Its parts are set on the fighter's
// template; the calls come with the fighter remote calls.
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

    static bool ConnectedToGameServer();

private:
    // Calls of frequent visual state go out only while connected; otherwise nothing happens.
    void SendOnlyWhileConnected(std::string_view method, platform::NetArgs args);
};
