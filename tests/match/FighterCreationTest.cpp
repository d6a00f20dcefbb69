/*
 * Creates a fighter over a loopback server on two connected clients, A and B, and checks what each
 * builds from the same list of values. The fixture connects the clients, makes their arenas and
 * room, then hooks the room's reactions so that each writes a line to that client's step log. A
 * test sends a creation owned by A, runs until both clients can find the fighter's view, and then
 * reads the fighters, room records, registry and logs. Whatever should influence the creation,
 * such as the ranked flag or the round, has to be set before it is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/BasePlayerInstance.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/PlayerManager.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/net/GameNetwork.h"
#include "records/UserTechnique.h"
#include "tests/support/MatchClients.h"

using namespace platform;
using testing_support::LoopbackGameServer;
using testing_support::MatchClientsTest;

namespace {

// Fighters are looked up by view id, so every networked object here needs its own: the room has
// 1000, the first fighter 2000 and the respawned one 2010.
constexpr uint32_t kRoomView = 1000;
constexpr uint32_t kFighterView = 2000;

// The 25 creation values of Ann's fighter; `unused` fills places 12 to 14 and 25.
NetArgs AnnValues(int unusedInt = 0, const std::string& unusedText = "") {
    // The order is the contract, since values carry no names. Index 1 is the network id, 7, which
    // the room and the registry are later asked for; index 2 is the team, "T1".
    return {"Ann",
            7,
            "T1",
            R"([{"upgrade_id":4,"index":1}])",
            3,
            "[]",
            R"([{"slotIndex":0,"Id":11,"colorData":[1,2],"helperId":-1}])",
            "[1,2]",
            4,
            5,
            6,
            unusedInt,
            unusedInt,
            unusedText,
            "{}",
            "[]",
            2,
            1,
            2,
            1,
            "Kato",
            0,
            8,
            "Wolves",
            unusedInt};
}

// The arena's control window, which says when it is shown.
struct ControlsProbe : Behaviour {
    // Stays null until the fixture sets it after adding the component, hence the check in
    // OnEnable.
    std::vector<std::string>* steps = nullptr;
    void OnEnable() override {
        if (steps) steps->push_back("controls on");
    }
};

class FighterCreationTest : public MatchClientsTest {
protected:
    // A failed ASSERT inside a helper leaves only that helper, so SetUp checks for it before going
    // on. Watch comes last because it dereferences the room and the arena's components.
    void SetUp() override {
        ConnectBoth();
        if (HasFatalFailure()) return;
        MakeArenas();
        server->ForwardStates(false);
        CreateRoom(kRoomView);
        if (HasFatalFailure()) return;
        Watch(a, stepsA);
        Watch(b, stepsB);
    }

    // Looks the fighter up afresh on each call, inside the given client's context, and gives null
    // while the view is absent. That makes it usable as a wait condition for both creation and
    // destruction.
    BasePlayerInstance* Fighter(Client& client) {
        return In(client, []() -> BasePlayerInstance* {
            NetworkView* v = GameNetwork::Instance().FindView(kFighterView);
            return v ? v->GetComponent<BasePlayerInstance>() : nullptr;
        });
    }
    PlayerManager* Players(Client& client) {
        return In(client, [] { return GameplayComponents::instance->PlayerManager.Get(); });
    }

    // The creation's steps as the arena sees them, with what was already done at each.
    void Watch(Client& client, std::vector<std::string>& steps) {
        RoomReactions& r = RoomOf(client)->reactions;
        PlayerManager* players = Players(client);
        // Describes progress at the moment of the call: an empty team means the values are not
        // applied yet, "?" means there is no fighter or configuration, and the registry is asked
        // for id 7.
        auto state = [players](BasePlayerInstance* f) {
            std::string team = f && f->Configuration() ? f->Configuration()->userTeam : "?";
            return " (team '" + team + "', " +
                   (players->GetPlayer(7) ? "registered" : "not registered") + ")";
        };
        r.onOwnerSpawn = [&steps, state](PlayerInstance* p, PlayerCommand*) {
            steps.push_back("owner spawn" + state(p));
        };
        // Worded differently from the probe's "controls on", so the log tells a call to this
        // reaction from the window itself being activated.
        r.enableGameplayWindow = [&steps](bool on) {
            steps.push_back(std::string("room's controls ") + (on ? "on" : "off"));
        };
        In(client, [&steps] {
            auto* configuration =
                GameObject::Create("Gameplay Configuration")->AddComponent<GameplayConfiguration>();
            GameObject* window = GameObject::Create("Gameplay Window");
            // Switched off before the probe is added, so that "controls on" is logged when the
            // creation shows the window and not during this setup.
            window->SetActive(false);
            window->AddComponent<ControlsProbe>()->steps = &steps;
            configuration->gameplayWindow = window;
            GameplayComponents::instance->arenaConfig = configuration;
        });
        r.initializeRound = [&steps](Round round) {
            // Logs the enum's number, so SecondRound appears as "round intro 1".
            steps.push_back("round intro " + std::to_string(static_cast<int>(round)));
        };
        r.connectOpponentHUD = [&steps, state](BasePlayerInstance* f) {
            steps.push_back("opponent HUD" + state(f));
        };
        r.initializeClient = [&steps, state](BasePlayerInstance* f) {
            steps.push_back("initialize client" + state(f));
        };
    }

    void CreateAnn(NetArgs values = AnnValues()) {
        // The position travels beside the values, not among them. Passing A's number makes A the
        // owner and leaves B with a copy.
        server->CreateForAll(kFighterView, a.number, "Player", std::move(values), {2, 1, 0});
        ASSERT_TRUE(RunUntil([&] { return Fighter(a) && Fighter(b); }));
    }

    std::vector<std::string> stepsA;
    std::vector<std::string> stepsB;
};

TEST_F(FighterCreationTest, AsFighterIsTheOwnerOnAAndACopyOnBFromItsValues) {
    CreateAnn();
    BasePlayerInstance* owner = Fighter(a);
    BasePlayerInstance* copy = Fighter(b);
    EXPECT_NE(dynamic_cast<PlayerInstance*>(owner), nullptr);
    EXPECT_NE(dynamic_cast<OpponentInstance*>(copy), nullptr);
    EXPECT_TRUE(owner->IsNetworkClient());
    EXPECT_FALSE(copy->IsNetworkClient());
    for (BasePlayerInstance* f : {owner, copy}) {
        EXPECT_EQ(f->gameObject->Name(), "Ann");
        EXPECT_EQ(f->NetworkID(), 7);
        PlayerConfiguration* c = f->Configuration();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->userTeam, "T1");
        EXPECT_EQ(c->raceId, 1);
        EXPECT_EQ(c->alignmentId, 2);
        EXPECT_EQ(c->vocationId, 1);
        EXPECT_EQ(f->transform->Position(), (Vector3{2, 1, 0}));
    }
    // Registered with the room and, last, with the fighter registry, on both clients.
    for (Client* c : {&a, &b}) {
        // The room's lookup gives a record that points to the game object, while the registry's
        // gives the fighter component, so the two are compared with different things.
        const PlayerNetworkInstance* record = RoomOf(*c)->GetPlayer(7);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->playerInstance.Get(), Fighter(*c)->gameObject);
        EXPECT_EQ(Players(*c)->GetPlayer(7), Fighter(*c));
    }
    // The arena hears of the owner's fighter before it is configured; the registry comes last.
    EXPECT_EQ(stepsA,
              (std::vector<std::string>{"owner spawn (team '', not registered)", "controls on",
                                        "initialize client (team 'T1', not registered)"}));
    // A copy outside a ranked match needs nothing of the arena.
    EXPECT_TRUE(stepsB.empty());
}

TEST_F(FighterCreationTest, UnusedValuesChangeNothing) {
    // The number and text differ from the defaults of 0 and empty, so a fighter that read any of
    // these places would likely show it in the checks below.
    CreateAnn(AnnValues(987654, "anything at all"));
    for (Client* c : {&a, &b}) {
        BasePlayerInstance* f = Fighter(*c);
        EXPECT_EQ(f->gameObject->Name(), "Ann");
        EXPECT_EQ(f->NetworkID(), 7);
        EXPECT_EQ(f->Configuration()->userTeam, "T1");
        EXPECT_EQ(f->Configuration()->alignmentId, 2);
    }
}

TEST_F(FighterCreationTest, InARankedMatchTheOwnerStartsTheRoundIntroAndTheCopyFeedsTheHUD) {
    a.networkClient->IsRankedMatch = true;
    b.networkClient->IsRankedMatch = true;
    // Only A's round is set, because the intro is expected from the owner alone.
    In(a, [&] { RoomOf(a)->currentRound = Round::SecondRound; });
    CreateAnn();
    // Stops here on a wrong count, so that index 1 is valid. In a ranked match the round intro
    // takes the middle place that "controls on" has otherwise.
    ASSERT_EQ(stepsA.size(), 3u);
    EXPECT_EQ(stepsA[1], "round intro 1");
    EXPECT_EQ(stepsB, (std::vector<std::string>{"opponent HUD (team '', not registered)"}));
}

// The fighter that replaces a defeated one has the same network id; the old one's destruction
// takes its own record away and leaves the new one's.
TEST_F(FighterCreationTest, ADestroyedFighterTakesOnlyItsOwnRecordOffTheRoomsList) {
    CreateAnn();
    // A second view id with the same values gives two live fighters that share network id 7 and
    // can still be told apart and destroyed one at a time.
    constexpr uint32_t kRespawnView = kFighterView + 10;
    server->CreateForAll(kRespawnView, a.number, "Player", AnnValues());
    auto respawned = [&](Client& c) {
        return In(c, [] { return GameNetwork::Instance().FindView(kRespawnView); });
    };
    ASSERT_TRUE(RunUntil([&] { return respawned(a) && respawned(b); }));
    // Kept from before the destruction, to prove later that the surviving record is the new
    // fighter's and not merely one with the same id.
    platform::GameObject* fresh = respawned(b)->gameObject;
    auto records = [&](Client& c) {
        size_t n = 0;
        // Each comparison adds 0 or 1. Counting is needed because GetPlayer returns a single
        // record and would hide a duplicate.
        for (const auto& record : RoomOf(c)->networkPlayerData) n += record.networkId == 7;
        return n;
    };
    ASSERT_EQ(records(b), 2u);

    server->SendDestroy(kFighterView);  // to the last client welcomed: B
    ASSERT_TRUE(RunUntil([&] { return !Fighter(b); }));
    // The wait ends once the view is gone; one more tick lets B's engine finish the destruction
    // before the records are counted.
    b.engine->Tick();
    EXPECT_EQ(records(b), 1u);
    const PlayerNetworkInstance* record = RoomOf(b)->GetPlayer(7);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->playerInstance.Get(), fresh);
    EXPECT_EQ(records(a), 2u) << "A destroyed nothing";

    server->SendDestroy(kRespawnView);
    ASSERT_TRUE(RunUntil([&] { return !respawned(b); }));
    b.engine->Tick();
    // With both fighters destroyed, no record for id 7 may remain on B.
    EXPECT_EQ(RoomOf(b)->GetPlayer(7), nullptr);
}

TEST_F(FighterCreationTest, BadValuesStillMakeAFighter) {
    NetArgs values = AnnValues();
    values[1] = "seven";  // the network id as text
    // Keeps indexes 0 to 19 and drops the last five, from "Kato" on.
    values.resize(20);    // and five values short
    server->CreateForAll(kFighterView, a.number, "Player", values);
    ASSERT_TRUE(RunUntil([&] { return Fighter(a) && Fighter(b); }));
    EXPECT_EQ(Fighter(b)->gameObject->Name(), "Ann");
    // An id that is not a number ends up as 0, while the name at index 0 is still applied: one bad
    // value does not spoil the others.
    EXPECT_EQ(Fighter(b)->NetworkID(), 0);
}

}  // namespace
