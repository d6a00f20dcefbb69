/*
 * Carries a match's events between the local game and the server. Outgoing methods pack their
 * values in a fixed order and pass through Send to the object's network view. Incoming calls are
 * bound once in Awake by RegisterCalls; their handlers update the room's flags and round, then
 * pass the result on to the reaction seams, the chat and log lines, or the callbacks stored by
 * ReadyToRankedMode. The list of registered fighters links network ids to game objects, and OnKO
 * uses it to find where to point the camera. Text received from the server for chat and log lines
 * is escaped before it is joined with colour markup.
 */
#include "match/Room.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/GameDatabase.h"
#include "core/GameMasterHandler.h"
#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/PlayerManager.h"
#include "match/GameplayComponents.h"
#include "match/GameplayManager.h"
#include "match/NetworkClient.h"
#include "platform/content/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RichText.h"
#include "protocol/RemoteCalls.h"
#include "records/CoinProperty.h"
#include "records/LocalTechniqueData.h"
#include "records/UserTechnique.h"
#include "world/MapController.h"

using platform::NetArgs;
using platform::RichText;
using platform::Vector2;
using platform::Vector3;

platform::EngineHandle<Room> Room::instance;

namespace {

// False when the hub or its network client does not exist, so callers then take the path for a
// room outside the lobby.
bool OnLobby() {
    const StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->OnLobby;
}

// Toward zero, as the server's cells are meant; a value outside the integer range is no cell.
int TruncateCell(float v) {
    // NaN, infinities and magnitudes above two billion give 0. The limit lies below the largest
    // int, 2147483647, because casting a float outside the int range is undefined behaviour.
    if (!std::isfinite(v) || std::fabs(v) > 2.0e9f) return 0;
    // Rounds toward zero on both sides: 2.9 gives 2 and -1.7 gives -1, where a floor would give
    // -2.
    return static_cast<int>(std::trunc(v));
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void Room::Awake() {
    // The server creates the room and the fighters already in it together: the fighters'
    // creation looks for the room at once, before its start.
    if (!instance) instance = this;
    // The handlers need a view to be bound to, so one is added when the object does not carry it
    // yet.
    platform::NetworkView* view = GetNetworkView();
    if (!view) view = gameObject->AddComponent<platform::NetworkView>();
    RegisterCalls(*view);
}

void Room::Start() {
    // Takes the slot only if it is empty by now; a room that already holds it is not replaced.
    if (!instance) instance = this;
}

void Room::OnNetworkInstantiate(const platform::NetMessageInfo& /*info*/) {
    Initialize();
}

void Room::Initialize() {
    // Makes repeated calls harmless: the preference is read on the first one only, so a later
    // change of it is not picked up here.
    if (initialized) return;
    initialized = true;
    showNetworkDamage = platform::PlayerPrefs::GetBool("showDamage", true);
}

void OnInstantiateRoom::OnNetworkInstantiate(const platform::NetMessageInfo& info) {
    const platform::NetworkView* view = GetNetworkView();
    // The conditional may yield a temporary; binding it to a const reference keeps it alive until
    // the end of the method. Without a view the empty list leads into the warning below.
    const NetArgs& data = view ? view->InstantiationData() : NetArgs{};
    // The type is checked before Int() reads the value. On a missing or differently typed value
    // roomId keeps what it had.
    if (data.empty() || !data[0].Is<int32_t>()) {
        platform::Log::Warning("room ", info.viewId, " created without its room id");
        return;
    }
    roomId = data[0].Int();
}

// ---- fighters of the room -----------------------------------------------------------------------

void Room::RegisterPlayer(platform::GameObject* object, int networkId) {
    // The instance id is stored beside the object so that a record can later be matched to the
    // exact object it was made for; a null object is recorded with 0. Nothing checks for
    // duplicates, so registering twice gives two records.
    networkPlayerData.push_back({object, networkId, object ? object->GetInstanceID() : 0});
}

// Both the network id and the object must match. If a fighter was created again under the same
// network id, removing the old object therefore leaves the new one's record in place. A null
// object removes nothing; such a record goes only through the overload that takes the id alone.
void Room::DeRegisterPlayer(const platform::GameObject* object, int networkId) {
    if (!object) return;
    std::erase_if(networkPlayerData, [&](const PlayerNetworkInstance& p) {
        return p.networkId == networkId && p.objectId == object->GetInstanceID();
    });
}

// Removes the first record with this id whatever its object is; a second record with the same id
// stays.
void Room::DeRegisterPlayer(int networkId) {
    auto it =
        std::find_if(networkPlayerData.begin(), networkPlayerData.end(),
                     [&](const PlayerNetworkInstance& p) { return p.networkId == networkId; });
    if (it != networkPlayerData.end()) networkPlayerData.erase(it);
}

// Gives the first match in order of registration, or null. The pointer leads into the list itself,
// so it must not be kept across a register or deregister call, which may move or erase the record.
const PlayerNetworkInstance* Room::GetPlayer(int networkId) const {
    for (const auto& p : networkPlayerData)
        if (p.networkId == networkId) return &p;
    return nullptr;
}

// ---- calls to the server ------------------------------------------------------------------------

void Room::Send(const char* method, NetArgs args) {
    // Without a view the call is dropped silently; no sender in this class learns whether it went
    // out.
    if (platform::NetworkView* view = GetNetworkView()) view->RPC(method, std::move(args));
}

void Room::OnTileDamage(TileCell cell) {
    // The cell travels as a single JSON text with the keys x, y and z, not as three separate
    // values.
    platform::Json json{{"x", cell.x}, {"y", cell.y}, {"z", cell.z}};
    Send(rpc::OnTileCollider, {json.dump()});
}

void Room::NetworkMeleeDamage(int opponentId, bool onDefense, Vector2 pos) {
    Send(rpc::NetworkMeleeDamage, {opponentId, onDefense, pos});
}

void Room::NetworkMobDamage(int networkId, bool onDefense, Vector2 pos) {
    Send(rpc::OnMobDamage, {networkId, onDefense, pos});
}

void Room::NetworkTechniqueDamage(int opponentId, bool onDefense, Vector2 pos,
                                  TechniqueDamageType type) {
    // The enumerator's number goes over the wire, so renumbering TechniqueDamageType changes what
    // the server receives.
    Send(rpc::NetworkTechniqueDamage, {opponentId, onDefense, pos, static_cast<int>(type)});
}

void Room::RequestExplosionAtPosition(Vector2 pos) {
    Send(rpc::RequestExplosionAtPosition, {pos});
}

void Room::NPCHealing(int npcId) {
    Send(rpc::NPCHealing, {npcId});
}

// The callbacks are stored before the ready call goes out, so they are in place when the server's
// answers arrive. A further call replaces all five, including with empty ones, which the handlers
// then skip.
void Room::ReadyToRankedMode(Callback onInitialize,
                             std::function<void(const std::string&, bool)> onWinRound,
                             std::function<void(const std::string&)> onWinMatch,
                             Callback onOpponentLeft, Callback onCancel) {
    onInitializeRankedMatch = std::move(onInitialize);
    onUserWinRound = std::move(onWinRound);
    onUserWinMatch = std::move(onWinMatch);
    onOpponentLeftMatch = std::move(onOpponentLeft);
    onCancelMatch = std::move(onCancel);
    Send(rpc::ReadyToRankedMode, {true});
}

void Room::ReadyToNextRound() {
    // The same call as at the start of the match, but the stored callbacks stay as they are.
    Send(rpc::ReadyToRankedMode, {true});
}

void Room::OnIntroComplete() {
    if (ignoreIntro) return;
    Send(rpc::OnIntroComplete, {true});
}

void Room::OnExitRoundMessage() {
    Send(rpc::OnExitRoundMessage, {true});
}

void Room::OnUserDestroyed() {
    Send(rpc::OnUserDestroyed, {true});
}

void Room::RequestScoreOnServer(bool doubleReward) {
    platform::Log::Info("RequestScoreOnServer");
    Send(rpc::RequestScoreOnServer, {doubleReward});
}

void Room::CheckForWinner() {
    Send(rpc::CheckForWinner, {true});
}

// Builds the 21 values of the respawn call. They are positional: the server's side sees no names,
// so adding, dropping or swapping one shifts the meaning of those after it. Techniques and
// transformations are flattened to JSON text first, since each takes up a single value.
NetArgs Room::RespawnValues(const RespawnData& d) {
    std::string techniques = platform::ToJson(d.techniques).dump();
    std::string transformations = platform::Json(d.transformations).dump();
    // The fixed 1, 1, 1, 0, 0 (values 6, 12 to 15) are the server's to read.
    return {d.characterName,
            d.upgradeJson,
            d.attributePointsJson,
            d.slotId,
            d.outfitJson,
            1,
            std::move(techniques),
            std::move(transformations),
            d.idleAnimation,
            d.energyAnimation,
            d.runAnimation,
            1,
            1,
            0,
            0,
            d.raceId,
            d.alignmentId,
            d.vocationId,
            d.currentTransformationId,
            d.guildName,
            d.guildColor};
}

void Room::Respaw(const RespawnData& data) {
    Send(rpc::RespawPlayer, RespawnValues(data));
}

void Room::Death(int killerID) {
    Send(rpc::Death, {killerID});
}

void Room::ChatMessage(const std::string& message) {
    Send(rpc::UpdateChat, {message});
}

void Room::DestroyGadget(int instanceId, int id) {
    // Sends only the request; the gadget on this side is not touched here.
    Send(rpc::OnGetGadget, {instanceId, id});
}

// ---- lines shown --------------------------------------------------------------------------------

std::string Room::DamageText(float damage, float* rounded) {
    // Half to even on the single-precision value widened to double.
    double shown = std::nearbyint(static_cast<double>(damage) * 100.0 * 100.0) / 100.0;
    // NaN and infinity, which could come from a broken damage value, are shown as 0.
    if (!std::isfinite(shown)) shown = 0;
    if (shown == 0) shown = 0;  // no "-0"
    // The caller's number is taken after rounding, so it agrees with the text to float precision.
    // Both are a hundred times the input: 0.125 becomes 1250 after the two multiplications, then
    // 12.5, and the text reads "12.5".
    if (rounded) *rounded = static_cast<float>(shown);
    char text[32];
    // Writes the shortest digits that read back as the same double, without depending on the
    // locale; 50 comes out as "50", not "50.00". The shortest form of a double fits in 32
    // characters.
    auto [end, ec] = std::to_chars(text, text + sizeof text, shown);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// Turns the codes "#0" to "#3" into fixed lines about the player; the code must be the whole
// message. For a player Ana in the lobby, "#0" gives "Ana<color=yellow> Join on Lobby </color>".
// Other messages are shown escaped and without the nickname. The lobby flag matters only for "#0"
// and "#1".
std::string Room::LogLine(const std::string& nickname, const std::string& message, bool onLobby) {
    std::string name = RichText::Escape(nickname);
    const char* place = onLobby ? "Lobby" : "Room";
    if (message == "#0") return name + "<color=yellow> Join on " + place + " </color>";
    if (message == "#1") return name + "<color=yellow> Leave from " + place + " </color>";
    if (message == "#2") return name + "<color=yellow> Connect on a Room </color>";
    if (message == "#3") return name + "<color=yellow> Connect on another dimension </color>";
    return RichText::Escape(message);
}

std::string Room::ChatLine(const std::string& senderName, const std::string& message,
                           int privilege) {
    // Name and text are escaped before the markup is added; otherwise tags typed by a player would
    // be taken as formatting of the line.
    std::string name = RichText::Escape(senderName);
    std::string text = RichText::Escape(message);
    if (privilege == 0) return "<color=yellow>" + name + "</color>" + ": " + text;
    std::string prefix;
    GameMasterHandler* handler = GameMasterHandler::Instance();
    // A privilege without a record, or a missing handler, leaves the tag out, but the text still
    // gets the privileged colour.
    if (const PrivilegiesData* record = handler ? handler->Get(privilege) : nullptr)
        prefix = "<color=" + record->colorHash + ">[" + record->tag + "]</color>";
    return prefix + "<color=yellow>" + name + "</color>" + ": <color=#99E5FF>" + text + "</color>";
}

// ---- calls from the server ----------------------------------------------------------------------

void Room::ShowDamage(float damage, Vector2 pos, bool critical) {
    // With the display switched off damageReference is not updated either, since DamageText fills
    // it below.
    if (!showNetworkDamage) return;
    std::string text = DamageText(damage, &damageReference);
    reactions.requestTextFX(text, pos, critical);
}

void Room::OnGetLoot(const std::string& query) {
    // Set before the text is looked at, so an empty or unreadable loot list still counts as
    // caught.
    PlayerCatchLoot = true;
    if (query.empty()) {
        platform::Log::Info("loot is null");
        return;
    }
    auto loot = platform::FromJsonText<std::vector<MobLoot>>(query, "the loot of \"OnGetLoot\"");
    if (!loot) {
        platform::Log::Warning(loot.ErrorMessage());
        return;
    }
    reactions.overrideMessageFont();
    const StaticComponents* hub = StaticComponents::instance.Get();
    const GameDatabase* database = hub ? hub->GameDatabase.get() : nullptr;
    std::string line;
    for (const MobLoot& entry : loot.Value()) {
        // The entry's number is taken as a CoinType. An entry without a coin record is left out of
        // the line, and without a database that is every entry.
        const CoinProperty* coin =
            database ? database->GetCoin(static_cast<CoinType>(entry.type)) : nullptr;
        if (!coin) continue;
        line += std::to_string(entry.amount) + "x " + coin->TextHash() + " ";
    }
    reactions.requestMessageWindow(line);
}

void Room::EnableGameplayWindow(bool enable) {
    reactions.enableGameplayWindow(enable);
}

void Room::QueueRoundMessages(std::vector<std::string> messages) {
    // The messages can outlast the room, so their end callback holds a Handle and tells the server
    // only if the room still exists.
    platform::Handle<Room> self(this);
    reactions.queueRoundMessages(messages, [self] {
        if (Room* room = self.Get()) room->OnExitRoundMessage();
    });
}

// Shows the end of a round. The messages are keys chosen by two flags: a lost round that ran out
// of time queues "Timeout" and then "Youlose". The network id serves only the camera step after
// them.
void Room::OnKO(int networkId, bool winner, bool timeout) {
    EnableGameplayWindow(false);
    reactions.requestBottomBanner();
    QueueRoundMessages({timeout ? "Timeout" : "KO", winner ? "Youwin" : "Youlose"});
    // Only a knockout moves the camera; a timeout ends after the messages.
    if (timeout) return;
    const PlayerNetworkInstance* record = GetPlayer(networkId);
    // The fighter may never have been registered or may already be destroyed; in both cases the
    // camera stays where it is.
    platform::GameObject* fighter = record ? record->playerInstance.Get() : nullptr;
    if (!fighter) return;
    reactions.focusCamera(fighter->transform.Position());
    reactions.deathZoom();
}

void Room::AddLogLine(const std::string& line) {
    reactions.updateLog(line);
}

void Room::OnUpdateChat(const std::string& senderName, const std::string& message,
                        int networkPlayerId, int privilege) {
    std::string line = ChatLine(senderName, message, privilege);
    if (OnLobby()) {
        GameplayComponents* arena = GameplayComponents::instance.Get();
        PlayerManager* players = arena ? arena->PlayerManager.Get() : nullptr;
        // The bubble needs the sender's fighter to hang on; when the arena parts or the fighter
        // are missing, only the chat line appears. It shows the escaped message alone, without
        // name or tag.
        if (BasePlayerInstance* fighter = players ? players->GetPlayer(networkPlayerId) : nullptr)
            reactions.requestChatBubble(RichText::Escape(message), fighter->transform);
    }
    reactions.updateChat(line);
}

// Binds each server call to its handler. The template types give the number, order and kind of the
// values a handler takes, so they must change together with the call's definition. The handlers
// capture the bare room pointer and rely on the view not calling them after the room is gone.
void Room::RegisterCalls(platform::NetworkView& view) {
    using std::string;
    view.On<bool>(rpc::OnEnableAnimatedObjects,
                  [this](bool enable) { reactions.enableAnimatedObjects(enable); });
    view.On<float, Vector2, bool>(
        rpc::OnNetworkMeleeDamage,
        [this](float damage, Vector2 pos, bool critical) { ShowDamage(damage, pos, critical); });
    view.On<float, Vector2, bool>(
        rpc::OnNetworkTechniqueDamage,
        [this](float damage, Vector2 pos, bool critical) { ShowDamage(damage, pos, critical); });
    view.On<Vector2>(rpc::OnRequestExplosionAtPosition,
                     [this](Vector2 pos) { reactions.requestExplosion(pos); });
    view.On<string>(rpc::OnGetLoot, [this](const string& query) { OnGetLoot(query); });
    view.On<Vector3, float>(rpc::SyncTileDamage, [this](Vector3 pos, float life) {
        reactions.syncTileDamage(pos, life);
    });
    view.On<string>(rpc::BufferedTileDamage,
                    [this](const string& data) { reactions.syncTileAwake(data); });
    view.On<Vector3>(rpc::OnTileDestroy, [this](Vector3 pos) {
        // The position arrives as floats, while tiles are addressed by whole cells, so each axis
        // is truncated on its own.
        TileCell cell{TruncateCell(pos.x), TruncateCell(pos.y), TruncateCell(pos.z)};
        reactions.destroyTileByRPC(cell);
    });
    view.On<string>(rpc::BufferedTileDestroy,
                    [this](const string& data) { reactions.destroyTileAwake(data); });
    view.On<int32_t>(rpc::OnReadyToRankedMode, [this](int32_t round) {
        // The number is checked against the defined rounds before it is stored, so currentRound
        // never takes an undefined value here. The callback below runs in either case.
        if (!IsDefinedValue(static_cast<::Round>(round))) {
            platform::Log::Warning("\"OnReadyToRankedMode\" with round ", round,
                                   ", which is none; the round stays ",
                                   static_cast<int>(currentRound));
        } else {
            currentRound = static_cast<::Round>(round);
        }
        if (onInitializeRankedMatch) {
            // Calls a copy: the callback may call ReadyToRankedMode, which assigns the stored
            // function, and replacing a std::function while it runs would destroy the code being
            // executed. The other match callbacks are copied for the same reason.
            Callback callback = onInitializeRankedMatch;
            callback();
        }
    });
    view.On<bool, float>(rpc::OnInitializeRound, [this](bool useTimer, float seconds) {
        // Without the timer the call does nothing at all; the gameplay window is not enabled
        // either.
        if (!useTimer) return;
        reactions.startRoundTimer(seconds);
        EnableGameplayWindow(true);
    });
    view.On<int32_t, bool, bool>(rpc::OnKO, [this](int32_t networkId, bool winner, bool timeout) {
        OnKO(networkId, winner, timeout);
    });
    // A tie has neither banner nor camera move, unlike a knockout; the call's value is not used.
    view.On<bool>(rpc::OnTie, [this](bool) {
        EnableGameplayWindow(false);
        QueueRoundMessages({"Tie"});
    });
    view.On<string, bool>(rpc::OnUserWinRound, [this](const string& userName, bool tie) {
        EnableGameplayWindow(false);
        // The timer is reset before the callback, which can therefore start the next round's steps
        // on a cleared timer.
        reactions.resetRoundTimer();
        if (onUserWinRound) {
            auto callback = onUserWinRound;
            callback(userName, tie);
        }
    });
    view.On<string>(rpc::OnUserWinMatch, [this](const string& userName) {
        if (onUserWinMatch) {
            auto callback = onUserWinMatch;
            callback(userName);
        }
    });
    view.On<bool>(rpc::OnOpponentLeftRankedMatch, [this](bool) {
        // The flag is set before the callback, so the callback can read it, and it also records
        // the event when no callback is stored. The cancel handler below keeps the same order.
        OpponentLeftMatch = true;
        if (onOpponentLeftMatch) {
            Callback callback = onOpponentLeftMatch;
            callback();
        }
    });
    view.On<bool>(rpc::OnCancelMatch, [this](bool) {
        IsMatchCanceled = true;
        if (onCancelMatch) {
            Callback callback = onCancelMatch;
            callback();
        }
    });
    view.On<string>(rpc::SetRespawEnabled, [this](const string& itemData) {
        // The items are configured before the defeat reaction, so whatever it opens finds them in
        // place; without a manager the reaction still runs.
        if (GameplayManager* manager = GameplayManager::Instance())
            manager->ConfigureItemInventory(itemData);
        reactions.playerDefeated();
    });
    view.On<string, int32_t, string>(
        rpc::UpdateLog, [this](const string& nickname, int32_t /*color*/, const string& message) {
            // The lobby state is read when the line arrives, not when the handler is bound.
            AddLogLine(LogLine(nickname, message, OnLobby()));
        });
    view.On<string, int32_t>(rpc::Log_OnDefeatHimself, [this](const string& userName, int32_t) {
        AddLogLine(RichText::Escape(userName) + " <color=red>defeated</color> himself");
    });
    view.On<string, int32_t>(rpc::Log_OnDefeatByMob, [this](const string& userName, int32_t) {
        AddLogLine(RichText::Escape(userName) + " <color=red>defeated</color> by mob");
    });
    view.On<string, int32_t, int32_t, string, int32_t, string, string>(
        rpc::UpdateLogPVP, [this](const string& killer, int32_t, int32_t, const string& defeated,
                                  int32_t, const string& team, const string& /*killerTeam*/) {
            AddLogLine(RichText::Escape(killer) + "<color=#a52a2aff> Defeated </color>" +
                       RichText::Escape(defeated));
            // "NT" is the one value that gives no team point; every other text, even an empty one,
            // is passed on.
            if (team != "NT") reactions.setTeamPoint(team);
        });
    view.On<string, string, string, string, int32_t, int32_t, int32_t>(
        rpc::UpdateChat, [this](const string& senderName, const string& /*slotName*/,
                                const string& /*senderTag*/, const string& message,
                                int32_t /*color*/, int32_t networkPlayerId, int32_t privilege) {
            OnUpdateChat(senderName, message, networkPlayerId, privilege);
        });
    view.On<Vector2, int32_t, int32_t, int32_t>(
        rpc::CreateGadget, [this](Vector2 pos, int32_t instanceId, int32_t id, int32_t type) {
            // The log line needs the arena components, but the gadget is created with or without
            // them.
            if (GameplayComponents::instance) AddLogLine("Gadget<color=green> ON</color>");
            reactions.createGadget(pos, instanceId, id, type);
        });
    view.On<string>(rpc::DestroyPreviousGadgets, [this](const string& owner) {
        // An empty owner selects the plain "OFF" line; otherwise the line names the player,
        // escaped, who opened the gadget. The gadgets are disposed in both cases.
        AddLogLine(owner.empty()
                       ? std::string("Gadget<color=red> OFF</color>")
                       : "<color=yellow>" + RichText::Escape(owner) + "</color> open the Gadget");
        reactions.disposeGadgets();
    });
    // Only writes to the log and touches no state, so the handler captures nothing.
    view.On<int32_t, int32_t, string>(
        rpc::RoomInfo, [](int32_t playerCount, int32_t roomId, const string& playersInfo) {
            platform::Log::Info("Player Count: ", playerCount);
            platform::Log::Info("roomId: ", roomId);
            platform::Log::Info("playersInfo", playersInfo);
        });
}
