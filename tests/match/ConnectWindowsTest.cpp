// The lobby's way to a match on the menu scene as the game assembles it: the server choice (one
// host group or the server list), its connecting notices and their failures, the play window and
// the ranked queue's notice, against a loopback game server; dialogs are answered through the
// toolkit's clicks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "core/GameMasterHandler.h"
#include "core/Host.h"
#include "core/LobbyManager.h"
#include "core/MenuComponents.h"
#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserData.h"
#include "match/BaseServerConnect.h"
#include "match/NetworkClient.h"
#include "match/PellmarServerConnect.h"
#include "match/PlayOrConnect.h"
#include "match/RankedMatch.h"
#include "match/SimpleServerConnect.h"
#include "match/TemplateHost.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/ColorObject.h"
#include "records/ComboProperty.h"
#include "records/HyperSoulCharacter.h"
#include "records/LocalTechniqueData.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"

using namespace platform;
using testing_support::GameTest;
using testing_support::LoopbackGameServer;

namespace {

// The lobby and ranked tests send these room texts as the first argument of Vesk_ConnectedToRoom.
// The two flags after it differ: false, true for the lobby and true, false for the ranked room,
// and the tests expect OnLobby or IsRankedMatch to match them.
constexpr const char* kLobbyRoom =
    R"({"N":"Lobby","P":"","M":1,"ID":7,"MP":32,"CP":1,"IA":false,"R":false,"TM":false,"GM":0,"UG":false,"MV":0})";
constexpr const char* kRankedRoom =
    R"({"N":"Ranked","P":"","M":1,"ID":8,"MP":2,"CP":2,"IA":false,"R":false,"TM":false,"GM":0,"UG":false,"MV":0})";

// Expected texts go through the game's own lookup, so an assertion holds whatever wording stands
// behind the key. Texts spelled out in the tests, such as "Resolving host, please wait", are
// compared word for word.
std::string T(const char* key) {
    return TranslateHandler::GetMessage(key);
}

// The icon is a sprite name: the server list is expected to show it, with the country, on the row
// of each host of the group.
HostObject Group(const std::string& country, const char* icon, std::vector<Host> hosts) {
    HostObject group;
    group.country = country;
    group.icon = icon;
    group.hostList = std::move(hosts);
    return group;
}

// A test calls OpenMenu or OpenMenuWithTheServer before anything else, as server is null until
// then. The accessors read the singletons anew on each call, because OpenMenu restarts the engine
// and loads the scene again.
class ConnectWindowsTest : public GameTest {
public:
    // The menu scene of a program whose master configuration lists these host groups, given the
    // port of the loopback game server.
    void OpenMenu(const std::function<std::vector<HostObject>(int port)>& groups) {
        // Starting from a fresh engine lets one test open the menu several times, as the loops
        // over cases do.
        RestartEngine();
        // The server comes before the content, since its port is known only once it exists and
        // groups needs it.
        server = AddGameServer();
        // The edit works on copies so that the fixture's own content stays as loaded. Copying the
        // content alone is not enough: the copy still points at the same Orvane object, so that
        // one is copied too before its host list is replaced.
        auto edited = std::make_shared<GameContent>(*content);
        CoreContent& core = edited->Edit<CoreContent>();
        auto orvane = std::make_shared<Orvane>(*core.orvane);
        orvane->host = groups(server->Port());
        core.orvane = orvane;
        // Registered before the scene loads, so the menu starts with these hosts. A failed ASSERT
        // here leaves only this method; the calling test goes on.
        ASSERT_TRUE(RegisterGameContent(edited));
        auto& settings = GameNetwork::Instance().settings;
        // Short limits make a dead port or a silent server fail well within the tests' own waits.
        settings.connectTimeout = 0.5;
        settings.handshakeTimeout = 0.5;
        LoadScene("Main");
        // The scene may open a window by itself. It is given time to appear, closed, and given 0.6
        // more to finish its animation, or a test could take it for the window it is waiting for.
        engine().RunFor(1.0);
        if (Dialog() && Dialog()->IsOpenned) Dialog()->Close(nullptr);
        engine().RunFor(0.6);
    }
    // With a single group the server choice shows no list and connects at once, so tests that are
    // not about the list start here.
    void OpenMenuWithTheServer() {
        OpenMenu([](int port) {
            return std::vector<HostObject>{Group("Local", "flags/local", {{"127.0.0.1", port}})};
        });
    }

    // The callers assert the result. The default limit is 5; a wait on one of the game's own
    // longer timeouts passes more, such as 8 for a failed connect.
    bool RunUntil(const std::function<bool()>& done, double limit = 5.0) {
        return engine().RunUntil(done, limit);
    }
    NetworkClient* Client() { return StaticComponents::instance->networkClient; }
    PlayOrConnect* Play() { return MenuComponents::Instance()->playOrConnect.Get(); }
    RankedMatch* Ranked() { return MenuComponents::Instance()->rankedMatch.Get(); }
    FlexibleWindow* Dialog() { return FlexibleWindow::instance.Get(); }
    DynamicScrollWindow* Popup() { return DynamicScrollWindow::instance.Get(); }

    // A window that is still opening or closing does not count, so its text and buttons are read
    // only once it has come to rest. It is false, too, when there is no window object yet.
    bool BoxStill() { return Dialog() && Dialog()->IsOpenned && !Dialog()->OnAnimation; }
    // Needs an existing window, so call it after BoxStill or Shows has held. The path uses the
    // object names as they stand in the scene, "Tittle" included; a missing object gives an empty
    // title.
    std::string BoxTitle() {
        GameObject* title = UI::Find(Dialog()->gameObject, "Window/Background/Tittle/Text");
        return title ? title->GetComponent<Text>()->PlainText() : "";
    }
    std::string BoxText() {
        FlexibleText* text = Dialog()->textComponent.Get();
        return text && text->text ? text->text->PlainText() : "";
    }
    // Null stands for "the player cannot close this now": the button is absent, not interactable,
    // or hidden by itself or an inactive parent. The window itself must exist.
    Button* CloseButton() {
        Button* close = Dialog()->_ui->CloseButton();
        return close && close->IsInteractable() && close->gameObject->ActiveInHierarchy() ? close
                                                                                          : nullptr;
    }
    // A still box with this text, and whether it can be closed.
    bool Shows(const std::string& text) { return BoxStill() && BoxText() == text; }
    // Only visible buttons count, and the label must match exactly. Null means that no such button
    // is shown, which PlayWindowShown uses as its test.
    Button* GridButton(const std::string& label) {
        for (FlexibleGridButton* button :
             Dialog()->gameObject->GetComponentsInChildren<FlexibleGridButton>())
            if (button->gameObject->ActiveInHierarchy() && button->tittle_text &&
                button->tittle_text->text == label)
                return button->button_component.Get();
        return nullptr;
    }
    // The play window is told from the other notices by its "Versus" button. BoxStill comes first
    // because GridButton needs an existing window.
    bool PlayWindowShown() { return BoxStill() && GridButton("Versus") != nullptr; }
    // Through the play window, connected.
    void OpenPlayWindow() {
        // From an unconnected menu this request goes through the server choice first, and the play
        // window follows once the connection stands.
        Play()->Request();
        ASSERT_TRUE(RunUntil([&] { return PlayWindowShown(); }));
        ASSERT_TRUE(Client()->IsConnected());
    }

    // Set by OpenMenu and replaced each time it runs, so a pointer or handler from an earlier call
    // does not carry over.
    LoopbackGameServer* server = nullptr;
};

// Two groups make the choice show its list. Only the second host leads to the loopback server; the
// other two are there to be listed and are not clicked.
TEST_F(ConnectWindowsTest, TheServerListShowsOneRowAHostAndItsRowConnectsToThePlayWindow) {
    OpenMenu([](int port) {
        return std::vector<HostObject>{
            Group("Brasil", "flags/local", {{"127.0.0.1", 9}, {"127.0.0.1", port}}),
            Group("Europe", "ui/list-row", {{"127.0.0.2", 5055}})};
    });
    // The list's back button connects nothing.
    Play()->Request();
    // Only the first wait checks the pointer: after it the popup is known to exist, and the later
    // waits read it directly.
    ASSERT_TRUE(RunUntil([&] { return Popup() && Popup()->Oppened; }));
    engine().RunFor(0.6);
    ASSERT_TRUE(UI::Click(Popup()->UI()->backButton->gameObject));
    ASSERT_TRUE(RunUntil([&] { return !Popup()->Oppened; }));
    engine().RunFor(0.6);
    // Backing out has to leave the server without a single hello, which also makes the count of
    // one at the end of the test meaningful.
    EXPECT_TRUE(server->Hellos().empty());

    Play()->Request();
    ASSERT_TRUE(RunUntil([&] { return Popup()->Oppened; }));
    engine().RunFor(0.6);
    EXPECT_EQ(Popup()->UI()->tittle_text->text, T("serverTittle"));
    auto* list = dynamic_cast<TemplateHostManager*>(Popup()->componentInterface.Get());
    ASSERT_NE(list, nullptr);
    std::vector<std::string> rows;
    for (const auto& handle : list->ActiveElements())
        if (TemplateHost* row = handle.Get())
            rows.push_back(row->tittle_text->text + " " + row->icon_image->sprite.name + " " +
                           row->data.IP + ":" + std::to_string(row->data.Port));
    const std::string port = std::to_string(server->Port());
    EXPECT_EQ(rows, (std::vector<std::string>{"Brasil flags/local 127.0.0.1:9",
                                              "Brasil flags/local 127.0.0.1:" + port,
                                              "Europe ui/list-row 127.0.0.2:5055"}));

    // Index 1 is the second Brasil host, the one with the loopback server's port. A row that used
    // the first host of its group would go to port 9 and never reach the play window.
    TemplateHost* second = list->ActiveElements()[1].Get();
    ASSERT_TRUE(UI::Click(second->button->gameObject));
    ASSERT_TRUE(RunUntil([&] { return Shows(T("onConnectingToServer")); }));
    EXPECT_EQ(BoxTitle(), T("connectingTittle"));
    // While the attempt is running the player gets no way to close the notice.
    EXPECT_EQ(CloseButton(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return PlayWindowShown(); }));
    EXPECT_TRUE(Client()->IsConnected());
    EXPECT_EQ(server->Hellos().size(), 1u);
}

TEST_F(ConnectWindowsTest, TheLobbysChatAndRoomButtonsFollowTheConnection) {
    OpenMenuWithTheServer();
    // Signed in, the menu scene opens on the lobby.
    StaticComponents::instance->ConnectedToAccount = true;
    // The helper has already loaded this scene once, before the account flag was set, so it is
    // loaded again to open on the lobby.
    LoadScene("Main");
    ASSERT_TRUE(RunUntil([&] { return LobbyManager::instance.Get() != nullptr; }));
    engine().RunFor(1.0);
    if (Dialog() && Dialog()->IsOpenned) Dialog()->Close(nullptr);
    engine().RunFor(0.6);
    // The pointer can be kept to the end because no further scene load follows.
    LobbyManager* lobby = LobbyManager::instance.Get();
    EXPECT_FALSE(lobby->buttonRoom->interactable);
    EXPECT_FALSE(lobby->buttonChat->interactable);
    OpenPlayWindow();
    EXPECT_TRUE(lobby->buttonRoom->interactable);
    EXPECT_TRUE(lobby->buttonChat->interactable);
    ASSERT_TRUE(UI::Click(GridButton(T("disconnect"))->gameObject));
    ASSERT_TRUE(RunUntil([&] { return !lobby->buttonRoom->interactable; }));
    // Checked without a wait of its own, so the chat button has to go off no later than the room
    // button.
    EXPECT_FALSE(lobby->buttonChat->interactable);
}

TEST_F(ConnectWindowsTest, EveryConnectFailureEndsInANoticeThePlayerCanClose) {
    struct Case {
        const char* name;
        // Runs after OpenMenu has made the new server and before the play request, so the server's
        // behaviour is in place when the login arrives.
        std::function<void(LoopbackGameServer&)> arrange;
        bool deadPort = false;
    };
    // The cases fail at different stages: no listener, a login refused with a code, a login left
    // unanswered, and a login that goes through with no step after the welcome.
    const std::vector<Case> cases = {
        {"14 nobody listens", [](LoopbackGameServer&) {}, true},
        {"64 incompatible version", [](LoopbackGameServer& s) { s.RefuseLogins(64); }},
        {"70 no answer to the login", [](LoopbackGameServer& s) { s.IgnoreLogins(); }},
        {"71 server full", [](LoopbackGameServer& s) { s.RefuseLogins(71); }},
        {"81 approval denied", [](LoopbackGameServer& s) { s.RefuseLogins(81); }},
        {"welcomed but never greeted", [](LoopbackGameServer& s) { s.OnWelcome(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero means "use the live server". Otherwise the number comes from a server that is
        // destroyed at the end of the inner block, which leaves a port that was just free and has
        // no listener.
        int dead = 0;
        if (c.deadPort) {
            LoopbackGameServer closed;
            dead = closed.Port();
        }
        OpenMenu([dead](int port) {
            return std::vector<HostObject>{
                Group("Local", "flags/local", {{"127.0.0.1", dead ? dead : port}})};
        });
        c.arrange(*server);
        // The menu's choice is reached through its base type; the cast is needed for
        // answerTimeout, and it must be done again for each case, as each loads a new scene.
        auto* choice = dynamic_cast<PellmarServerConnect*>(BaseServerConnect::Instance());
        ASSERT_NE(choice, nullptr);
        choice->answerTimeout = 3;
        Play()->Request();
        ASSERT_TRUE(RunUntil([&] { return Shows("Resolving host, please wait"); }));
        EXPECT_EQ(CloseButton(), nullptr);
        // The limit of 8 leaves room for the answer timeout of 3 set above and for the
        // connection's own limits.
        ASSERT_TRUE(RunUntil([&] { return Shows(T("onConnectingToServerFail")); }, 8.0));
        ASSERT_NE(CloseButton(), nullptr);
        // A notice alone is not enough: a connection that did come up, as when the greeting is
        // missing, must be ended too.
        ASSERT_TRUE(RunUntil([&] { return !Client()->IsConnected(); }));
        // Closing it starts the server choice again: with one group, a new connection at once.
        ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
        ASSERT_TRUE(RunUntil([&] { return Shows("Resolving host, please wait"); }));
    }
}

TEST_F(ConnectWindowsTest, TheQuickPlayChoiceReportsToItsCallerOrEndsInANoticeThatOnlyCloses) {
    OpenMenuWithTheServer();
    // This component stands on an object of its own and takes its host directly, so the host
    // groups of the menu play no part in it.
    auto* quick = GameObject::Create("Quick Play")->AddComponent<SimpleServerConnect>();
    int connected = 0;
    quick->host = {"127.0.0.1", server->Port()};
    server->RefuseLogins(71);
    quick->Request([&] { ++connected; });
    ASSERT_TRUE(RunUntil([&] { return Shows("Error on connect to server"); }));
    ASSERT_NE(CloseButton(), nullptr);
    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    // Both flags are needed: the window must be closed and its closing animation over.
    ASSERT_TRUE(RunUntil([&] { return !Dialog()->IsOpenned && !Dialog()->OnAnimation; }));
    // Time for a new attempt to show itself. The menu's own server choice starts again when its
    // notice is closed; this one must not.
    engine().RunFor(1.0);
    EXPECT_FALSE(Dialog()->IsOpenned) << "no retry";

    server->AcceptLogins();
    quick->Request([&] { ++connected; });
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }));
    // Only its caller hears of it: no play window.
    engine().RunFor(1.0);
    EXPECT_FALSE(PlayWindowShown());
    EXPECT_FALSE(Dialog()->IsOpenned);
}

TEST_F(ConnectWindowsTest, LobbyWaitsForTheCurtainAndHalfASecondThenTheServerPutsThePlayerThere) {
    OpenMenuWithTheServer();
    OpenPlayWindow();
    EXPECT_EQ(BoxTitle(), T("play"));
    ASSERT_NE(GridButton("Lobby"), nullptr);
    ASSERT_NE(GridButton(T("disconnect")), nullptr);
    // Set before the click so that the server answers as soon as the request arrives. The flags
    // false, true make it the lobby and not a ranked match.
    server->OnCall("ConnectOnLobby", [](LoopbackGameServer& s, const LoopbackGameServer::Call&) {
        s.SendCall(1, "Vesk_ConnectedToRoom", {kLobbyRoom, false, true, Vector2{0, 1}});
    });
    const double pressed = engine().Time();
    ASSERT_TRUE(UI::Click(GridButton("Lobby")->gameObject));
    // Negative means "not seen yet". The condition runs repeatedly and keeps the time at which it
    // first finds the request on the server.
    double sent = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (sent < 0 && server->CountCalls("ConnectOnLobby") == 1) sent = engine().Time();
        return sent >= 0;
    }));
    // The span also includes the trip to the server, so only a lower bound can be checked.
    EXPECT_GE(sent - pressed, PlayOrConnect::kLobbyDelay);
    EXPECT_EQ(server->CallsNamed("ConnectOnLobby")[0].args, (NetArgs{0}));
    ASSERT_TRUE(RunUntil([&] { return SceneManager::GetActiveScene().name == "Multiplayer"; }));
    EXPECT_TRUE(Client()->OnLobby);
    EXPECT_FALSE(Client()->IsRankedMatch);
    // The arena sets itself up for the lobby and asks to join its group.
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("JoinPlayerToGroup") == 1; }));
}

TEST_F(ConnectWindowsTest, ALobbyTheServerNeverOpensEndsInANoticeAndDisconnectEndsTheSession) {
    OpenMenuWithTheServer();
    // The server has no handler for ConnectOnLobby in this test, so it records the request and
    // stays silent. The shortened timeout of 4 then ends the wait within the limit of 8 used
    // below.
    Play()->lobbyTimeout = 4;
    OpenPlayWindow();
    ASSERT_TRUE(UI::Click(GridButton("Lobby")->gameObject));
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("ConnectOnLobby") == 1; }));
    ASSERT_TRUE(RunUntil([&] { return Shows(T("serverDidNotAnswer")); }, 8.0));
    ASSERT_NE(CloseButton(), nullptr);
    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    engine().RunFor(1.0);

    OpenPlayWindow();
    ASSERT_TRUE(UI::Click(GridButton(T("disconnect"))->gameObject));
    // The connection and the window are waited for one after the other, so the test does not
    // depend on which ends first.
    ASSERT_TRUE(RunUntil([&] { return !Client()->IsConnected(); }));
    ASSERT_TRUE(RunUntil([&] { return !Dialog()->IsOpenned && !Dialog()->OnAnimation; }));
    // Disconnected, the play asks for the server choice again.
    Play()->Request();
    ASSERT_TRUE(RunUntil([&] { return Shows("Resolving host, please wait"); }));
}

TEST_F(ConnectWindowsTest,
       TheRankedNoticeGetsItsCloseButtonAfterASecondAndACancelWaitsForTheAnswer) {
    OpenMenuWithTheServer();
    // The slot is expected back as the argument of RequestRankedMatch; 2 can be told from a slot
    // left at zero.
    StaticComponents::instance->UserData()->currentSlot = 2;
    OpenPlayWindow();
    ASSERT_TRUE(UI::Click(GridButton("Versus")->gameObject));
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("RequestRankedMatch") == 1; }));
    EXPECT_EQ(server->CallsNamed("RequestRankedMatch")[0].args, (NetArgs{2}));
    const double requested = engine().Time();
    EXPECT_TRUE(Shows(T("waitingForOpponents")));
    EXPECT_EQ(BoxTitle(), T("connectingTittle"));
    EXPECT_EQ(CloseButton(), nullptr);
    // Runs to 0.1 before the button is due, less what has already run since the request. With a
    // delay of 1 and nothing run yet that is 0.9, and the 0.2 that follows ends at 1.1, just past
    // it.
    engine().RunFor(RankedMatch::kCloseButtonDelay - 0.1 - (engine().Time() - requested));
    EXPECT_EQ(CloseButton(), nullptr);
    engine().RunFor(0.2);
    ASSERT_NE(CloseButton(), nullptr);

    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    // Read before another frame runs: the click itself takes the button away, so the player cannot
    // cancel twice.
    EXPECT_EQ(CloseButton(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("OnCancelRankedMatch") == 1; }));
    EXPECT_EQ(server->CallsNamed("OnCancelRankedMatch")[0].args, (NetArgs{true}));
    engine().RunFor(0.5);
    EXPECT_TRUE(Dialog()->IsOpenned) << "the notice waits for the server's answer";
    EXPECT_EQ(CloseButton(), nullptr);
    // The server's own call of the same name is the answer that lets the notice close.
    server->SendCall(1, "OnCancelRankedMatch", {true});
    ASSERT_TRUE(RunUntil([&] { return !Dialog()->IsOpenned && !Dialog()->OnAnimation; }));

    // A cancel the server never answers ends in a notice that closes.
    Ranked()->cancelTimeout = 3;
    OpenPlayWindow();
    ASSERT_TRUE(UI::Click(GridButton("Versus")->gameObject));
    // This time nobody answers the cancel. The wait needs both conditions, because the notice
    // appears before its close button does.
    ASSERT_TRUE(
        RunUntil([&] { return CloseButton() != nullptr && Shows(T("waitingForOpponents")); }));
    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    ASSERT_TRUE(RunUntil([&] { return Shows(T("serverDidNotAnswer")); }, 6.0));
    ASSERT_NE(CloseButton(), nullptr);
    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    ASSERT_TRUE(RunUntil([&] { return !Dialog()->IsOpenned && !Dialog()->OnAnimation; }));
}

TEST_F(ConnectWindowsTest, AMatchFoundWhileCancellingOrWhileTheNoticeClosesStillLoadsTheArena) {
    struct Case {
        const char* name;
        // The server answers the cancel before it tells of the match: the notice is closing.
        bool cancelAnswered;
    };
    for (const Case c : {Case{"while cancelling", false}, Case{"while the notice closes", true}}) {
        SCOPED_TRACE(c.name);
        OpenMenuWithTheServer();
        OpenPlayWindow();
        // Copied out of the case because the server keeps the handler beyond this statement.
        const bool answered = c.cancelAnswered;
        // Both replies leave on the same cancel, in this order. When the answer goes first the
        // notice is already closing as the match arrives; without it the notice is still waiting.
        // The match must win in either state.
        server->OnCall("OnCancelRankedMatch", [answered](LoopbackGameServer& s,
                                                         const LoopbackGameServer::Call&) {
            if (answered) s.SendCall(1, "OnCancelRankedMatch", {true});
            s.SendCall(1, "Vesk_ConnectedToRoom", {kRankedRoom, true, false, Vector2{0, 1}});
        });
        ASSERT_TRUE(UI::Click(GridButton("Versus")->gameObject));
        // The server does nothing on the ranked request itself, so the match can come only from
        // the cancel that this button sends.
        ASSERT_TRUE(RunUntil([&] { return CloseButton() != nullptr; }));
        ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
        ASSERT_TRUE(RunUntil([&] { return SceneManager::GetActiveScene().name == "Multiplayer"; }));
        EXPECT_TRUE(Client()->IsRankedMatch);
        ASSERT_TRUE(RunUntil([&] { return server->CountCalls("JoinPlayerToGroup") == 1; }));
    }
}

}  // namespace
