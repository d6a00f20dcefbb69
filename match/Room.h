#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/LocalTechniqueData.h"
#include "match/Round.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkView.h"

class BasePlayerInstance;
class PlayerCommand;
class PlayerInstance;

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// A fighter created in the room, with its owner's network id.
struct PlayerNetworkInstance {
    platform::Handle<platform::GameObject> playerInstance;
    int networkId = 0;
    // The object's instance id: tells this record from a later fighter's with the same network
    // id (a respawn) once the object is gone.
    int objectId = 0;
};

// One entry of "OnGetLoot".
struct MobLoot {
    int type = 0;
    int amount = 0;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("amount", amount);
    }
};

// A destructible cell of the map, as the tile calls carry it.
struct TileCell {
    int x = 0;
    int y = 0;
    int z = 0;
    bool operator==(const TileCell&) const = default;
};

// The local fighter's spawn request: what the slot's stores hold, gathered by the match flow.
// The structured parts travel as JSON text in their records' own forms.
struct RespawnData {
    std::string characterName;
    std::string upgradeJson = "[]";          // APICharacterUpgrade records
    std::string attributePointsJson = "[]";  // the slot's spent attribute points
    int slotId = 0;
    std::string outfitJson = "[]";  // the slot's InventoryElement array
    std::vector<LocalTechniqueData> techniques;
    std::vector<int> transformations;  // the enabled transformation ids
    int idleAnimation = 0;
    int energyAnimation = 0;
    int runAnimation = 0;
    int raceId = 1;
    int alignmentId = 1;
    int vocationId = 1;
    int currentTransformationId = 0;
    // Empty, with colour 0, without guild data.
    std::string guildName;
    int guildColor = 0;
};

// Where the room's calls, and the creation of fighters in the room, take effect in arena parts
// that join later: the map runtime, the effect and text pools, the screen messages, rounds and
// timer, the control window, adverts, cameras, the chat window, speech bubbles, gadgets, the match
// flow, the HUD and the fighters' own set-up. Each part fills its own entry when the room exists;
// an empty entry is skipped.
struct RoomReactions {
    std::function<void(bool)> enableAnimatedObjects;  // MapController.EnableAnimatedObjects
    std::function<void(const std::string& text, platform::Vector2 pos, bool critical)>
        requestTextFX;                                             // FXPooling.RequestTextFX
    std::function<void(platform::Vector2)> requestExplosion;       // EffectPooling, kind Explosion
    std::function<void()> overrideMessageFont;                     // GameplayMessage.OverrideFont
    std::function<void(const std::string&)> requestMessageWindow;  // GameplayMessage
    std::function<void(platform::Vector3, float)> syncTileDamage;  // MapController
    std::function<void(const std::string&)> syncTileAwake;         // MapController
    std::function<void(TileCell)> destroyTileByRPC;                // MapController
    std::function<void(const std::string&)> destroyTileAwake;      // MapController
    std::function<void(float seconds)> startRoundTimer;  // Timer.Initialize, Timer.RequestTimer
    std::function<void()> resetRoundTimer;               // Timer
    std::function<void(bool)> enableGameplayWindow;      // GameplayConfiguration
    std::function<void(const std::string& team)> setTeamPoint;  // GameplayConfiguration
    std::function<void()> requestBottomBanner;  // AdsHandler.RequestBanner(true, false)
    // RoundManager: shows the messages in order, then runs the callback.
    std::function<void(const std::vector<std::string>&, std::function<void()>)> queueRoundMessages;
    std::function<void(platform::Vector3)> focusCamera;  // PlayerCamera.SetPosition(p, true)
    std::function<void()> deathZoom;                     // CameraEffects.OnDeathEffect
    std::function<void(const std::string&)> updateLog;   // GameplayChat.UpdateLog
    std::function<void(const std::string&)> updateChat;  // GameplayChat.UpdateChat
    std::function<void(const std::string&, platform::Transform*)>
        requestChatBubble;  // ChatBubbleManager.Request
    std::function<void(platform::Vector2, int instanceId, int id, int type)>
        createGadget;                      // GadgetController.Create
    std::function<void()> disposeGadgets;  // GadgetController.Dispose
    std::function<void()> playerDefeated;  // GameplayManager.PlayerDefeated

    // A fighter's creation (OnInstantiate). The owner's fighter: GameplayConfiguration and
    // GameplayManager OnPlayerSpawn, GameplayUI.ResetHUD, GameplayInventory.Init (the command layer
    // becomes GlobalInput's target right after).
    std::function<void(PlayerInstance*, PlayerCommand*)> onOwnerSpawn;
    std::function<void(::Round)> initializeRound;  // RoundManager.InitializeRound
    // A copy in a ranked match: the opponent HUD's bar follows the copy's health.
    std::function<void(BasePlayerInstance*)> connectOpponentHUD;
    // The arena's share of a fighter's last set-up step, before PlayerConfiguration's own
    // InitializeClient / InitializeProxy: the camera attaching to the owner's fighter and the
    // background set up for its spawn position.
    std::function<void(BasePlayerInstance*)> initializeClient;
    std::function<void(BasePlayerInstance*)> initializeProxy;
};

// The match room's networked object: the channel for what concerns the room rather than one
// fighter (hit reports, death and respawn, rounds, log and chat, loot, tiles, gadgets), and the
// list of the fighters created in it. The server decides; the room reports and applies.
class Room : public platform::NetworkBehaviour {
public:
    using Callback = std::function<void()>;

    bool PlayerCatchLoot = false;
    ::Round currentRound = ::Round::FirstRound;
    float damageReference = 0;
    bool showNetworkDamage = true;
    bool initialized = false;
    Callback onInitializeRankedMatch;
    std::function<void(const std::string&, bool)> onUserWinRound;
    std::function<void(const std::string&)> onUserWinMatch;
    Callback onOpponentLeftMatch;
    Callback onCancelMatch;
    std::vector<PlayerNetworkInstance> networkPlayerData;
    bool OpponentLeftMatch = false;
    bool IsMatchCanceled = false;
    // Set on the room's template: the end of the round intro is not reported.
    bool ignoreIntro = false;

    RoomReactions reactions;

    // The first room that starts in the scene; later ones do not replace it.
    static platform::EngineHandle<Room> instance;

    ::Round CurrentRound() const { return currentRound; }

    // Once, when the server creates the room: reads whether damage numbers are shown.
    void Initialize();

    void RegisterPlayer(platform::GameObject* object, int networkId);
    // Removes the first record with that id, if any.
    void DeRegisterPlayer(int networkId);
    // Removes the record of that object, if any: what a fighter on its way out calls, so that
    // a respawned fighter with the same network id keeps its record.
    void DeRegisterPlayer(const platform::GameObject* object, int networkId);
    // The first record with that id, or none.
    const PlayerNetworkInstance* GetPlayer(int networkId) const;

    // Calls to the server.
    void OnTileDamage(TileCell cell);
    void NetworkMeleeDamage(int opponentId, bool onDefense, platform::Vector2 pos);
    void NetworkMobDamage(int networkId, bool onDefense, platform::Vector2 pos);
    void NetworkTechniqueDamage(int opponentId, bool onDefense, platform::Vector2 pos,
                                TechniqueDamageType type);
    void RequestExplosionAtPosition(platform::Vector2 pos);
    void NPCHealing(int npcId);
    // Stores the match flow's ranked callbacks, then reports readiness.
    void ReadyToRankedMode(Callback onInitializeRankedMatch,
                           std::function<void(const std::string&, bool)> onUserWinRound,
                           std::function<void(const std::string&)> onUserWinMatch,
                           Callback onOpponentLeftMatch, Callback onCancelMatch);
    void ReadyToNextRound();
    void OnIntroComplete();
    void OnExitRoundMessage();
    void OnUserDestroyed();
    void RequestScoreOnServer(bool doubleReward);
    void CheckForWinner();
    // "RespawPlayer" with its 21 values.
    void Respaw(const RespawnData& data);
    void Death(int killerID);
    void ChatMessage(const std::string& message);
    void DestroyGadget(int instanceId, int id);

    // The 21 values of "RespawPlayer", in order.
    static platform::NetArgs RespawnValues(const RespawnData& data);
    // The lines the room shows; the peer's parts (names, messages) are escaped, so their markup
    // shows as written.
    static std::string LogLine(const std::string& nickname, const std::string& message,
                               bool onLobby);
    static std::string ChatLine(const std::string& senderName, const std::string& message,
                                int privilege);
    // A damage fraction as the number shown: × 100, two decimals, shortest form.
    static std::string DamageText(float damage, float* rounded = nullptr);

protected:
    void Awake() override;
    void Start() override;
    void OnNetworkInstantiate(const platform::NetMessageInfo& info) override;

private:
    void Send(const char* method, platform::NetArgs args);
    void RegisterCalls(platform::NetworkView& view);
    void ShowDamage(float damage, platform::Vector2 pos, bool critical);
    void OnGetLoot(const std::string& query);
    void OnKO(int networkId, bool winner, bool timeout);
    void AddLogLine(const std::string& line);
    void OnUpdateChat(const std::string& senderName, const std::string& message,
                      int networkPlayerId, int privilege);
    void EnableGameplayWindow(bool enable);
    void QueueRoundMessages(std::vector<std::string> messages);
};

// The room's creation data: its id.
class OnInstantiateRoom : public platform::NetworkBehaviour {
public:
    int roomId = 0;

protected:
    void OnNetworkInstantiate(const platform::NetMessageInfo& info) override;
};
