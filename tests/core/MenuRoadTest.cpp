// The road from the start-up window to the lobby as a player takes it, against the stand-in's web
// backend (or a scripted one for the failures it never gives): which window shows, what it says
// and which buttons can be pressed, through the toolkit's own clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Experience.h"
#include "core/GameSettings.h"
#include "core/GooglePlayLogin.h"
#include "core/InitializeManager.h"
#include "core/ItemServiceManager.h"
#include "core/LobbyManager.h"
#include "core/LobbyUser.h"
#include "core/Login.h"
#include "core/MenuManager.h"
#include "core/PHPService.h"
#include "core/PatcherManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserData.h"
#include "core/UserProfile.h"
#include "core/YoutubeManager.h"
#include "core/YoutubeVideo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/Links.h"
#include "platform/services/PlatformSignIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackBackend.h"
#include "tests/support/TestEngine.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/WebBackend.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"

using namespace platform;
using testing_support::LoopbackBackend;
using testing_support::ScriptedReply;

namespace {

class MenuRoadTest : public testing_support::GameTest {
protected:
    MenuRoadTest() {
        EXPECT_TRUE(web.Start(0));
        baseURL = web.BaseURL();
        Prepare();
    }
    // As the program applies its server options: before anything of the scene starts.
    void Prepare() {
        SceneManager::SceneLoaded().Add([this](const Scene&) {
            if (StaticComponents* hub = StaticComponents::instance.Get()) {
                hub->PHPService->baseURL = baseURL;
                if (!version.empty()) hub->version = version;
            }
        });
        PlatformSignIn::Instance().UsePlayerId("g-road");
    }
    // A new run of the program on the same install (its settings folder).
    void Restart() {
        RestartEngine();
        ASSERT_TRUE(RegisterGameContent(content));
        Prepare();
    }
    ~MenuRoadTest() override { web.Stop(); }

    StaticComponents* Hub() { return StaticComponents::instance.Get(); }
    FlexibleWindow* Dialog() { return FlexibleWindow::instance.Get(); }
    void Settle() { engine().RunFor(0.6); }
    bool Wait(const std::function<bool()>& done) { return engine().RunUntil(done, 5.0); }

    InitializeManager* StartWindow() {
        return GameObject::FindObjectOfType<InitializeManager>(true);
    }
    Button* StartPlay() { return StartWindow()->_ui.play_button.Get(); }
    std::string StartPlayText() { return StartWindow()->_ui.play_button_text->text; }
    // The start-up window with its data in.
    void OpenStartWindow() {
        LoadScene(kStartScene);
        ASSERT_TRUE(Wait([&] { return StartPlay()->IsInteractable(); }));
        EXPECT_EQ(StartPlayText(), "Play");
    }
    // Through the start-up window's "Play" to the title menu.
    void OpenTitle() {
        OpenStartWindow();
        ASSERT_TRUE(UI::Click(StartPlay()->gameObject));
        ASSERT_TRUE(Wait([&] { return MenuOn(OnWindow::Patcher); }));
        Settle();
    }
    bool MenuOn(OnWindow window) {
        MenuManager* menu = MenuManager::instance.Get();
        return menu && menu->onWindow == window;
    }
    GameObject* TitleButton() {
        return PatcherManager::instance->gameObject->transform.Find("Login")->gameObject;
    }
    std::string TitleButtonText() { return PatcherManager::instance->button_text->text; }

    // The box shown, its animation over: its title and its text.
    bool BoxShown() { return Dialog() && Dialog()->IsOpenned && !Dialog()->OnAnimation; }
    std::string BoxTitle() {
        GameObject* title = UI::Find(Dialog()->gameObject, "Window/Background/Tittle/Text");
        return title ? title->GetComponent<Text>()->PlainText() : "";
    }
    std::string BoxText() {
        FlexibleText* text = Dialog()->textComponent.Get();
        return text && text->text ? text->text->text : "";
    }
    Button* CloseButton() {
        Button* close = Dialog()->_ui->CloseButton();
        return close && close->gameObject->ActiveInHierarchy() ? close : nullptr;
    }
    Button* Footer(const std::string& label) {
        for (const auto& entry : Dialog()->horizontalButtonData)
            if (FlexibleLayoutButton* b = entry.Get(); b && b->tittle_text &&
                                                       b->tittle_text->text == label &&
                                                       b->gameObject->ActiveInHierarchy())
                return b->button_component.Get();
        return nullptr;
    }
    bool WaitForBox(const std::string& text) {
        return Wait([&] { return BoxShown() && BoxText() == text; });
    }
    void Close() {
        ASSERT_NE(CloseButton(), nullptr) << "the box has no close button";
        ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
        Settle();
    }
    InputField* InputBox() {
        for (FlexibleInput* input : Dialog()->gameObject->GetComponentsInChildren<FlexibleInput>())
            if (input->inputField && input->inputField->gameObject->ActiveInHierarchy())
                return input->inputField.Get();
        return nullptr;
    }
    void Type(const std::string& text) {
        ASSERT_NE(InputBox(), nullptr);
        InputBox()->SetText("");
        ASSERT_TRUE(UI::Type(InputBox()->gameObject, text + "\n"));
        engine().Tick();
    }

    // Registers through the form and opens the lobby.
    void SignInToLobby() {
        OpenTitle();
        ASSERT_TRUE(UI::Click(TitleButton()));
        ASSERT_TRUE(WaitForBox(Login::kNotFound));
        Close();
        Type("roadster");
        ASSERT_TRUE(UI::Click(Footer("Register")->gameObject));
        ASSERT_TRUE(Wait([&] { return Hub()->ConnectedToAccount && !BoxShown(); }));
        Settle();
        ASSERT_TRUE(UI::Click(TitleButton()));
        ASSERT_TRUE(Wait([&] { return MenuOn(OnWindow::Lobby); }));
        Settle();
    }
    LobbyManager* Lobby() { return LobbyManager::instance.Get(); }
    GameObject* LobbyButton(const char* name) {
        return Lobby()->gameObject->transform.Find(name)->gameObject;
    }
    GameObject* TitlePart(const char* name) {
        return PatcherManager::instance->gameObject->transform.Find(name)->gameObject;
    }
    // The texts of the list popup's shown rows.
    std::vector<std::string> PopupRows(const char* textName) {
        std::vector<std::string> rows;
        DynamicScrollWindow* popup = DynamicScrollWindow::instance.Get();
        if (!popup || !popup->UI() || !popup->UI()->Scroll()) return rows;
        for (Text* text : popup->UI()->Scroll()->gameObject->GetComponentsInChildren<Text>())
            if (text->gameObject->Name() == textName) rows.push_back(text->text);
        return rows;
    }
    int Coin(CoinType type) {
        const APICoin* coin = Hub()->userProfile->GetCoin(type);
        return coin ? coin->value : -1;
    }

    standin::EventLog standinLog{false};
    standin::Accounts accounts;
    standin::WebBackend web{accounts, standinLog};
    std::string baseURL;
    std::string version;
};

TEST_F(MenuRoadTest, TheFirstRunRegistersThroughTheFormAndTheSecondGoesStraightToTheLobby) {
    OpenTitle();
    EXPECT_EQ(TitleButtonText(), "Login");
    // The silent sign-in of the start-up window gave the account key.
    EXPECT_EQ(Hub()->userProfile->socialKey, "g-road");
    ASSERT_TRUE(UI::Click(TitleButton()));
    ASSERT_TRUE(WaitForBox(Login::kNotFound));
    Close();
    // The registration form: a nickname of 6 characters keeps "Register" unusable, 7 make it
    // usable, and an invalid one after a valid one disables it again but keeps the valid one.
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxTitle(), "Register");
    ASSERT_NE(Footer("Register"), nullptr);
    EXPECT_FALSE(Footer("Register")->IsInteractable());
    Type("sixsix");
    EXPECT_FALSE(Footer("Register")->IsInteractable());
    Type("roadster");
    EXPECT_TRUE(Footer("Register")->IsInteractable());
    Type("sixsix");
    EXPECT_FALSE(Footer("Register")->IsInteractable());
    Type("roadster");
    ASSERT_TRUE(UI::Click(Footer("Register")->gameObject));
    ASSERT_TRUE(Wait([&] { return Hub()->ConnectedToAccount && !BoxShown(); }));
    Settle();
    EXPECT_EQ(TitleButtonText(), "Lobby");
    EXPECT_EQ(Hub()->userProfile->userNickname, "roadster");
    ASSERT_TRUE(UI::Click(TitleButton()));
    ASSERT_TRUE(Wait([&] { return MenuOn(OnWindow::Lobby); }));
    Settle();
    // The card of a new account and the lobby's buttons: no game server yet, so no rooms or chat.
    LobbyManager* lobby = LobbyManager::instance.Get();
    LobbyUser* card = lobby->LobbyUser();
    EXPECT_EQ(card->nickname_text->text, "<color=#FFD11B> roadster</color> ");
    EXPECT_EQ(card->level_text->text, "1");
    EXPECT_EQ(card->experience_text->text, "XP <color=#FFD11B>0</color>");
    EXPECT_EQ(card->userId_text->text,
              "<color=white>ID:</color> #" +
                  std::to_string(Hub()->userProfile->userData.data.sessionToken.token.user_id));
    EXPECT_TRUE(lobby->gameObject->transform.Find("Play")
                    ->gameObject->GetComponent<Button>()
                    ->IsInteractable());
    EXPECT_FALSE(lobby->buttonRoom->IsInteractable());
    EXPECT_FALSE(lobby->buttonChat->IsInteractable());
    // The lobby's back button returns to the title menu, which now reads "Lobby".
    ASSERT_TRUE(UI::Click(lobby->gameObject->transform.Find("Back")->gameObject));
    ASSERT_TRUE(Wait([&] { return MenuOn(OnWindow::Patcher); }));

    // A second run of the same install: a fresh engine, the same stand-in, straight to the lobby.
    Restart();
    OpenTitle();
    ASSERT_TRUE(UI::Click(TitleButton()));
    ASSERT_TRUE(Wait([&] { return Hub()->ConnectedToAccount && !BoxShown(); }));
    Settle();
    EXPECT_EQ(TitleButtonText(), "Lobby");
    EXPECT_EQ(Hub()->userProfile->userNickname, "roadster");
}

// Only an unknown key leads to the registration form; a server error or no answer says so and
// leaves the player at the title menu, still signed out.
TEST_F(MenuRoadTest, OnlyAnUnknownKeyLeadsToRegistrationOtherLoginFailuresReturnToTheTitle) {
    struct Case {
        const char* what;
        ScriptedReply login;
        bool registers;
    };
    const std::vector<Case> cases{
        {"unknown key (401)", ScriptedReply(401, R"({"data":{"message":"no","code":401}})"), true},
        {"server error (500)", ScriptedReply(500, "oops"), false},
        {"no answer", ScriptedReply::Close(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        OpenTitle();
        LoopbackBackend scripted;
        scripted.Answer("POST", "/api/login", c.login);
        Hub()->PHPService->baseURL = scripted.BaseURL() + "api/";
        ASSERT_TRUE(UI::Click(TitleButton()));
        const std::string shown = c.registers ? Login::kNotFound : Login::kFailed;
        ASSERT_TRUE(WaitForBox(shown));
        Close();
        if (c.registers) {
            EXPECT_TRUE(BoxShown());
            EXPECT_EQ(BoxTitle(), "Register");
        } else {
            EXPECT_FALSE(BoxShown()) << BoxTitle();
            EXPECT_TRUE(MenuOn(OnWindow::Patcher));
            EXPECT_EQ(TitleButtonText(), "Login");
        }
        EXPECT_FALSE(Hub()->ConnectedToAccount);
    }
}

TEST_F(MenuRoadTest, ARegistrationRefusedForItsNameShowsTheFormAgainAndOtherRefusalsCanBeClosed) {
    for (int code : {422, 500}) {
        SCOPED_TRACE(code);
        Restart();
        OpenTitle();
        LoopbackBackend scripted;
        scripted.Answer("POST", "/api/login", ScriptedReply(401, "{}"));
        scripted.Answer("POST", "/api/register", ScriptedReply(code, "{}"));
        Hub()->PHPService->baseURL = scripted.BaseURL() + "api/";
        ASSERT_TRUE(UI::Click(TitleButton()));
        ASSERT_TRUE(WaitForBox(Login::kNotFound));
        Close();
        Type("roadster");
        ASSERT_TRUE(UI::Click(Footer("Register")->gameObject));
        // The wait box never stays without a way out.
        const std::string refused =
            code == 422 ? TranslateHandler::GetMessage("nameAlreadyInUse") : Login::kFailed;
        ASSERT_TRUE(WaitForBox(refused));
        Close();
        if (code == 422) {
            ASSERT_TRUE(BoxShown());
            EXPECT_EQ(BoxTitle(), "Register");
            EXPECT_FALSE(Footer("Register")->IsInteractable()) << "a new, empty form";
        } else {
            EXPECT_FALSE(BoxShown());
        }
    }
}

// The version gate: the data first (a press before it arrives never locks the player out), then
// the exact version, then the menu scene.
TEST_F(MenuRoadTest, ThePlayButtonWaitsForTheDataThenStopsAnOutOfDateBuildAndLetsACurrentOneIn) {
    // Before the data: the authored default version differs from this build's, yet the player
    // is told to wait, not to update; two presses start one new request only.
    {
        LoopbackBackend scripted;
        scripted.Answer("GET", "/api/startup", ScriptedReply(503, "{}"));
        baseURL = scripted.BaseURL() + "api/";
        version = "2";
        LoadScene(kStartScene);
        ASSERT_TRUE(Wait([&] { return scripted.FinishedCount() == 1; }));
        engine().RunFor(0.2);
        EXPECT_FALSE(BoxShown()) << "a failure other than no answer shows nothing";
        EXPECT_EQ(StartPlayText(), "Loading..");
        // The new request stays unanswered while the player presses again.
        scripted.Answer("GET", "/api/startup", ScriptedReply(503, "{}").Held());
        // The shipped button waits for the data; the gate holds for a press however it comes.
        EXPECT_FALSE(StartPlay()->IsInteractable());
        StartWindow()->Open();
        ASSERT_TRUE(WaitForBox("Fetching server data, please wait"));
        EXPECT_EQ(BoxTitle(), "sync data");
        StartWindow()->Open();
        ASSERT_TRUE(WaitForBox("Fetching server data, please wait"));
        // The held request reaches the server over a real socket; then no third may follow.
        ASSERT_TRUE(Wait([&] { return scripted.RequestCount() >= 2; }));
        engine().RunFor(0.5);
        EXPECT_EQ(scripted.RequestCount(), 2u);
        scripted.Release("/api/startup");
        ASSERT_TRUE(Wait([&] { return scripted.FinishedCount() == 2; }));
        EXPECT_EQ(SceneManager::GetActiveScene().name, kStartScene);
    }
    // An out-of-date build: "UPDATE", whose one button opens the store page and never closes it.
    baseURL = web.BaseURL();
    version = "1.0";
    Restart();
    OpenStartWindow();
    ASSERT_TRUE(UI::Click(StartPlay()->gameObject));
    ASSERT_TRUE(Wait([&] { return BoxShown() && BoxTitle() == "UPDATE"; }));
    EXPECT_EQ(BoxText(), TranslateHandler::GetMessage("updateMessage"));
    EXPECT_EQ(CloseButton(), nullptr);
    ASSERT_NE(Footer("Update"), nullptr);
    ASSERT_TRUE(UI::Click(Footer("Update")->gameObject));
    engine().RunFor(2);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(SceneManager::GetActiveScene().name, kStartScene);
    const auto& opened = engine().GetOrAddSystem<LinkService>()->opened;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), "https://127.0.0.1/store/arena-client");

    // A current build: the fade, then the menu scene with the title menu.
    version.clear();
    Restart();
    OpenStartWindow();
    ASSERT_TRUE(UI::Click(StartPlay()->gameObject));
    ASSERT_TRUE(Wait([&] { return SceneManager::GetActiveScene().name == kMainScene; }));
    ASSERT_TRUE(Wait([&] { return MenuOn(OnWindow::Patcher); }));
    EXPECT_EQ(TitleButtonText(), "Login");
}

TEST_F(MenuRoadTest, AStartUpRequestWithoutAnAnswerIsAskedAgainASecondAfterItsNoticeIsClosed) {
    LoopbackBackend scripted;
    scripted.Answer("GET", "/api/startup", ScriptedReply::Close());
    baseURL = scripted.BaseURL() + "api/";
    LoadScene(kStartScene);
    ASSERT_TRUE(WaitForBox("Check your internet connection"));
    EXPECT_EQ(BoxTitle(), "Error");
    EXPECT_EQ(scripted.RequestCount(), 1u);
    scripted.Answer("GET", "/api/startup", ScriptedReply(200, R"({"data":{"news":[],
        "youtuber_videos":[],"general_coins":[],"last_path":{"path":"1","description":""}}})"));
    Close();
    // Close settles 0.6 s; 0.3 s more stays short of the second that follows the close.
    engine().RunFor(0.3);
    EXPECT_EQ(scripted.RequestCount(), 1u) << "not before a second has passed";
    ASSERT_TRUE(Wait([&] { return StartPlay()->IsInteractable(); }));
    EXPECT_EQ(scripted.RequestCount(), 2u);
    EXPECT_EQ(StartPlayText(), "Play");
}

TEST_F(MenuRoadTest, ABannedAccountStaysAtTheTitleMenu) {
    OpenTitle();
    ASSERT_TRUE(UI::Click(TitleButton()));
    ASSERT_TRUE(WaitForBox(Login::kNotFound));
    Close();
    Type("roadster");
    ASSERT_TRUE(UI::Click(Footer("Register")->gameObject));
    ASSERT_TRUE(Wait([&] { return Hub()->ConnectedToAccount && !BoxShown(); }));
    Settle();
    for (int enabled : {0, 2}) {
        Hub()->userProfile->userData.data.userData.enabled = enabled;
        ASSERT_TRUE(UI::Click(TitleButton()));
        ASSERT_TRUE(Wait([&] { return BoxShown(); }));
        EXPECT_EQ(BoxTitle(), "Banned");
        Close();
        EXPECT_TRUE(MenuOn(OnWindow::Patcher));
    }
}

TEST_F(MenuRoadTest, TheTitleMenuShowsTheNewsOnceAsAlternatingYellowAndWhiteLines) {
    OpenTitle();
    std::vector<std::string> lines = PatcherManager::instance->NewsLines();
    const APINoticeData* news = Hub()->gameSettings->GetNoticeData("English");
    ASSERT_NE(news, nullptr);
    ASSERT_GE(news->data.size(), 3u);
    ASSERT_EQ(lines.size(), news->data.size());
    EXPECT_EQ(lines[0], news->data[0].insert_t + ": " + news->data[0].message);
    Transform& list = PatcherManager::instance->_news->gameObject->transform;
    for (int i = 0; i < 3; ++i) {
        Color color = list.GetChild(i)->gameObject->GetComponent<Text>()->color;
        Color want = i % 2 == 0 ? PatcherManager::kNewsYellow : PatcherManager::kNewsWhite;
        EXPECT_EQ(color.g, want.g) << i;
        EXPECT_EQ(color.b, want.b) << i;
    }
}

TEST_F(MenuRoadTest, TheNewsButtonListsTheNewsAndTheVideosComeInTheOrderTheirThumbnailsArrive) {
    OpenTitle();
    ASSERT_TRUE(UI::Click(TitlePart("News")));
    Settle();
    EXPECT_EQ(PopupRows("Message"),
              (std::vector<std::string>{"Welcome to the stand-in servers",
                                        "The second sample character wears a red coat",
                                        "Gift codes are redeemed in the lobby"}));
    DynamicScrollWindow::instance->ExternalClose(nullptr);
    Settle();

    // The thumbnails come from a video service whose answers the test lets go one by one.
    LoopbackBackend thumbnails;
    const std::string path = "/api/videos/thumbnail/standin-video-";
    for (const char* n : {"1", "2", "3"})
        thumbnails.Answer("GET", path + n, ScriptedReply(200, "BM picture").Held());
    Hub()->PHPService->baseURL = thumbnails.BaseURL() + "api/";
    ASSERT_TRUE(UI::Click(TitlePart("Videos")));
    ASSERT_TRUE(Wait([&] { return thumbnails.RequestCount() == 3; }));
    YoutubeManager* videos = PatcherManager::instance->_youtubeManager.Get();
    std::vector<std::vector<std::string>> seen;
    for (const char* n : {"2", "1", "3"}) {
        thumbnails.Release(path + n);
        const size_t expected = seen.size() + 1;
        ASSERT_TRUE(Wait([&] { return PopupRows("Tittle").size() == expected; })) << n;
        Settle();
        seen.push_back(PopupRows("Tittle"));
    }
    EXPECT_EQ(seen.back(),
              (std::vector<std::string>{"Combos in three steps", "How to charge energy",
                                        "Flying over the pit"}));
    EXPECT_EQ(seen.front(), std::vector<std::string>{"Combos in three steps"});
    EXPECT_EQ(videos->initializedData, (std::vector<size_t>{1, 0, 2}));
    // A second press in the same window finds nothing to add and downloads nothing.
    ASSERT_TRUE(UI::Click(TitlePart("Videos")));
    Settle();
    EXPECT_EQ(thumbnails.RequestCount(), 3u);
    EXPECT_EQ(videos->initializedData.size(), 3u);
    // A row opens its video's watch page.
    videos->OpenYoutubeURL(videos->GetInitializedData()[1], 1);
    const auto& opened = engine().GetOrAddSystem<LinkService>()->opened;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), "https://127.0.0.1/watch?v=standin-video-2");
}

TEST(FeaturedVideos, OnlyAVideoIdGoesIntoTheWatchAddressAndNothingElseIsOpened) {
    struct Case {
        const char* id;
        const char* address;
    };
    for (const Case& c : std::vector<Case>{
             {"dQw-4_9WgXcQ", "https://v.test/watch?v=dQw-4_9WgXcQ"},
             {"", ""},
             {"a b", ""},
             {"x&list=evil", ""},
             {"../../settings", ""},
             {"javascript:alert(1)", ""},
         })
        EXPECT_EQ(YoutubeManager::WatchAddress("https://v.test/watch", c.id), c.address) << c.id;
    EXPECT_EQ(YoutubeManager::WatchAddress("https://v.test/watch", std::string(65, 'a')), "");
}

TEST_F(MenuRoadTest, GiftCodesAreCheckedForLengthSentAsOnePathSegmentAndEachResultAsksAgain) {
    SignInToLobby();
    ASSERT_TRUE(UI::Click(LobbyButton("Code")));
    Settle();
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxTitle(), TranslateHandler::GetMessage("code"));
    // Too short: refused here, no request.
    Type("ab");
    Settle();
    EXPECT_EQ(BoxTitle(), TranslateHandler::GetMessage("invalidCode"));
    Close();
    ASSERT_NE(InputBox(), nullptr) << "the code is asked for again";
    // A code with a blank and a slash is one segment; it is redeemed once, and the strip's
    // balances are the reply's before the notice shows.
    const int before = Coin(CoinType::coin1);
    Type("TWO COINS/2");
    ASSERT_TRUE(
        Wait([&] { return BoxShown() && BoxTitle() == TranslateHandler::GetMessage("sucess"); }));
    EXPECT_EQ(Coin(CoinType::coin1), before + 1);
    Close();
    Type("TWO COINS/2");
    ASSERT_TRUE(Wait([&] { return BoxShown() && BoxTitle() == "error"; }));
    EXPECT_EQ(BoxText(), TranslateHandler::GetMessage("errorCode1")) << "used already (422)";
    Close();
    Type("NOSUCHCODE");
    ASSERT_TRUE(Wait([&] { return BoxShown() && BoxTitle() == "error"; }));
    EXPECT_EQ(BoxText(), TranslateHandler::GetMessage("errorCode2")) << "unknown (404)";
    Close();

    // The other results, from a scripted backend: the path as sent, and each code's message.
    LoopbackBackend scripted;
    Hub()->PHPService->baseURL = scripted.BaseURL() + "api/";
    struct Case {
        const char* typed;
        const char* path;
        ScriptedReply reply;
        const char* message;
    };
    const std::vector<Case> cases{
        {"abc", "/api/code/abc", ScriptedReply(401, "{}"), "Unauthorized"},
        {"a b/c?d", "/api/code/a%20b%2Fc%3Fd", ScriptedReply(403, "{}"), ""},
        {"twelve-chars", "/api/code/twelve-chars", ScriptedReply::Close(), ""},
        // The field takes at most 12 characters.
        {"thirteen-char", "/api/code/thirteen-cha", ScriptedReply(404, "{}"), "errorCode2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        scripted.AnswerAll(c.reply);
        const size_t sent = scripted.RequestCount();
        Type(c.typed);
        ASSERT_TRUE(Wait([&] { return BoxShown() && BoxTitle() == "error"; }));
        ASSERT_EQ(scripted.RequestCount(), sent + 1);
        EXPECT_EQ(scripted.Requests().back().path, c.path);
        const std::string message = c.message;
        EXPECT_EQ(BoxText(),
                  message == "errorCode2" ? TranslateHandler::GetMessage(message) : message);
        Close();
    }
    // The input box's close button ends the loop.
    ASSERT_NE(CloseButton(), nullptr);
    ASSERT_TRUE(UI::Click(CloseButton()->gameObject));
    Settle();
    EXPECT_FALSE(BoxShown());
}

TEST_F(MenuRoadTest, ThePlayChainAsksForWhatIsMissingFirstAndStartsAgainWhenItIsThere) {
    SignInToLobby();
    LobbyManager* lobby = Lobby();
    int played = 0;
    LobbyManager::SlotState slots = LobbyManager::SlotState::NoSlot;
    lobby->slotState = [&] { return slots; };
    lobby->playOrConnect = [&] { ++played; };
    struct Case {
        LobbyManager::SlotState slots;
        const char* notice;
    };
    for (const Case& c : std::vector<Case>{
             {LobbyManager::SlotState::NoSlot,
              "Você não tem nenhum personagem criado, crie um para prosseguir."},
             {LobbyManager::SlotState::NoSelection, "Selecione um slot para prosseguir."}}) {
        slots = c.slots;
        ASSERT_TRUE(UI::Click(LobbyButton("Play")));
        ASSERT_TRUE(WaitForBox(c.notice));
        EXPECT_EQ(BoxTitle(), "Attention");
        Close();
        EXPECT_FALSE(BoxShown());
    }
    EXPECT_EQ(played, 0);
    slots = LobbyManager::SlotState::Ready;
    // A slot whose server character does not come: the wait box says so and can be closed.
    Hub()->UserData()->currentSlot = 99;
    ASSERT_TRUE(UI::Click(LobbyButton("Play")));
    ASSERT_TRUE(WaitForBox("ERROR: the character could not be loaded (code 404)"));
    Close();
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(played, 0);
    // With a slot whose character is there: the item lists are downloaded first, then the chain
    // goes on by itself.
    Hub()->UserData()->currentSlot = 1;
    ASSERT_TRUE(UI::Click(LobbyButton("Play")));
    ASSERT_TRUE(Wait([&] { return played == 1; }));
    EXPECT_TRUE(ItemServiceManager::Instance()->IsSynchonized());
    // Rooms need the game server: the button cannot be pressed, and asked all the same it says so.
    EXPECT_FALSE(UI::Click(LobbyButton("Rooms")));
    lobby->OpenRooms();
    ASSERT_TRUE(WaitForBox("Connect to server first..."));
    EXPECT_EQ(BoxTitle(), "Error");
}

TEST(MenuShell, TheCanvasScaleFollowsTheAspectClass) {
    struct Case {
        int aspectClass;
        float scale;
    };
    for (const Case& c : std::vector<Case>{{13, 0},
                                           {15, 0.64f},
                                           {16, 0.64f},
                                           {17, 0.59f},
                                           {18, 0.59f},
                                           {19, 0},
                                           {20, 0.54f},
                                           {21, 0}}) {
        EXPECT_EQ(MenuManager::CanvasScaleOf(c.aspectClass), c.scale) << c.aspectClass;
    }
}

TEST(LobbyCard, TheExperienceTextAndBarFollowTheTableAndAFlatStepLeavesTheBarEmpty) {
    EXPECT_EQ(LobbyUser::ExperienceText(123), "XP <color=#FFD11B>1230</color>");
    Experience table;
    table.experienceTable = {{0, 100}, {100, 0}, {100, 50}, {150, 0}};
    struct Case {
        int level, experience;
        float fill;
    };
    for (const Case& c :
         std::vector<Case>{{0, 50, 0.5f}, {0, 75, 0.25f}, {0, 0, 1}, {1, 100, 0}, {2, 125, 0.5f}}) {
        EXPECT_FLOAT_EQ(LobbyUser::ExperienceFill(table, c.level, c.experience), c.fill)
            << "level " << c.level << ", experience " << c.experience;
    }
}

class ReviewPromptTest : public testing_support::EngineTest {};

TEST_F(ReviewPromptTest, IsAskedAtTheSecondCallThenAtEveryThirdAndNotWhenTheFlowFails) {
    auto* login = GameObject::Create("Sign-in")->AddComponent<GooglePlayLogin>();
    PlatformSignIn& platform = PlatformSignIn::Instance();
    const std::vector<int> launchedAfter{0, 1, 2, 2, 2, 3, 3, 3, 4};
    for (size_t call = 0; call < launchedAfter.size(); ++call) {
        login->RequestReview();
        engine().Tick();
        engine().Tick();
        EXPECT_EQ(platform.ReviewLaunches(), launchedAfter[call]) << "call " << call + 1;
    }
    platform.SetReviewFails(true);
    for (int call = 10; call <= 12; ++call) login->RequestReview();
    engine().RunFor(0.2);
    EXPECT_EQ(platform.ReviewLaunches(), 4) << "a flow that fails launches nothing";
}

#ifdef NDEBUG
TEST_F(ReviewPromptTest, AReleaseBuildNeverSwitchesTheSignInServicesDebugLogOn) {
    auto* login = GameObject::Create("Sign-in")->AddComponent<GooglePlayLogin>();
    bool done = false;
    login->Login([&] { done = true; }, nullptr);
    ASSERT_TRUE(engine().RunUntil([&] { return done; }, 1));
    EXPECT_FALSE(PlatformSignIn::Instance().DebugLog());
    EXPECT_EQ(PlatformSignIn::Instance().Calls(), 1);
}
#endif

}  // namespace
