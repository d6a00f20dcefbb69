#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/Round.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkView.h"
#include "records/TechniqueEnums.h"

class BasePlayerInstance;
struct LocalTechniqueData;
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
// flow, the HUD and the fighters' own set-up. The room's template connects each entry whose part
// is in the build; an entry left empty does nothing and says so once.
struct RoomReactions {
    template <class Signature>
    using Seam = platform::Seam<Signature>;

    Seam<void(bool)> enableAnimatedObjects{"Room.enableAnimatedObjects"};  // MapController
    Seam<void(const std::string& text, platform::Vector2 pos, bool critical)> requestTextFX{
        "Room.requestTextFX"};  // FXPooling.RequestTextFX
    Seam<void(platform::Vector2)> requestExplosion{"Room.requestExplosion"};  // EffectPooling
    Seam<void()> overrideMessageFont{"Room.overrideMessageFont"};  // GameplayMessage.OverrideFont
    Seam<void(const std::string&)> requestMessageWindow{"Room.requestMessageWindow"};
    Seam<void(platform::Vector3, float)> syncTileDamage{"Room.syncTileDamage"};  // MapController
    Seam<void(const std::string&)> syncTileAwake{"Room.syncTileAwake"};          // MapController
    Seam<void(TileCell)> destroyTileByRPC{"Room.destroyTileByRPC"};              // MapController
    Seam<void(const std::string&)> destroyTileAwake{"Room.destroyTileAwake"};    // MapController
    // Timer.Initialize, Timer.RequestTimer
    Seam<void(float seconds)> startRoundTimer{"Room.startRoundTimer"};
    Seam<void()> resetRoundTimer{"Room.resetRoundTimer"};                   // Timer
    Seam<void(bool)> enableGameplayWindow{"Room.enableGameplayWindow"};     // GameplayConfiguration
    Seam<void(const std::string& team)> setTeamPoint{"Room.setTeamPoint"};  // GameplayConfiguration
    Seam<void()> requestBottomBanner{"Room.requestBottomBanner"};  // AdsHandler.RequestBanner
    // RoundManager: shows the messages in order, then runs the callback.
    Seam<void(const std::vector<std::string>&, std::function<void()>)> queueRoundMessages{
        "Room.queueRoundMessages"};
    Seam<void(platform::Vector3)> focusCamera{"Room.focusCamera"};  // PlayerCamera.SetPosition
    Seam<void()> deathZoom{"Room.deathZoom"};                       // CameraEffects.OnDeathEffect
    Seam<void(const std::string&)> updateLog{"Room.updateLog"};     // GameplayChat.UpdateLog
    Seam<void(const std::string&)> updateChat{"Room.updateChat"};   // GameplayChat.UpdateChat
    Seam<void(const std::string&, platform::Transform*)> requestChatBubble{
        "Room.requestChatBubble"};  // ChatBubbleManager.Request
    Seam<void(platform::Vector2, int instanceId, int id, int type)> createGadget{
        "Room.createGadget"};                            // GadgetController.Create
    Seam<void()> disposeGadgets{"Room.disposeGadgets"};  // GadgetController.Dispose
    Seam<void()> playerDefeated{"Room.playerDefeated"};  // GameplayManager.PlayerDefeated

    // A fighter's creation (OnInstantiate). The owner's fighter: GameplayConfiguration and
    // GameplayManager OnPlayerSpawn (the HUD is reset and the command layer becomes GlobalInput's
    // target right after).
    Seam<void(PlayerInstance*, PlayerCommand*)> onOwnerSpawn{"Room.onOwnerSpawn"};
    Seam<void(::Round)> initializeRound{"Room.initializeRound"};  // RoundManager.InitializeRound
    // A copy in a ranked match: the opponent HUD's bar follows the copy's health.
    Seam<void(BasePlayerInstance*)> connectOpponentHUD{"Room.connectOpponentHUD"};
    // The arena's share of the owner's fighter's last set-up step, before PlayerConfiguration's
    // own InitializeClient: the camera attaching to the fighter.
    Seam<void(BasePlayerInstance*)> initializeClient{"Room.initializeClient"};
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
