/*
 * Runs the client's side of the game server connection: it turns requests into remote calls, keeps
 * the callbacks that wait for answers and moves the player between menu and arena. Awake registers
 * the handlers for the server's calls. OnConnectedToRoom stores an entered room and loads the
 * arena, or runs the ranked callback instead; once the arena scene is loaded it is configured from
 * the stored room, and joining the group sets IsPlaying. Cancel, inventory, item and score
 * requests wait in queues that are answered oldest first and dropped on disconnect.
 */
#include "match/NetworkClient.h"

#include "ui/FlexibleWindow.h"

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "match/BaseServerConnect.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "platform/content/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Waits.h"
#include "platform/input/Input.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetCodec.h"
#include "protocol/RemoteCalls.h"
#include "records/UserTechnique.h"

using platform::GameNetwork;
using platform::Input;
using platform::KeyCode;
using platform::Log;
using platform::NetArgs;
using platform::Vector2;

// ---- lifecycle ----------------------------------------------------------------------------------

void NetworkClient::Awake() {
    platform::NetworkView* view = GetNetworkView();
    if (!view) view = gameObject->AddComponent<platform::NetworkView>();
    view->SetStaticViewId(platform::net::kConnectionViewId);
    RegisterCalls(*view);

    GameNetwork& network = GameNetwork::Instance();
    // The listeners capture `this`, so the tokens are kept for OnDestroy; a listener left behind
    // would call into a destroyed client.
    connectedToken_ = network.Connected().Add([this] { OnLibraryConnected(); });
    failedToken_ = network.ConnectFailed().Add([this](int code) { OnLibraryConnectFailed(code); });
    disconnectedToken_ =
        network.Disconnected().Add([this](int reason) { OnLibraryDisconnected(reason); });
    sceneToken_ = platform::SceneManager::SceneLoaded().Add(
        [this](const platform::Scene& s) { OnSceneLoaded(s); });
}

void NetworkClient::OnDestroy() {
    // Asks for the network that currently exists, since at shutdown it can be gone before this
    // object; then there is nothing to remove from.
    if (GameNetwork* network = GameNetwork::Current()) {
        network->Connected().Remove(connectedToken_);
        network->ConnectFailed().Remove(failedToken_);
        network->Disconnected().Remove(disconnectedToken_);
    }
    if (platform::Engine::Current()) platform::SceneManager::SceneLoaded().Remove(sceneToken_);
}

void NetworkClient::Update() {
    // Test shortcuts of the connection: F6 alone would end a player's match.
    if (!StaticComponents::DeveloperKeys()) return;
    if (Input::GetKeyDown(KeyCode::F1)) Connect(fakeHost, nullptr, nullptr);
    if (Input::GetKeyDown(KeyCode::F2)) CreateRoom(fakeRoom);
    if (Input::GetKeyDown(KeyCode::F4)) PlayDirect();
    if (Input::GetKeyDown(KeyCode::F5)) ConnectOnLobby();
    if (Input::GetKeyDown(KeyCode::F6)) DisconnectFromServer();
    if (Input::GetKeyDown(KeyCode::F7)) SyncScore([] { Log::Info("done"); });
    if (Input::GetKeyDown(KeyCode::F12)) Send(rpc::GetServerInfos, {0});
    if (Input::GetKeyDown(KeyCode::Alpha9)) ConnectOnAnotherDimension("desert_lobby", 0);
    if (Input::GetKeyDown(KeyCode::Alpha0)) ConnectOnAnotherDimension("hunt_1", 1);
    if (Input::GetKeyDown(KeyCode::F9)) Send(rpc::CreateMatchKey, {true});
    if (Input::GetKeyDown(KeyCode::F10)) Send(rpc::ConnectOnKey, {0});
    if (Input::GetKeyDown(KeyCode::F11)) Send(rpc::StartMatch, {0});
}

// Returns false when there is no view or the view does not take the call. The queueing requests
// rely on this: a callback stored for a call that never left would later take another request's
// answer.
bool NetworkClient::Send(const char* method, NetArgs args) {
    platform::NetworkView* view = GetNetworkView();
    return view && view->RPC(method, std::move(args));
}

// ---- connecting ---------------------------------------------------------------------------------

NetArgs NetworkClient::LoginValues(const std::string& nickname) const {
    const StaticComponents* hub = StaticComponents::instance.Get();
    const UserProfile* profile = hub ? hub->UserProfile() : nullptr;
    int score = profile ? profile->userData.data.userData.score : 0;
    std::string authorization = profile ? profile->authorizationKey : std::string();
    std::string guild =
        profile && profile->guildData ? profile->guildData->guild.name : std::string();
    // The values are positional, so their order and types have to stay as the server reads them.
    // Without a profile the login still goes out, with score 0 and empty authorization and guild.
    return {"1", nickname, score, "", 0, std::move(authorization), std::move(guild)};
}

void NetworkClient::Connect(const Host& data, Callback onSucess, Callback onFail) {
    const StaticComponents* hub = StaticComponents::instance.Get();
    std::string nickname =
        hub && hub->UserProfile() ? hub->UserProfile()->userNickname : std::string();
    ConnectTo(data.ipToConnect, data.port, nickname, std::move(onSucess), std::move(onFail));
}

// Takes the nickname from the stored user data, while the Host overload reads the profile's own
// userNickname; these are separate fields.
void NetworkClient::Connect(const std::string& ip, int port, Callback onSucess, Callback onFail) {
    const StaticComponents* hub = StaticComponents::instance.Get();
    std::string nickname = hub && hub->UserProfile()
                               ? hub->UserProfile()->userData.data.userData.userNickname
                               : std::string();
    ConnectTo(ip, port, nickname, std::move(onSucess), std::move(onFail));
}

void NetworkClient::ConnectTo(const std::string& ip, int port, const std::string& nickname,
                              Callback onSucess, Callback onFail) {
    // Both callbacks are stored before the connection starts, so an immediate failure finds them.
    // They replace those of an earlier attempt, which are then not told of its outcome.
    onConnectSucess = std::move(onSucess);
    onConnectFail = std::move(onFail);
    GameNetwork::Instance().Connect(ip, port, "", LoginValues(nickname));
}

void NetworkClient::DisconnectFromServer() {
    GameNetwork::Instance().Disconnect();
}

// Reports the connection itself. The caller's onConnectSucess does not run here but later, when
// the server sends ConectadoComSucesso.
void NetworkClient::OnLibraryConnected() {
    if (BaseServerConnect* serverConnect = BaseServerConnect::Instance())
        serverConnect->OnConnectToServer(true);
    isConnected = true;
}

void NetworkClient::OnLibraryConnectFailed(int code) {
    Log::Warning("could not connect to the game server (code ", code, ")");
    // Every failure ends the caller's wait, not only -1, 14 and 71: its notice has no other way
    // out.
    if (onConnectFail) {
        // Run through a copy, because the callback may call Connect again, which replaces
        // onConnectFail while it is executing. The member stays set after the call.
        Callback callback = onConnectFail;
        callback();
    }
}

void NetworkClient::OnLibraryDisconnected(int reason) {
    Log::Info("disconnected from the game server (reason ", reason, ")");
    isConnected = false;
    ClearPendingRequests();
    // A join or a creation waiting for its answer gets none now.
    if (onConnectRoomFail) {
        // Moved out and cleared before the call, so a new join started by the callback can store
        // its own without having it wiped afterwards.
        TextCallback callback = std::move(onConnectRoomFail);
        onConnectRoomFail = nullptr;
        callback("#01");
    }
    // Outside the arena the server choice is told at once. In the arena the player first sees the
    // dialog, and the match is left through the callback given to it.
    if (platform::SceneManager::GetActiveScene().name != kArenaScene) {
        if (BaseServerConnect* serverConnect = BaseServerConnect::Instance())
            serverConnect->OnConnectToServer(false);
        return;
    }
    ShowDisconnectBox(reason);
}

void NetworkClient::ShowDisconnectBox(int reason) {
    Log::Warning("A conexão com o servidor foi encerrada: ID: ", reason);
    platform::Handle<NetworkClient> self(this);
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) {
        LeaveMatch();  // without a dialog there is no box to close; leave at once
        return;
    }
    dialog->OnDisconnect(reason, [self] {
        if (NetworkClient* client = self.Get()) client->LeaveMatch();
    });
}

// Reached from the disconnect dialog and from the server's AbandonarPartidaCallback. Clearing
// roomEntered_ keeps a later arena load from setting up the room that was left.
void NetworkClient::LeaveMatch() {
    IsPlaying = false;
    roomEntered_ = false;
    // The scheduler is shared, so this also stops waits started elsewhere, such as the message
    // screen's between two messages.
    platform::Timing::CancelAll();
    if (GameplayManager* manager = GameplayManager::Instance()) manager->RequestLoadMainScene();
}

// Drops the callbacks without running them. Answers are matched by order alone, so a leftover
// would take the first answer of the next connection.
void NetworkClient::ClearPendingRequests() {
    onCancelFindMatch.clear();
    OnSyncInventorySucess.clear();
    onCheckForGameplayItems.clear();
    onSyncScore.clear();
}

void NetworkClient::RefuseRoom(const std::string& reason) {
    Log::Error("refused the room: ", reason);
    AbandonarPartida();
    IsPlaying = false;
    roomEntered_ = false;
    // Remembers the notice across a scene change: from the arena it is shown once the menu has
    // loaded, and elsewhere by the call at the end.
    roomRefused_ = true;
    if (platform::SceneManager::GetActiveScene().name == kArenaScene) {
        const StaticComponents* hub = StaticComponents::instance.Get();
        if (hub && hub->Orvane())
            platform::SceneManager::LoadScene(hub->Orvane()->SceneSettings().MainScene());
        return;
    }
    ShowRoomRefusal();
}

void NetworkClient::ShowRoomRefusal() {
    if (!roomRefused_) return;
    // Cleared before the dialog is looked up, so a refusal gives one notice at most and is not
    // repeated on later returns to the menu.
    roomRefused_ = false;
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->OnNotice("Room", "This room cannot be played here.", nullptr, nullptr);
}

void NetworkClient::OnSceneLoaded(const platform::Scene& scene) {
    if (scene.buildIndex == kMenuSceneIndex) {
        // Back in the menu, however the arena was left (a ranked match ends through its result
        // windows, not the abandon), the player plays no more.
        IsPlaying = false;
        roomEntered_ = false;
        if (IsConnected()) Send(rpc::OnConnectToLobby, {0});
        ShowRoomRefusal();
    } else if (scene.buildIndex == kArenaSceneIndex) {
        // The configuration is looked up after the load because it belongs to the arena scene. The
        // room and spawn it gets were stored by OnConnectedToRoom before the load began.
        auto* configuration = platform::GameObject::FindObjectOfType<GameplayConfiguration>();
        if (!configuration)
            Log::Error("the arena scene has no arena configuration");
        else if (!roomEntered_)
            Log::Warning("the arena scene loaded without a room entered; nothing to set up");
        else
            configuration->Configure(roomData, initialSpawnPosition);
    }
}

// ---- requests -----------------------------------------------------------------------------------

void NetworkClient::GetRoomData(const std::string& searchType, TextCallback onRequest,
                                std::optional<std::vector<int>> mapData) {
    // The comparison is exact: "open" in lower case matches none of the three and ends in the null
    // case.
    const char* call = searchType == "Open"      ? rpc::OpenServerList
                       : searchType == "Private" ? rpc::PrivateServerList
                       : searchType == "Aposta"  ? rpc::BetServerList
                                                 : nullptr;
    if (!call) {
        // No call goes out, so no answer would ever come: answer with an empty list at once.
        Log::Error("room list: unknown search type '", searchType, "'");
        if (onRequest) onRequest("");
        return;
    }
    // One list request is remembered at a time; a newer one takes over the callback, and a list
    // that arrives later goes to it.
    onRequestData = std::move(onRequest);
    // No filter sends an empty text, while maps 3 and 7 send "[3,7]". A filter that is present but
    // empty sends "[]", which is not the same as no filter.
    std::string payload = mapData ? platform::Json(*mapData).dump() : std::string();
    if (!IsConnected()) {
        if (onRequestData) {
            TextCallback callback = onRequestData;
            callback("");
        }
        return;
    }
    Send(call, {payload});
}

void NetworkClient::CreateRoom(const CreateRoomData& data, TextCallback onFail) {
    if (!IsConnected()) {
        if (onFail) onFail("#01");
        return;
    }
    // Stored before the call goes out, so the server's Error finds it. Without onFail an earlier
    // callback stays in place, whereas ConnectRoom replaces it even with an empty one.
    if (onFail) onConnectRoomFail = std::move(onFail);
    // Another positional list: a new option has to be placed where the server expects it, and the
    // game mode travels as a plain int.
    Send(rpc::CreateRoom, {data.name, data.password, data.map.id, data.playerCount, data.teamMode,
                           data.ignoreAttribute, data.reverseTransformation, data.useGadgets,
                           static_cast<int>(data.gameMode), data.mapVariation});
}

void NetworkClient::ConnectRoom(int roomID, const std::string& password, TextCallback onFail) {
    if (!IsConnected()) {
        if (onFail) onFail("#01");
        return;
    }
    onConnectRoomFail = std::move(onFail);
    Send(rpc::ConnectRoom, {roomID, password});
}

void NetworkClient::PlayDirect() {
    Send(rpc::ConnectFirstRoom, {0});
}

void NetworkClient::ConnectOnLobby() {
    Send(rpc::ConnectOnLobby, {0});
}

void NetworkClient::ConnectOnAnotherDimension(const std::string& hash, int spawnIndex) {
    Send(rpc::ConnectOnAnotherDimension, {hash, spawnIndex});
}

void NetworkClient::RequestRankedMatch(Callback onFind) {
    // Kept until a ranked room arrives in OnConnectedToRoom, which runs it once, or drops it if
    // the room is refused.
    onFindRankedMatch = std::move(onFind);
    const StaticComponents* hub = StaticComponents::instance.Get();
    // The slot is -1 when no user data is loaded; the request is sent all the same.
    int slot = hub && hub->UserData() ? hub->UserData()->currentSlot : -1;
    Send(rpc::RequestRankedMatch, {slot});
}

void NetworkClient::CancelRankedMatch(Callback onCancel) {
    // onFindRankedMatch is left set, so a match found before the server handles the cancel still
    // reaches its callback.
    if (Send(rpc::OnCancelRankedMatch, {true})) onCancelFindMatch.push_back(std::move(onCancel));
}

void NetworkClient::JoinPlayerGroup() {
    Send(rpc::JoinPlayerToGroup, {0});
}

// Only tells the server; the scene does not change here. The match is left when the server answers
// with AbandonarPartidaCallback, which runs LeaveMatch.
void NetworkClient::AbandonarPartida() {
    leftRoom_ = true;
    Send(rpc::AbandonarPartida, {0});
}

void NetworkClient::OnOnRequestFailConfirmation(bool arg) {
    Send(rpc::OnRequestFailResult, {arg});
}

void NetworkClient::RequestSyncInventory(Callback callback) {
    if (Send(rpc::SyncInventory, {1})) OnSyncInventorySucess.push_back(std::move(callback));
}

void NetworkClient::CheckForGameplayItems(Callback callback) {
    if (Send(rpc::CheckForGameplayItems, {true}))
        onCheckForGameplayItems.push_back(std::move(callback));
}

void NetworkClient::SyncScore(Callback onSucess, Callback onFail) {
    // Both callbacks share one entry, because a sync is answered by either OnSyncScore or
    // OnSyncScoreFail and each answer must use up exactly one request.
    if (Send(rpc::SyncScore, {true}))
        onSyncScore.push_back({std::move(onSucess), std::move(onFail)});
}

void NetworkClient::OnPlayerJoinClan(const std::string& clanName) {
    if (IsConnected()) Send(rpc::OnPlayerJoinClan, {clanName});
}

void NetworkClient::OnPlayerLeaveClan() {
    if (IsConnected()) Send(rpc::OnPlayerLeaveClan, {""});
}

// ---- calls from the server ----------------------------------------------------------------------

void NetworkClient::RunOldest(std::deque<Callback>& pending) {
    // Answers carry no request id, so the oldest waiting callback is taken to be the one meant. An
    // answer nobody waits for is ignored.
    if (pending.empty()) return;
    Callback callback = std::move(pending.front());
    pending.pop_front();
    // Popped before it runs, so the callback may queue a new request. An empty callback still uses
    // up its place, which keeps later answers in step.
    if (callback) callback();
}

// With syncs A and B waiting, a failure followed by a success runs A's failure callback and then
// B's success callback.
void NetworkClient::AnswerScoreSync(bool counted) {
    if (onSyncScore.empty()) return;
    ScoreSync pending = std::move(onSyncScore.front());
    onSyncScore.pop_front();
    if (Callback& answer = counted ? pending.onSyncScore : pending.onSyncScoreFail) answer();
}

void NetworkClient::OnConnectedToRoom(const std::string& data, bool isRankedMatch, bool onLobby,
                                      Vector2 spawn) {
    // Waits begun in the previous room or menu must not fire into the new room.
    platform::Timing::CancelAll();
    IsRankedMatch = isRankedMatch;
    OnLobby = onLobby;
    // A room entered from another (the walkable lobby's door) plays once its own group is joined.
    IsPlaying = false;
    initialSpawnPosition = spawn;
    // The join succeeded; a later "Error" is not its answer.
    onConnectRoomFail = nullptr;
    leftRoom_ = false;
    // The record must name its map: the defaults would pick a map the room never had.
    auto parsed = platform::ParseJson(data, "the entered room");
    // Stays empty when the record is accepted. A record {"M":3} is refused for its missing "MV",
    // while {"M":3,"MV":0} goes on to be read as RoomProps.
    std::string problem;
    if (!parsed) {
        problem = parsed.ErrorMessage();
    } else if (!parsed.Value().is_object() || !parsed.Value().contains("M") ||
               !parsed.Value().contains("MV")) {
        problem = "the entered room: the record lacks its map id (\"M\") or variant (\"MV\")";
    } else if (auto room = platform::FromJson<RoomProps>(parsed.Value(), "the entered room");
               !room) {
        problem = room.ErrorMessage();
    } else {
        roomData = std::move(room.Value());
        // Only whether the room asks for a password is kept, not the text an older server sends.
        roomData.hasPassword = roomData.HasPassword();
        // Comes after the HasPassword call above, so the text is still there when that is asked.
        roomData.roomPassword.clear();
        roomEntered_ = true;
    }
    if (!problem.empty()) {
        // A refused room does not count as a match found, so the ranked callback is dropped
        // without running.
        onFindRankedMatch = nullptr;
        RefuseRoom(problem);
        return;
    }
    // A normal room loads the arena right here. For a ranked one no scene is loaded in this
    // method; the waiting callback is told instead.
    if (!isRankedMatch) {
        platform::SceneManager::LoadScene(kArenaScene);
        return;
    }
    if (onFindRankedMatch) {
        Callback callback = std::move(onFindRankedMatch);
        onFindRankedMatch = nullptr;
        callback();
    }
}

// The type list of a handler is the argument list of its call, so a change on the server's side
// has to be repeated here in the same order.
void NetworkClient::RegisterCalls(platform::NetworkView& view) {
    view.On<int32_t>(rpc::ConectadoComSucesso, [this](int32_t /*coinRate*/) {
        isConnected = true;
        // Ends the wait begun by Connect. It runs through a copy, since the callback may connect
        // again and replace the member.
        if (onConnectSucess) {
            Callback callback = onConnectSucess;
            callback();
        }
    });
    view.On<std::string>(rpc::Error, [this](const std::string& error) {
        // With no join or creation waiting, the error is dropped; entering a room clears the
        // callback for this reason.
        if (!onConnectRoomFail) return;
        TextCallback callback = std::move(onConnectRoomFail);
        onConnectRoomFail = nullptr;
        callback(error);
    });
    view.On<std::string>(rpc::ServerList, [this](const std::string& data) {
        if (!onRequestData) return;
        TextCallback callback = onRequestData;
        callback(data);
    });
    view.On<std::string, bool, bool, Vector2>(
        rpc::Vesk_ConnectedToRoom,
        [this](const std::string& data, bool ranked, bool lobby, Vector2 spawn) {
            OnConnectedToRoom(data, ranked, lobby, spawn);
        });
    view.On<int32_t, int32_t, std::string>(
        rpc::Vesk_PlayerJoinedGroup,
        [this](int32_t /*placarA*/, int32_t /*placarB*/, const std::string& itemData) {
            // From here the player counts as playing. Entering the room had set this to false, so
            // the time spent loading the arena is not included.
            IsPlaying = true;
            if (GameplayManager* manager = GameplayManager::Instance())
                manager->ConfigureItemInventory(itemData);
            if (auto* configuration =
                    platform::GameObject::FindObjectOfType<GameplayConfiguration>())
                configuration->OnPlayerJoinedGroup();
        });
    view.On<int32_t>(rpc::AbandonarPartidaCallback, [this](int32_t) { LeaveMatch(); });
    // The server can ask the client to leave. The client replies with the same call, and
    // LeaveMatch follows when the server confirms it.
    view.On<>(rpc::AbandonarPartida, [this] { AbandonarPartida(); });
    view.On<std::string, std::string>(
        rpc::OnRoomResult, [this](const std::string& data, const std::string& itemData) {
            // The inventory is updated before the result is announced, so listeners of
            // onRoomResult that read it find the items of this match.
            const StaticComponents* hub = StaticComponents::instance.Get();
            if (hub && hub->UserInventory())
                hub->UserInventory()->UpdateInventoryElements(itemData);
            onRoomResult(data, IsRankedMatch);
        });
    view.On<int32_t>(rpc::OnRequestFail, [](int32_t errorId) {
        Log::Warning("the server could not store the match score (error ", errorId, ")");
        if (GameplayManager* manager = GameplayManager::Instance()) manager->OnRequestFail(errorId);
    });
    view.On<bool>(rpc::OnCancelRankedMatch, [this](bool) { RunOldest(onCancelFindMatch); });
    view.On<int32_t>(rpc::OnSyncInventory, [this](int32_t) { RunOldest(OnSyncInventorySucess); });
    view.On<bool>(rpc::OnCheckForGameplayItems,
                  [this](bool) { RunOldest(onCheckForGameplayItems); });
    view.On<bool>(rpc::OnSyncScore, [this](bool) { AnswerScoreSync(true); });
    view.On<bool>(rpc::OnSyncScoreFail, [this](bool) {
        Log::Warning("the server could not synchronise the score");
        AnswerScoreSync(false);
    });
    view.On<int32_t>(rpc::CoinEventFeedback, [](int32_t) { Log::Info("valor modificado"); });
    view.On<int32_t, int32_t>(rpc::GetServerInfos, [](int32_t playerCount, int32_t roomCount) {
        Log::Info("Room Count: ", roomCount);
        Log::Info("Player Count: ", playerCount);
    });
    view.On<int32_t>(rpc::ObjectCount,
                     [](int32_t objectCount) { Log::Info("Object Count: ", objectCount); });
    view.On<std::string>(rpc::DebugList, [](const std::string& list) { Log::Info(list); });
    // This call and ReceiveMessage below are accepted with empty handlers, so they have no effect
    // on the client.
    view.On<>(rpc::FailedVersion, [] {});
    view.On<std::string, std::string, std::string, int32_t>(
        rpc::ReceiveMessage,
        [](const std::string&, const std::string&, const std::string&, int32_t) {});
}
