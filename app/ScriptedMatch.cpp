#include "app/ScriptedMatch.h"

#include <cstdio>
#include <vector>

#include "core/LocalTechniqueData.h"
#include "core/Orvane.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "fighters/BasePlayerInstance.h"
#include "match/CreateRoomData.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "match/RoomProps.h"
#include "platform/content/Json.h"
#include "platform/content/ShownText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

}  // namespace

const char* ScriptedMatch::Name(Step step) {
    switch (step) {
        case Step::SignIn:
            return "sign-in";
        case Step::Connect:
            return "connect";
        case Step::ListRooms:
            return "room list";
        case Step::JoinRoom:
            return "join";
        case Step::JoinGroup:
            return "enter the match";
        case Step::Spawn:
            return "spawn";
        case Step::SeeOpponents:
            return "see the opponents";
        case Step::Leave:
            return "leave";
        case Step::Disconnect:
            return "disconnect";
        case Step::Done:
            return "done";
        case Step::Failed:
            return "failed";
    }
    return "?";
}

void ScriptedMatch::Begin(Step step) {
    step_ = step;
    stepStarted_ = platform::Time::TimeSinceStart();
}

void ScriptedMatch::Pass(const std::string& line) {
    std::printf("match: %s\n", line.c_str());
    std::fflush(stdout);
}

void ScriptedMatch::Fail(const std::string& reason) {
    if (Finished()) return;
    std::printf("match: FAILED at %s: %s\n", Name(step_), reason.c_str());
    std::fflush(stdout);
    step_ = Step::Failed;
}

void ScriptedMatch::Start() {
    StaticComponents* hub = Hub();
    if (!hub || !hub->PHPService || !hub->userProfile || !hub->networkClient || !hub->Orvane())
        return Fail("the service hub is not complete");
    Pass("signing in as " + nickname + " at " + hub->PHPService->baseURL);
    Begin(Step::SignIn);
    Login();
}

void ScriptedMatch::Update() {
    if (Finished()) return;
    StaticComponents* hub = Hub();
    NetworkClient* network = hub ? hub->networkClient : nullptr;
    if (!network) return Fail("the service hub is gone");
    switch (step_) {
        case Step::JoinGroup:
            if (network->IsPlaying) {
                Pass("in the match of room " + std::to_string(network->roomData.groupID) +
                     " (joined its group)");
                Spawn();
            }
            break;
        case Step::Spawn:
            if (OwnFighterCreated()) {
                Pass("spawned: the own fighter is created");
                Begin(Step::SeeOpponents);
            }
            break;
        case Step::SeeOpponents: {
            auto names = OpponentNames();
            if (static_cast<int>(names.size()) >= expectedOpponents_) {
                std::string list;
                for (const auto& name : names)
                    list += (list.empty() ? "" : ", ") + platform::ShownText(name);
                Pass(names.empty() ? "no opponent in the room"
                                   : "sees the opponents' fighters: " + list);
                Leave();
            }
            break;
        }
        case Step::Leave:
            if (!network->IsPlaying && platform::SceneManager::GetActiveScene().name ==
                                           hub->Orvane()->SceneSettings().MainScene()) {
                Pass("left the match, back in the menu scene");
                Begin(Step::Disconnect);
                network->DisconnectFromServer();
            }
            break;
        case Step::Disconnect:
            if (!network->IsConnected()) {
                Pass("disconnected; the scripted match is complete");
                step_ = Step::Done;
            }
            break;
        default:
            break;
    }
    if (!Finished() && platform::Time::TimeSinceStart() - stepStarted_ > stepTimeout)
        Fail("no answer within " + std::to_string(static_cast<int>(stepTimeout)) + " s");
}

// ---- sign-in ------------------------------------------------------------------------------------

void ScriptedMatch::Login() {
    Hub()->PHPService->PostRequest(
        "login", std::vector<PHPServiceForm>{{"token_google", playerId}},
        [this](const std::string& reply) { OnAccount(reply, false); },
        PHPService::OnFailCode([this](int code) {
            // An unknown player is asked to register, as the sign-in screen would.
            if (code == 401) return Register();
            Fail(code == 0 ? "the web backend did not answer"
                           : "login refused with status " + std::to_string(code));
        }),
        this);
}

void ScriptedMatch::Register() {
    Hub()->PHPService->PostRequest(
        "register", std::vector<PHPServiceForm>{{"token_google", playerId}, {"nickname", nickname}},
        [this](const std::string& reply) { OnAccount(reply, true); },
        PHPService::OnFailCode([this](int code) {
            Fail(code == 0 ? "the web backend did not answer"
                           : "registration refused with status " + std::to_string(code));
        }),
        this);
}

void ScriptedMatch::OnAccount(const std::string& reply, bool registered) {
    auto account = platform::FromJsonText<APIUser>(reply, "the account reply");
    if (!account) return Fail(account.ErrorMessage());
    const APIData& data = account.Value().data;
    if (data.sessionToken.accessToken.empty()) return Fail("the account reply holds no token");
    StaticComponents* hub = Hub();
    UserProfile& profile = *hub->userProfile;
    profile.userData = account.Value();
    profile.userNickname = data.userData.userNickname;
    profile.socialKey = playerId;
    profile.coinData = data.coinData;
    profile.authorizationKey = "Bearer " + data.sessionToken.accessToken;
    hub->PHPService->Initialize(profile.authorizationKey);
    hub->ConnectedToAccount = true;
    Pass(std::string(registered ? "registered and signed in as " : "signed in as ") +
         platform::ShownText(profile.userNickname));
    Connect();
}

// ---- the game server ----------------------------------------------------------------------------

void ScriptedMatch::Connect() {
    const auto& groups = Hub()->Orvane()->Host();
    if (groups.empty() || groups.front().hostList.empty())
        return Fail("the configuration lists no game server");
    const Host& host = groups.front().hostList.front();
    Begin(Step::Connect);
    platform::Handle<ScriptedMatch> self(this);
    Hub()->networkClient->Connect(
        host,
        [self, host] {
            ScriptedMatch* match = self.Get();
            if (!match || match->step_ != Step::Connect) return;
            match->Pass("connected to the game server at " + host.ipToConnect + ":" +
                        std::to_string(host.port));
            match->ListRooms();
        },
        [self] {
            if (ScriptedMatch* match = self.Get())
                match->Fail("the game server refused or did not answer");
        });
}

void ScriptedMatch::ListRooms() {
    Begin(Step::ListRooms);
    platform::Handle<ScriptedMatch> self(this);
    Hub()->networkClient->GetRoomData(
        "Open",
        [self](const std::string& list) {
            ScriptedMatch* match = self.Get();
            if (match && match->step_ == Step::ListRooms) match->OnRoomList(list);
        },
        std::nullopt);
}

void ScriptedMatch::OnRoomList(const std::string& list) {
    NetworkClient* network = Hub()->networkClient;
    network->onRequestData = nullptr;
    std::vector<RoomProps> rooms;
    if (!list.empty()) {
        auto read = platform::FromJsonText<std::vector<RoomProps>>(list, "the room list");
        if (!read) return Fail(read.ErrorMessage());
        rooms = std::move(read.Value());
    }
    Pass("room list: " + std::to_string(rooms.size()) + " open room(s)");
    Begin(Step::JoinRoom);
    platform::Handle<ScriptedMatch> self(this);
    auto refused = [self](const std::string& error) {
        if (ScriptedMatch* match = self.Get())
            match->Fail("the server said: " + platform::ShownText(error));
    };
    for (const RoomProps& room : rooms) {
        if (room.roomName == kRoomName && room.roomCurrentPlayers < room.roomMaxPlayers) {
            Pass("joining room " + std::to_string(room.groupID) + " \"" + kRoomName + "\" (" +
                 std::to_string(room.roomCurrentPlayers) + "/" +
                 std::to_string(room.roomMaxPlayers) + ")");
            expectedOpponents_ = room.roomCurrentPlayers;
            network->ConnectRoom(room.groupID, "", refused);
            Begin(Step::JoinGroup);
            return;
        }
    }
    const MapList& maps = Hub()->Orvane()->Maps();
    if (maps.mapList.empty() || maps.mapList.front().maps.empty())
        return Fail("no room to join and no map to open one on");
    CreateRoomData room;
    room.map = maps.mapList.front().maps.front();
    room.name = kRoomName;
    room.playerCount = 4;
    Pass(std::string("no room \"") + kRoomName + "\" to join: opening it");
    network->onConnectRoomFail = refused;
    network->CreateRoom(room);
    Begin(Step::JoinGroup);
}

void ScriptedMatch::Spawn() {
    Begin(Step::Spawn);
    Room* room = Room::instance.Get();
    if (!room) return Fail("the match room was not created");
    // The stock fighter of slot 1 with the first technique: the scripted player has no slots of
    // its own to choose from.
    RespawnData data;
    data.characterName = nickname;
    data.slotId = 1;
    LocalTechniqueData technique;
    technique.slotIndex = 0;
    technique.Id = 1;
    data.techniques.push_back(technique);
    room->Respaw(data);
}

// Every fighter the server created on this client, whether or not the room has registered it.
template <class F>
void ForEachFighter(F&& visit) {
    for (const auto& object : platform::Engine::Require().Objects())
        if (object->IsAlive())
            if (auto* fighter = object->GetComponent<BasePlayerInstance>())
                visit(*object, *fighter);
}

bool ScriptedMatch::OwnFighterCreated() const {
    bool created = false;
    ForEachFighter([&](const platform::GameObject&, const BasePlayerInstance& fighter) {
        created |= fighter.IsNetworkClient();
    });
    return created;
}

std::vector<std::string> ScriptedMatch::OpponentNames() const {
    std::vector<std::string> names;
    ForEachFighter([&](const platform::GameObject& object, const BasePlayerInstance& fighter) {
        if (!fighter.IsNetworkClient()) names.push_back(object.Name());
    });
    return names;
}

void ScriptedMatch::Leave() {
    Begin(Step::Leave);
    Hub()->networkClient->AbandonarPartida();
}
