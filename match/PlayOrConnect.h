#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

class WindowAnimation;

// The lobby's play: without a game-server connection the server choice comes first; once
// connected, the play window offers the walkable lobby ("Lobby"), the ranked queue ("Versus")
// and "disconnect". The walkable lobby is entered behind the full-screen curtain, after the
// interstitial advert and half a second, with "ConnectOnLobby".
class PlayOrConnect : public platform::Behaviour {
public:
    static constexpr double kLobbyDelay = 0.5;
    static constexpr float kCurtainAlpha = 1.1f;

    // The full-screen fade curtain shown before the arena scene loads.
    platform::Handle<WindowAnimation> animation;
    // Seconds of game time the dark curtain waits for the server to put the player into the
    // walkable lobby; then it lifts with a notice.
    double lobbyTimeout = 15;

    // The adverts: the bottom banner and the interstitial, which goes on when it has finished.
    platform::Seam<void()> requestBanner{"PlayOrConnect.requestBanner"};
    platform::Seam<void()> destroyBanner{"PlayOrConnect.destroyBanner"};
    platform::Seam<void(std::function<void()> onFinish)> requestInterstitial{
        "PlayOrConnect.requestInterstitial"};

    void Request();
    void CreateOptions();
    void ConnectToLobby();
    void RequestVersusMatch();
    void Disconnect();
    void GenericTimer(float time, std::function<void()> callback);

    // "Lobby" was chosen and the server has not put the player into the lobby yet.
    bool EnteringLobby() const { return enteringLobby_; }

private:
    void OnLobbyNotEntered();

    bool enteringLobby_ = false;
};
