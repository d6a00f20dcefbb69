#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/Room.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

struct APIItemInventory;
class RoundManager;
class WindowAnimation;

// Where the match flow takes effect in arena parts that join later (the HUD, adverts, cameras,
// the item-grid popup, the map's hunt flag, the slot stores, the menu music). Each entry is named
// for the operation it stands for and is connected by the arena's set-up when that part exists;
// an empty entry does nothing and says so once, and an empty advert or popup entry goes on at
// once, as with no advert loaded.
struct GameplayManagerReactions {
    template <class Signature>
    using Seam = platform::Seam<Signature>;

    Seam<void()> initializeStand{"GameplayManager.initializeStand"};  // GameplayUI.InitializeStand
    // GameplayUI.InitializeGameplay
    Seam<void(int vocationId)> initializeGameplay{"GameplayManager.initializeGameplay"};
    Seam<void()> hideControlWindow{"GameplayManager.hideControlWindow"};  // GameplayConfiguration
    Seam<void()> stopRoundTimer{"GameplayManager.stopRoundTimer"};        // Timer
    Seam<void()> showBottomBanner{"GameplayManager.showBottomBanner"};  // AdsHandler.RequestBanner
    Seam<void()> destroyBanner{"GameplayManager.destroyBanner"};        // AdsHandler.DestroyBanner
    Seam<void(std::function<void()>)> requestInterstitial{
        "GameplayManager.requestInterstitial"};                   // AdsHandler
    Seam<void()> goodByeCamera{"GameplayManager.goodByeCamera"};  // PlayerCamera.GoodByeCamera
    // SelectElementMenu: whether the item-grid popup is open, and closing it.
    Seam<bool()> isItemGridOpen{"GameplayManager.isItemGridOpen"};
    Seam<void(std::function<void()>)> closeItemGrid{"GameplayManager.closeItemGrid"};
    Seam<bool()> huntArea{"GameplayManager.huntArea"};  // MapController.huntArea
    // The selected slot's spawn request (look, techniques, transformations, points, variants,
    // and the paid upgrades of its server character).
    Seam<RespawnData()> selectedCharacter{"GameplayManager.selectedCharacter"};
    Seam<void()> setMenuSound{"GameplayManager.setMenuSound"};  // SoundManager.SetMenuSound
    // APIDatabase and UserInventory ItemDataDownloaded = false.
    Seam<void()> markItemDataStale{"GameplayManager.markItemDataStale"};
};

// The client side of a match in the arena scene: the curtain, the entry windows, spawn and
// respawn, the ranked sequence, defeat, pause, the score failure and the way back to the menu.
class GameplayManager : public platform::Behaviour {
public:
    // The full-screen fade curtain; covering when the scene starts.
    platform::Handle<WindowAnimation> _animation;
    // The ranked round messages.
    platform::Handle<::RoundManager> _roundManager;
    // The recovery items the server allows in this life.
    std::vector<APIItemInventory> itemInventory;
    RespawnData targetCharacter;
    bool AlreadyUsedItem = false;
    bool doubleReward = false;
    bool Paused = false;

    GameplayManagerReactions reactions;

    const std::vector<APIItemInventory>& ItemInventory() const { return itemInventory; }
    ::RoundManager* RoundManager() const { return _roundManager.Get(); }

    // The arena's manager, found in the scene on first use and kept; none outside the arena.
    static GameplayManager* Instance();

    // `itemInventory` becomes the text read as a JSON array of owned items; a text that is not
    // such an array leaves the list empty (and is logged).
    void ConfigureItemInventory(const std::string& data);
    // The match group has been joined: lift the curtain, then the entry window of the mode.
    void Initialize(bool onLobby, bool isRankedMatch, std::function<void()> onCloseAnimation);
    // "SetRespawEnabled": the local fighter was defeated.
    void PlayerDefeated();
    // "OnRequestFail": the server could not store the score.
    void OnRequestFail(int errorId);
    // Leaves the arena for the menu scene named by the master configuration.
    void RequestLoadMainScene();
    // Covers the screen with the curtain, then runs `onOpen`.
    void OpenAnimation(std::function<void()> onOpen);
    void Pause();
    // Hooks of the local fighter's death and spawn; the match has nothing to do then.
    void OnPlayerDeath() {}
    void OnPlayerSpawn() {}

    // The ranked callbacks handed to the room.
    void InitializeMatch();
    void OnUserWinRound(const std::string& username, bool isTie);
    void OnUserWinMatch(const std::string& username);
    void OnOpponentLeftMatch();
    void OnCancelMatch();

    // Free match: "RespawPlayer" for the selected slot.
    void Respawn();
    void OpenSpawnWindow();
    // Leaving through the spawn window.
    void DisconnectRoom();

private:
    void ConfigureCharacter();
    void OpenReadyWindow();
    void RequestSpawnOnVersusMode();
    void OnPlayerDefeated();
    void LoadMainScene();
    // A titled box of one text, built in the dialog's open callback.
    void OpenBox(const std::string& tittle, const std::string& text, float textSize, bool centred,
                 float width, std::function<void()> onClose,
                 std::vector<std::pair<std::string, std::function<void()>>> buttons);
    static bool RoundGoesOn();
};
