// The room windows of the shipped lobby, played through their buttons against a loopback game
// server: the browser's entry checks, the password input, the refusals; the map picker and the
// room form with the request they send.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/LobbyManager.h"
#include "core/MenuManager.h"
#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/NetworkClient.h"
#include "match/RoomHandler.h"
#include "match/TemplateMap.h"
#include "match/TemplateRoom.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetValue.h"
#include "platform/ui/Controls.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/UserTechnique.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UnconnectedSeams.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleNumeral.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleToggle.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"

using namespace platform;
using testing_support::LoopbackGameServer;

namespace {

// A room record as a server sends it; `password` goes in "P" (an older server's form).
std::string Room(int id, const std::string& name, int mode, bool hasPassword = false,
                 const std::string& password = "", int map = 1) {
    // The name and password go into the JSON unescaped, so they must not contain quotes or
    // backslashes. CP and MP are fixed at 1 and 4, which is where the row's "1/4" comes from.
    return "{\"N\":\"" + name + "\",\"P\":\"" + password +
           "\",\"HP\":" + (hasPassword ? "true" : "false") + ",\"M\":" + std::to_string(map) +
           ",\"ID\":" + std::to_string(id) + ",\"MP\":4,\"CP\":1,\"IA\":false,\"R\":true," +
           "\"TM\":false,\"GM\":" + std::to_string(mode) + ",\"UG\":true,\"MV\":0}";
}

// Expected texts are looked up by key in the same table the windows use, so the tests don't depend
// on the wording of a translation.
std::string T(const char* key) {
    return TranslateHandler::GetMessage(key);
}

// A test starts with the lobby open and the hub connected to the loopback server. The server
// answers with whatever `list` holds when the request arrives, so a test fills it before calling
// OpenBrowser.
class RoomScreensTest : public testing_support::GameTest {
protected:
    // The server must be listening before ConnectHub, and the lobby must be at rest before
    // OnConnectToServer. The checks are EXPECT because gtest's fatal assertions can't be used in a
    // constructor; a failed connection is recorded and the test body still runs.
    RoomScreensTest() {
        server = AddGameServer();
        LoadScene("Main");
        EXPECT_TRUE(ConnectHub(server->Port()));
        hub = StaticComponents::instance.Get();
        MenuManager::instance->OpenLobby(nullptr);
        EXPECT_TRUE(RunUntil([] {
            MenuManager* menu = MenuManager::instance.Get();
            return menu && menu->onWindow == OnWindow::Lobby && !Busy();
        }));
        lobby = LobbyManager::instance.Get();
        // As the server-choice window does once the connection is up.
        lobby->OnConnectToServer(true);
        // Reads `list` through `this` at the time of the call, so changing the member between two
        // openings changes what the browser shows.
        server->OnCall("OpenServerList", [this](LoopbackGameServer& s, const auto&) {
            s.SendCall(1, "ServerList", {list});
        });
        server->OnCall("PrivateServerList", [](LoopbackGameServer& s, const auto&) {
            s.SendCall(1, "ServerList", {"[]"});
        });
    }
    // Runs after each test over the log captured since the fixture was built, so a message from
    // loading the scene counts as much as one from the test body.
    void TearDown() override {
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(log.All()));
    }

    // The result has to be checked by the caller: a condition that isn't met within the limit of
    // 10 gives false and does not fail the test by itself.
    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done, 10.0); }
    // A fixed stretch of time for moments with no condition to wait for, such as before the next
    // click or before checking that nothing was sent.
    void Settle() { engine().RunFor(0.6); }
    static FlexibleWindow* Dialog() { return FlexibleWindow::instance.Get(); }
    static DynamicScrollWindow* Popup() { return DynamicScrollWindow::instance.Get(); }
    // A box that is open with an empty text does not count as busy, and neither does a missing
    // dialog. The constructor uses this to wait until the notices shown while loading are gone.
    static bool Busy() {
        return Dialog() && (Dialog()->OnAnimation || (Dialog()->IsOpenned && !BoxText().empty()));
    }
    static bool BoxShown() { return Dialog() && Dialog()->IsOpenned && !Dialog()->OnAnimation; }
    // Gives the text as the player reads it, after markup has been applied. A tag that still
    // appears here was therefore shown as characters. Without a dialog or a text the result is
    // empty.
    static std::string BoxText() {
        FlexibleText* text = Dialog() ? Dialog()->textComponent.Get() : nullptr;
        return text && text->text ? text->text->PlainText() : "";
    }
    // Null when the button is hidden, whether by itself or by a parent, which is how a wait
    // without a close button is recognised. The dialog must exist before this is called.
    static Button* CloseButton() {
        Button* close = Dialog()->_ui->CloseButton();
        return close && close->gameObject->ActiveInHierarchy() ? close : nullptr;
    }
    // Finds a button by its shown label, so the label has to be the translated text and not the
    // key. Hidden buttons are passed over, and the result is null if none matches. The template
    // lets it search the popup's footer as well as the dialog's.
    template <class Buttons>
    static FlexibleLayoutButton* Footer(const Buttons& buttons, const std::string& label) {
        for (const auto& entry : buttons)
            if (FlexibleLayoutButton* b = entry.Get(); b && b->tittle_text &&
                                                       b->tittle_text->text == label &&
                                                       b->gameObject->ActiveInHierarchy())
                return b;
        return nullptr;
    }
    // The browser's rows as shown, once its list is up.
    TemplateRoomManager* RoomList() {
        // Rooms and maps appear in the same popup, and the cast tells them apart: it gives null
        // while maps are shown. Null also means that the popup is closed or a dialog is still
        // animating, so waiting for a non-null result covers all of these.
        if (!Popup() || !Popup()->Oppened || (Dialog() && Dialog()->OnAnimation)) return nullptr;
        return dynamic_cast<TemplateRoomManager*>(Popup()->componentInterface.Get());
    }
    // The counterpart of RoomList, null while the popup shows rooms. A non-null result says
    // nothing about rows, so callers that click one also wait for the element count.
    TemplateMapManager* MapList() {
        if (!Popup() || !Popup()->Oppened || (Dialog() && Dialog()->OnAnimation)) return nullptr;
        return dynamic_cast<TemplateMapManager*>(Popup()->componentInterface.Get());
    }
    // Expects the lobby with no popup over it. It waits for the dialog to be gone as well as for
    // the list to be up. A failed ASSERT ends this helper and not the calling test, which goes on
    // with its next line.
    void OpenBrowser() {
        ASSERT_TRUE(UI::Click(lobby->gameObject->transform.Find("Rooms")->gameObject));
        ASSERT_TRUE(RunUntil([&] { return RoomList() && !BoxShown(); }));
        Settle();
    }
    // Clicks the row showing the room with that id.
    void ClickRoom(int id) {
        TemplateRoomManager* rows = RoomList();
        ASSERT_NE(rows, nullptr);
        // Matched by id and not by place in the list, because the browser leaves out rooms of maps
        // it doesn't know and the places then shift.
        for (const auto& row : rows->ActiveElements())
            if (row && row->data.roomId == id) {
                ASSERT_TRUE(UI::Click(row->gameObject));
                return;
            }
        FAIL() << "no row of room " << id;
    }
    // The whole text must match, and the box must have finished its animation, so a click on its
    // buttons can follow at once.
    bool WaitForBox(const std::string& text) {
        return RunUntil([&] { return BoxShown() && BoxText() == text; });
    }
    // Counts enabled inputs in the order the hierarchy gives them; the counter moves on only when
    // the tests before it hold. With a disabled input ahead of two enabled ones, index 1 is the
    // third. In the room form 0 is the name and 1 the password; in the password box 0 is its
    // single entry.
    InputField* Field(int index) {
        int i = 0;
        for (FlexibleInput* input : Dialog()->gameObject->GetComponentsInChildren<FlexibleInput>())
            if (input->Enabled() && input->inputField && i++ == index)
                return input->inputField.Get();
        return nullptr;
    }
    void Type(int field, const std::string& text) {
        InputField* input = Field(field);
        ASSERT_NE(input, nullptr);
        // Cleared first so that the typed text stands alone. The newline below ends the entry,
        // which also lets an empty text be submitted, as the case with no password needs.
        input->SetText("");
        ASSERT_TRUE(UI::Type(input->gameObject, text + "\n"));
        engine().Tick();
    }
    // The exact type is compared because GetComponentsInChildren may also return objects of a
    // derived class, and a search for the base must not pick one of those.
    template <class T>
    T* Element() {
        for (T* element : Dialog()->gameObject->GetComponentsInChildren<T>())
            if (typeid(*element) == typeid(T) && element->Enabled()) return element;
        return nullptr;
    }
    // Changes the client's own copy of the profile directly; the server has no part in it.
    void SetLevel(int level) { hub->userProfile->userData.data.userData.level = level; }
    // Adds to what is already owned, so a test running several cases clears the inventory between
    // them.
    void Own(int item) {
        APIItemInventory owned;
        owned.itemId = item;
        owned.amount = 1;
        hub->UserInventory()->itemInventory.push_back(owned);
    }
    RoomHandler* Rules() { return lobby->gameObject->GetComponent<RoomHandler>(); }

    LoopbackGameServer* server = nullptr;
    StaticComponents* hub = nullptr;
    LobbyManager* lobby = nullptr;
    testing_support::LogCapture log;
    std::string list = "[]";
};

TEST_F(RoomScreensTest, TheBrowserListsTheRoomsOfItsMapsWithTheirTextsAndALockForAPassword) {
    Rules()->data.push_back({true, -1, -1, true, 55, 2});  // map 2 only with item 55
    // Four rooms: an open one, one with the password flag, one that has a password text but no
    // flag, and one that is moved to an unknown map below.
    list = "[" + Room(11, "<b>Arena</b>", 4) + "," + Room(12, "Calm", 1, true) + "," +
           Room(13, "Old", 2, false, "kept-by-an-older-server") + "," + Room(14, "Gone", 4) + "]";
    // The search from the end hits the last room, number 14, and swaps exactly the five characters
    // of "M":1. The quote before the M keeps "GM" and "TM" from matching.
    list.replace(list.rfind("\"M\":1"), 5, "\"M\":9");  // a map this client does not have
    OpenBrowser();
    EXPECT_EQ(server->CallsNamed("OpenServerList").back().args, (NetArgs{"[1]"}))
        << "map 2 is asked for only with its item";
    TemplateRoomManager* rows = RoomList();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->ActiveElementCount(), 3) << "the room of an unknown map is left out";
    const TemplateRoom* first = rows->ActiveElements()[0].Get();
    // Replacing the opening bracket alone is enough to keep the name's tags from being read as
    // markup.
    EXPECT_EQ(first->name_text->text, "&lt;b>Arena&lt;/b>\nID:##11") << "shown as written";
    EXPECT_EQ(first->mode_text->text,
              T("mapTrainingTittle") + "\n<color=#D900D9>" + T("Unlimited") + "</color>");
    EXPECT_EQ(first->count_text->text, "1/4");
    EXPECT_EQ(rows->ActiveElements()[1]->mode_text->text,
              T("mapTrainingTittle") + "\n<color=#EABF37>" + T("Beginners") + "</color>");
    std::vector<bool> locks;
    for (const auto& row : rows->ActiveElements()) locks.push_back(row->lock->ActiveSelf());
    EXPECT_EQ(locks, (std::vector<bool>{false, true, true})) << "the flag, or an older text";
    // The footer, and the private list.
    EXPECT_NE(Footer(Popup()->horizontalButtonData, T("createRoom")), nullptr);
    ASSERT_NE(Footer(Popup()->horizontalButtonData, T("privaterooms")), nullptr);
    ASSERT_TRUE(UI::Click(Footer(Popup()->horizontalButtonData, T("privaterooms"))->gameObject));
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("PrivateServerList") == 1; }));
    // The request being counted doesn't mean that its answer has been shown, so the rows are
    // waited for separately: the three from before have to go.
    ASSERT_TRUE(RunUntil([&] { return RoomList() && RoomList()->ActiveElementCount() == 0; }));
}

TEST_F(RoomScreensTest, EntryChecksLetThePlayerJoinOrSayWhyNot) {
    struct Case {
        const char* what;
        int mode;
        int level;
        ConnectRoomSettings rules;
        bool ownsItem;
        bool arenaShowsMap;
        bool password;
        // Unset means that no password box is expected. An empty string means that the box appears
        // and is submitted without text, which is a case of its own.
        std::optional<std::string> typed;
        // The join sent with this password, or else the notice shown.
        std::optional<std::string> joinedWith;
        std::string notice;
    };
    // In these rules the second value is the item asked for on entry and the third the map the
    // arena must be showing, with -1 for no demand. The last value is the map the rule is for,
    // here 1, the one Room() uses by default.
    const ConnectRoomSettings open{false, -1, -1, true, 0, 1};
    const ConnectRoomSettings itemRule{false, 77, -1, true, 0, 1};
    const ConnectRoomSettings dimensionRule{false, 77, 1, true, 0, 1};
    // The cases sit on the limits: level 25 may still enter a Beginners room and 26 may not, and a
    // password of two characters is one short. An empty joinedWith string is a join without a
    // password; an unset one means that no join goes out.
    const std::vector<Case> cases = {
        {"an open room", 4, 60, open, false, false, false, {}, "", ""},
        {"Beginners at level 25", 1, 25, open, false, false, false, {}, "", ""},
        {"Beginners at level 26",
         1,
         26,
         open,
         false,
         false,
         false,
         {},
         {},
         T("onFailRoomDueParameters")},
        {"an item not owned", 4, 1, itemRule, false, false, false, {}, {}, T("roomError2")},
        {"an item owned", 4, 1, itemRule, true, false, false, {}, "", ""},
        {"another dimension", 4, 1, dimensionRule, true, false, false, {}, {}, T("roomError1")},
        // The map the rule names is shown: its item is not asked for.
        {"its own dimension", 4, 1, dimensionRule, false, true, false, {}, "", ""},
        {"the password typed", 4, 1, open, false, false, true, "secret", "secret", ""},
        {"a short password",
         4,
         1,
         open,
         false,
         false,
         true,
         "ab",
         {},
         "The minimum number of characters is 3"},
        {"no password typed",
         4,
         1,
         open,
         false,
         false,
         true,
         "",
         {},
         "The minimum number of characters is 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one lobby and one server, so records, inventory, level and rules are set
        // anew here. Without the clearing, the count of one ConnectRoom call would include the
        // joins of earlier cases.
        server->ClearRecords();
        hub->UserInventory()->itemInventory.clear();
        if (c.ownsItem) Own(77);
        SetLevel(c.level);
        Rules()->data = {c.rules};
        GameObject* arena = nullptr;
        if (c.arenaShowsMap) {
            // Has to exist before the room is clicked, since the entry check looks at the map the
            // arena is showing.
            arena = GameObject::Create("Gameplay Components");
            auto* registry = arena->AddComponent<GameplayComponents>();
            registry->arenaConfig = arena->AddComponent<GameplayConfiguration>();
            registry->arenaConfig->map = hub->Orvane()->Maps().GetMapById(1, 0);
        }
        list = "[" + Room(21, "Room", c.mode, c.password) + "]";
        OpenBrowser();
        ClickRoom(21);
        if (c.typed) {
            ASSERT_TRUE(WaitForBox("Input room password"));
            Type(0, *c.typed);
        }
        if (c.joinedWith) {
            ASSERT_TRUE(RunUntil([&] { return server->CountCalls("ConnectRoom") == 1; }));
            EXPECT_EQ(server->CallsNamed("ConnectRoom")[0].args, (NetArgs{21, *c.joinedWith}));
            // The server's refusal ends the wait in a notice that goes back to the list.
            server->SendCall(1, "Error", {"wrong password"});
            // The client shows its own fixed text here; the server's "wrong password" does not
            // appear in it.
            ASSERT_TRUE(WaitForBox("room is full, please connect to another one!"));
        } else {
            ASSERT_TRUE(WaitForBox(c.notice));
            // Gives a join sent by mistake the time to reach the server; read at once, the zero
            // below would prove little.
            Settle();
            EXPECT_EQ(server->CountCalls("ConnectRoom"), 0u);
        }
        ASSERT_NE(CloseButton(), nullptr);
        ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
        // Closing the notice asks for the list again, so the browser is waited for before its back
        // button leads to the lobby, where the next case begins.
        ASSERT_TRUE(RunUntil([&] { return RoomList() && !BoxShown(); }));
        Settle();
        ASSERT_TRUE(UI::Click(Popup()->UI()->backButton->gameObject));
        Settle();
        // The arena goes before the next case, whose entry check would otherwise still see its
        // map. The tick gives the destruction a frame to take effect.
        if (arena) GameObject::Destroy(arena);
        engine().Tick();
    }
}

TEST_F(RoomScreensTest, AJoinWithoutAConnectionOrLostOnTheWayEndsInANoticeThePlayerCanClose) {
    list = "[" + Room(31, "Room", 4) + "]";
    OpenBrowser();
    // The server takes the request and never answers; then the connection ends.
    ClickRoom(31);
    // The connection is cut only after the request has arrived, so the loss falls into the wait
    // for an answer and not before the join.
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("ConnectRoom") == 1; }));
    server->Disconnect();
    ASSERT_TRUE(WaitForBox("The room is unavailable"));
    ASSERT_NE(CloseButton(), nullptr);
    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    Settle();
    EXPECT_FALSE(BoxShown()) << "without a connection the list is not asked for again";
}

// From the browser's "Create room" through the map picker to the form, for the map row (and
// variant row) at those places.
class RoomFormTest : public RoomScreensTest {
protected:
    void OpenForm(int mapRow = 0, std::optional<int> variantRow = {}) {
        OpenBrowser();
        ASSERT_TRUE(UI::Click(Footer(Popup()->horizontalButtonData, T("createRoom"))->gameObject));
        ASSERT_TRUE(RunUntil([&] { return MapList() && MapList()->ActiveElementCount() > 0; }));
        Settle();
        ASSERT_TRUE(UI::Click(MapList()->ActiveElements()[mapRow]->gameObject));
        if (variantRow) {
            ASSERT_TRUE(RunUntil([&] { return MapList() && MapList()->ActiveElementCount() > 0; }));
            Settle();
            ASSERT_TRUE(UI::Click(MapList()->ActiveElements()[*variantRow]->gameObject));
        }
        // The second input field marks the form: a notice can be open too, but it has no such
        // field. The tests use the same sign whenever they wait for the form to return.
        ASSERT_TRUE(RunUntil([&] { return BoxShown() && Field(1) != nullptr; }));
    }
    // The browser's footer has a button with the same label, so the search is given the dialog's
    // buttons. It is null while the form isn't open, and CreateEnabled relies on it being there.
    FlexibleLayoutButton* CreateButton() {
        return Footer(Dialog()->horizontalButtonData, T("createRoom"));
    }
    bool CreateEnabled() { return CreateButton()->button_component->IsInteractable(); }
    // Its buttons[0] raises the player count and buttons[1] lowers it.
    FlexibleNumeral* Stepper() { return Element<FlexibleNumeral>(); }
    // Its buttons[0] steps back and buttons[1] forward through the modes, going round at either
    // end.
    FlexibleMode* Mode() { return Element<FlexibleMode>(); }
    std::vector<FlexibleToggle*> Toggles() {
        std::vector<FlexibleToggle*> found;
        for (FlexibleToggle* t : Dialog()->gameObject->GetComponentsInChildren<FlexibleToggle>())
            if (t->Enabled()) found.push_back(t);
        return found;
    }
};

// The values go out as name, password, map, player count, two that stay false in these cases, the
// two set by the toggles, mode and variant. The button must be enabled exactly when a press would
// send them, so both are checked for each case.
TEST_F(RoomFormTest, OneRuleForNameAndPasswordDecidesTheButtonAndTheTenValuesGoOut) {
    struct Case {
        const char* name;
        const char* password;
        bool passwordFirst;
        int fewer;     // presses of the player count's decrease
        int modeBack;  // presses of the mode's back button (then forward ones)
        int modeForward;
        bool togglesOff;
        bool enabled;
        NetArgs sent;
    };
    // A name needs 4 to 12 characters; a password may be empty or have 3 to 10. The modes run 4,
    // 1, 2, 3 in a circle from the first one offered: one step back from 4 gives 3, one forward
    // gives 1, and four forward come round to 4 again.
    const std::vector<Case> cases = {
        {"Arena",
         "",
         false,
         0,
         0,
         0,
         false,
         true,
         {"Arena", "", 1, 10, false, false, true, true, 4, 0}},
        {"Abc", "", false, 0, 0, 0, false, false, {}},
        // The fields hold no more than the rule allows.
        {"Abcdefghijklm",
         "abcdefghijk",
         false,
         0,
         0,
         0,
         false,
         true,
         {"Abcdefghijkl", "abcdefghij", 1, 10, false, false, true, true, 4, 0}},
        {"Abcd",
         "abc",
         false,
         9,
         1,
         0,
         true,
         true,
         {"Abcd", "abc", 1, 2, false, false, false, false, 3, 0}},
        {"Arena", "ab", false, 0, 0, 0, false, false, {}},
        // The password is checked again when the name comes after it.
        {"Arena", "ab", true, 0, 0, 0, false, false, {}},
        {"Arena",
         "",
         false,
         6,
         0,
         4,
         false,
         true,
         {"Arena", "", 1, 4, false, false, true, true, 4, 0}},
        {"Arena",
         "",
         false,
         0,
         0,
         1,
         false,
         true,
         {"Arena", "", 1, 10, false, false, true, true, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        server->ClearRecords();
        OpenForm();
        ASSERT_NE(Stepper(), nullptr);
        EXPECT_EQ(Stepper()->value_text->text, "10") << "the map's capacity";
        EXPECT_FALSE(Stepper()->buttons[0]->interactable) << "at the capacity";
        EXPECT_EQ(Mode()->value_text->text, T("Unlimited")) << "the first mode offered";
        EXPECT_FALSE(CreateEnabled());
        if (c.passwordFirst) Type(1, c.password);
        Type(0, c.name);
        if (!c.passwordFirst) Type(1, c.password);
        // The click's result is not asserted, because nine presses are one more than the count
        // allows: eight take it from 10 to 2, and the ninth meets a disabled button.
        for (int i = 0; i < c.fewer; ++i) UI::Click(Stepper()->buttons[1]->gameObject);
        if (c.fewer >= 8) {
            EXPECT_FALSE(Stepper()->buttons[1]->interactable) << "at two players";
            EXPECT_TRUE(Stepper()->buttons[0]->interactable);
        }
        for (int i = 0; i < c.modeBack; ++i) ASSERT_TRUE(UI::Click(Mode()->buttons[0]->gameObject));
        for (int i = 0; i < c.modeForward; ++i)
            ASSERT_TRUE(UI::Click(Mode()->buttons[1]->gameObject));
        // The toggles start on, as the cases that leave them alone send true, so one click on each
        // turns it off.
        if (c.togglesOff) {
            for (FlexibleToggle* toggle : Toggles()) {
                ASSERT_TRUE(UI::Click(toggle->toggle->gameObject));
            }
        }
        EXPECT_EQ(CreateEnabled(), c.enabled);
        // The button is pressed all the same: a disabled one sends nothing.
        CreateButton()->OnClick();
        if (c.enabled) {
            ASSERT_TRUE(RunUntil([&] { return server->CountCalls("CreateRoom") == 1; }));
            EXPECT_EQ(server->CallsNamed("CreateRoom")[0].args, c.sent);
            ASSERT_TRUE(WaitForBox(T("createRoomMessage")));
            EXPECT_EQ(CloseButton(), nullptr) << "the wait has no close button of its own";
            // Refused: the wait ends in a notice, and the form opens again.
            server->SendCall(1, "Error", {"a <b>name</b> taken"});
            // Unlike a refused join, this notice carries the server's reason. Its tags are still
            // there in the plain text, so they were shown as characters and not applied.
            ASSERT_TRUE(WaitForBox("Error on create room: a <b>name</b> taken"));
            ASSERT_NE(CloseButton(), nullptr);
            ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
            ASSERT_TRUE(RunUntil([&] { return BoxShown() && Field(1) != nullptr; }));
            EXPECT_FALSE(CreateEnabled()) << "the form starts empty again";
        } else {
            // Time for a request sent by mistake to arrive. The form must also still be open,
            // since a disabled button neither sends nor closes anything.
            Settle();
            EXPECT_EQ(server->CountCalls("CreateRoom"), 0u);
            EXPECT_TRUE(BoxShown());
        }
        // The form's close goes back to the maps, and their back button to the browser.
        ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
        ASSERT_TRUE(RunUntil([&] { return MapList() != nullptr; }));
        Settle();
        ASSERT_TRUE(UI::Click(Popup()->UI()->backButton->gameObject));
        ASSERT_TRUE(RunUntil([&] { return RoomList() != nullptr; }));
        Settle();
        ASSERT_TRUE(UI::Click(Popup()->UI()->backButton->gameObject));
        Settle();
    }
}

TEST_F(RoomFormTest, AMapWithVariantsAsksForOneOfTheSelectableOnes) {
    // Map 7 with three variants, the first not selectable (its entry is shown by its first
    // variant, which must be selectable: the entry's own first variant stays listed).
    MapVariation seven;
    seven.id = 7;
    for (int i = 0; i < 3; ++i) {
        ::Map variant = *hub->Orvane()->Maps().GetMapById(1, 0);
        // The variant is a copy of map 1's first one, so fields not set here keep usable values.
        variant.id = 7;
        variant.themeHash = std::vector<std::string>{"Beginners", "Intermediary", "Advanced"}[i];
        variant.playerQuantity = 6 + i;
        // The middle variant, with room for 7, is the one that can't be selected. The list then
        // holds the variants 0 and 2, and row numbers no longer equal variant numbers.
        variant.isSelectable = i != 1;
        seven.maps.push_back(variant);
    }
    hub->Orvane()->maps.mapList.push_back(seven);
    // A rule for map 7 that asks for no item.
    Rules()->data.push_back({false, -1, -1, true, 0, 7});
    OpenBrowser();
    ASSERT_TRUE(UI::Click(Footer(Popup()->horizontalButtonData, T("createRoom"))->gameObject));
    ASSERT_TRUE(RunUntil([&] { return MapList() && MapList()->ActiveElementCount() == 2; }));
    Settle();
    ASSERT_TRUE(UI::Click(MapList()->ActiveElements()[1]->gameObject));
    // There are two maps and also two selectable variants, so the count alone can't show that the
    // list has changed. The first row's title tells which of them is up.
    ASSERT_TRUE(RunUntil([&] {
        return MapList() && MapList()->ActiveElementCount() == 2 &&
               MapList()->ActiveElements()[0]->data.Tittle == T("Beginners");
    }));
    Settle();
    EXPECT_EQ(MapList()->ActiveElements()[1]->data.Tittle, T("Advanced"));
    // The variants' back button shows the maps again.
    ASSERT_TRUE(UI::Click(Popup()->UI()->backButton->gameObject));
    ASSERT_TRUE(RunUntil([&] {
        return MapList() && MapList()->ActiveElements()[0]->data.Tittle == T("mapTrainingTittle");
    }));
    Settle();
    ASSERT_TRUE(UI::Click(MapList()->ActiveElements()[1]->gameObject));
    ASSERT_TRUE(RunUntil([&] { return MapList() && MapList()->ActiveElementCount() == 2; }));
    Settle();
    ASSERT_TRUE(UI::Click(MapList()->ActiveElements()[1]->gameObject));
    ASSERT_TRUE(RunUntil([&] { return BoxShown() && Field(1) != nullptr; }));
    // The third variant's capacity, 6 + 2, and not that of the map's first variant.
    EXPECT_EQ(Stepper()->value_text->text, "8");
    Type(0, "Seven");
    ASSERT_TRUE(UI::Click(CreateButton()->gameObject));
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("CreateRoom") == 1; }));
    // The last value is 2, the variant's place among all three, although the row clicked was
    // number 1.
    EXPECT_EQ(server->CallsNamed("CreateRoom")[0].args,
              (NetArgs{"Seven", "", 7, 8, false, false, true, true, 4, 2}));
}

TEST_F(RoomFormTest, ABeginnersRoomAboveItsLevelOrWithoutAConnectionEndsInANotice) {
    SetLevel(26);
    OpenForm();
    Type(0, "Arena");
    // [Unlimited, Beginners, ...]: one step forward.
    ASSERT_TRUE(UI::Click(Mode()->buttons[1]->gameObject));
    // The button is enabled despite the level: the mode's limit is checked when it is pressed, and
    // the notice comes from the client without a request.
    ASSERT_TRUE(UI::Click(CreateButton()->gameObject));
    ASSERT_TRUE(WaitForBox(T("onFailRoomDueParameters")));
    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    ASSERT_TRUE(RunUntil([&] { return BoxShown() && Field(1) != nullptr; }));
    EXPECT_EQ(server->CountCalls("CreateRoom"), 0u);

    // The connection goes while the form is open.
    SetLevel(1);
    Type(0, "Arena");
    server->Disconnect();
    // The client notices the loss some time after the server closes, and the button must be
    // pressed once it has.
    ASSERT_TRUE(RunUntil([&] { return !hub->networkClient->IsConnected(); }));
    ASSERT_TRUE(UI::Click(CreateButton()->gameObject));
    ASSERT_TRUE(WaitForBox("Error on create room"));
    ASSERT_NE(CloseButton(), nullptr);
    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    Settle();
    // This notice does not lead back to the form, in contrast to the one about the level above.
    EXPECT_FALSE(BoxShown());
}

}  // namespace
