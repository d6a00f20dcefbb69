#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/WebRecords.h"
#include "match/Room.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class WindowAnimation;

// Where the match flow takes effect in arena parts that join later (the HUD, adverts, cameras,
// the item-grid popup, the map's hunt flag, the slot stores, the menu music). Each entry is named
// for the operation it stands for and is filled in when that part exists; an empty entry is
// skipped, and an empty advert entry goes on at once, as with no advert loaded.
struct GameplayManagerReactions {
    std::function<void()> initializeStand;                   // GameplayUI.InitializeStand
    std::function<void(int vocationId)> initializeGameplay;  // GameplayUI.InitializeGameplay
    std::function<void()> hideControlWindow;                 // GameplayUI
    std::function<void()> stopRoundTimer;                    // Timer
    std::function<void()> showBottomBanner;                  // AdsHandler.RequestBanner
    std::function<void()> destroyBanner;                     // AdsHandler.DestroyBanner
    std::function<void(std::function<void()>)> requestInterstitial;  // AdsHandler
    std::function<void()> goodByeCamera;                             // PlayerCamera.GoodByeCamera
    // SelectElementMenu: whether the item-grid popup is open, and closing it.
    std::function<bool()> isItemGridOpen;
    std::function<void(std::function<void()>)> closeItemGrid;
    std::function<bool()> huntArea;  // MapController.huntArea
    // The selected slot's spawn request (look, techniques, transformations, points, variants,
    // and the paid upgrades of its server character).
    std::function<RespawnData()> selectedCharacter;
    std::function<void()> setMenuSound;  // SoundManager.SetMenuSound
    // APIDatabase and UserInventory ItemDataDownloaded = false.
    std::function<void()> markItemDataStale;
};

// The client side of a match in the arena scene: the curtain, the entry windows, spawn and
// respawn, the ranked sequence, defeat, pause, the score failure and the way back to the menu.
class GameplayManager : public platform::Behaviour {
public:
    // The full-screen fade curtain; covering when the scene starts.
    platform::Handle<WindowAnimation> _animation;
    // The recovery items the server allows in this life.
    std::vector<APIItemInventory> itemInventory;
    RespawnData targetCharacter;
    bool AlreadyUsedItem = false;
    bool doubleReward = false;
    bool Paused = false;

    GameplayManagerReactions reactions;

    const std::vector<APIItemInventory>& ItemInventory() const { return itemInventory; }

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
    // The room's defeat and spawn steps lead here.
    void ListenToRoom();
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
