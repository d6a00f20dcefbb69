#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "match/CreateRoomData.h"
#include "match/RoomProps.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Seam.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkView.h"
#include "records/UserTechnique.h"

namespace platform {
struct Scene;
}

// The one game-server connection of the run, a part of the service hub. It logs in with the
// seven login values, keeps the connection flags that the game tests, stores the room that the
// server put the player into, loads and configures the arena, and carries the connection's
// remote calls (network view 1).
class NetworkClient : public platform::NetworkBehaviour {
public:
    using Callback = std::function<void()>;
    using TextCallback = std::function<void(const std::string&)>;

    static constexpr const char* kArenaScene = "Multiplayer";
    static constexpr int kMenuSceneIndex = 1;
    static constexpr int kArenaSceneIndex = 2;

    NetworkClient() : NetworkBehaviour(kUpdate) {}

    bool isConnected = false;
    // Run on every "ConectadoComSucesso"; never cleared.
    Callback onConnectSucess;
    // Run on every failure to connect.
    Callback onConnectFail;
    // The pending room-list request.
    TextCallback onRequestData;
    // The pending room join or creation; run with the server's error text (with "#01" when the
    // connection ends first).
    TextCallback onConnectRoomFail;
    // The four queues below hold the callers of requests that the server answers once each, in
    // order; each answer runs the oldest (docs/protocol.md, "Answers go to their own requests").
    std::deque<Callback> onCancelFindMatch;
    // The pending ranked-queue request; run once when a ranked room is entered.
    Callback onFindRankedMatch;
    bool IsPlaying = false;
    std::deque<Callback> OnSyncInventorySucess;
    std::deque<Callback> onCheckForGameplayItems;
    // The room that the server last put the player into.
    RoomProps roomData;
    platform::Vector2 initialSpawnPosition{};
    bool IsRankedMatch = false;
    bool OnLobby = false;
    // A room request and a host for the developer keys (configured data).
    CreateRoomData fakeRoom;
    Host fakeHost;
    // The match result opens the game-over window (GameOverManager.Configure) with the result
    // and the ranked flag.
    platform::Seam<void(const std::string& data, bool isRankedMatch)> onRoomResult{
        "NetworkClient.onRoomResult"};
    // A score synchronisation's caller: its success and its failure, answered by "OnSyncScore"
    // and "OnSyncScoreFail" in order; a queue as above.
    struct ScoreSync {
        Callback onSyncScore;
        Callback onSyncScoreFail;
    };
    std::deque<ScoreSync> onSyncScore;

    bool IsConnected() const { return isConnected; }
    // The player asked to leave the room it entered last ("AbandonarPartida"); the owned
    // fighters write no more states from then on.
    bool HasLeftRoom() const { return leftRoom_; }

    // Connecting: the outcome is "ConectadoComSucesso" (onSucess) or a failure (onFail).
    void Connect(const Host& data, Callback onSucess, Callback onFail);
    void Connect(const std::string& ip, int port, Callback onSucess, Callback onFail);
    void DisconnectFromServer();

    // Room lists by search type ("Open", "Private", "Aposta"); the answer is the JSON array of
    // rooms, or "" at once without a connection.
    void GetRoomData(const std::string& searchType, TextCallback onRequestData,
                     std::optional<std::vector<int>> mapData);
    // The server puts the player into the new room, or refuses it with "Error", whose text goes
    // to `onCreateRoomFail`; without a connection nothing goes out and it runs at once with "#01".
    void CreateRoom(const CreateRoomData& data, TextCallback onCreateRoomFail = nullptr);
    // Without a connection `onConnectRoomFail` runs at once with "#01".
    void ConnectRoom(int roomID, const std::string& password, TextCallback onConnectRoomFail);
    void PlayDirect();
    void ConnectOnLobby();
    void ConnectOnAnotherDimension(const std::string& hash, int spawnIndex);
    void RequestRankedMatch(Callback onFindRankedMatch);
    void CancelRankedMatch(Callback onCancelFindMatch);
    void JoinPlayerGroup();
    void AbandonarPartida();
    void OnOnRequestFailConfirmation(bool arg);
    void RequestSyncInventory(Callback callback);
    void CheckForGameplayItems(Callback callback);
    // "OnSyncScore" runs `onSyncScore`; "OnSyncScoreFail" runs `onSyncScoreFail` (the score was
    // not counted), never the success.
    void SyncScore(Callback onSyncScore, Callback onSyncScoreFail = nullptr);
    // Guild announcements go only while connected.
    void OnPlayerJoinClan(const std::string& clanName);
    void OnPlayerLeaveClan();
    // Refuses the room just entered (its record does not parse, lacks its map, or names a map the
    // catalogue lacks): leaves it on the server and shows a notice in the menu, going back there
    // from the arena.
    void RefuseRoom(const std::string& reason);

    template <class V>
    void Fields(V& v) {
        v("fakeRoom", fakeRoom);
        v("fakeHost", fakeHost);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Send(const char* method, platform::NetArgs args);
    void ConnectTo(const std::string& ip, int port, const std::string& nickname, Callback onSucess,
                   Callback onFail);
    platform::NetArgs LoginValues(const std::string& nickname) const;
    void RegisterCalls(platform::NetworkView& view);
    static void RunOldest(std::deque<Callback>& pending);
    void AnswerScoreSync(bool counted);

    void OnLibraryConnected();
    void OnLibraryConnectFailed(int code);
    void OnLibraryDisconnected(int reason);
    void OnSceneLoaded(const platform::Scene& scene);
    void OnConnectedToRoom(const std::string& data, bool isRankedMatch, bool onLobby,
                           platform::Vector2 spawn);
    // Clears the playing flag, stops every pending wait of the timing scheduler and returns to
    // the menu scene.
    void LeaveMatch();
    // The dialog's disconnect box, whose close button leaves the match.
    void ShowDisconnectBox(int reason);
    void ShowRoomRefusal();
    void ClearPendingRequests();

    platform::EventToken connectedToken_;
    platform::EventToken failedToken_;
    platform::EventToken disconnectedToken_;
    platform::EventToken sceneToken_;
    // A refused room's notice waits for the menu scene.
    bool roomRefused_ = false;
    // `roomData` holds the room entered last, which the arena is set up for; cleared when the
    // match is left or the room refused.
    bool roomEntered_ = false;
    bool leftRoom_ = false;
};
