// A ranked match's rounds on the shipped arena, driven by the server's calls: the screens between
// rounds, the round timer, the windows of the match flow and the calls the client answers with,
// and when it sends them.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "match/GameplayManager.h"
#include "match/MessageScreen.h"
#include "match/NetworkClient.h"
#include "match/Timer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/WindowTween.h"
#include "tests/support/MatchClients.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::MatchClientsTest;

namespace {

// The room object's view id stays below those of the fighters, which start at 2020, so a call on
// the room never lands on a fighter.
constexpr uint32_t kRoomView = 1000;
constexpr int kIdA = 7;
constexpr int kIdB = 8;
constexpr const char* kRankedRoom =
    R"({"N":"Ranked","P":"","M":1,"ID":43,"MP":2,"CP":2,"IA":false,"R":true,"TM":false,"GM":1,"UG":true,"MV":0})";
// A message: 0.2 s opening, 0.4 s shown, 0.2 s closing, 0.1 s before the next one.
constexpr double kMessage = 0.9;
// The tolerance is well under one message. An intro of two messages lasts 2 × 0.9 = 1.8 s and
// passes from 1.65 to 1.95 s, so a missing or an extra message fails.
constexpr double kSlack = 0.15;

// The values are matched by position, so one added or dropped shifts those after it. The name goes
// in twice, as the first value and again near the end.
NetArgs FighterValues(const std::string& name, int networkId) {
    return {name, networkId, "",   "[]", 0, "[]", "[]", "[]", 0, 0, 0,  0, 0,
            "",   "{}",      "[]", 1,    1, 1,    1,    name, 0, 0, "", 0};
}

// One step of a case. Run turns it into one server call and waits as the kind says; the fields a
// kind does not use are ignored, so a KO's round is there for the reader.
struct Event {
    enum Kind {
        Round,         // "OnReadyToRankedMode", the fighters created, the intro waited for
        RoundNoWait,   // the same, without waiting for the intro's end
        Start,         // "OnInitializeRound" with a 3 s timer
        KO,            // "OnKO", the round-end messages waited for
        Tie,           // "OnTie"
        WinRound,      // "OnUserWinRound", the next round's readiness waited for
        WinMatch,      // "OnUserWinMatch", the notice closed, the score request waited for
        OpponentLeft,  // "OnOpponentLeftRankedMatch", the winner check waited for
    } kind;
    // Counted from zero: 0 shows "Round 1", 1 shows "Round 2" and 2 shows "Final round".
    int round = 0;
    // Read for a KO, and seen from client a: true means that its opponent went down.
    bool winner = false;
    bool timeout = false;
    // The winner's name for WinRound and WinMatch. An empty name in WinRound stands for a tie.
    std::string name;

    // Not explicit, so the table can write an event as a plain brace list. The arguments are
    // positional: a name needs the round and both flags before it.
    Event(Kind kind_, int round_ = 0, bool winner_ = false, bool timeout_ = false,
          std::string name_ = "")
        : kind(kind_), round(round_), winner(winner_), timeout(timeout_), name(std::move(name_)) {}
};

// One match script with everything client a must show and send while it runs. The name also
// becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> screens;
    std::vector<std::string> calls;
    // What the round timer showed, when it ran.
    std::vector<std::string> timer = {};
};

// GoogleTest finds this function by its name and prints a failing case by its title instead of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RoundFlowTest : public MatchClientsTest, public ::testing::WithParamInterface<Case> {
protected:
    // Takes both clients to the point where the first round can start: the match is requested, the
    // server seats them in the ranked room, the room object appears and the group is joined. The
    // order matters, as the room's view is created only after client a's arena scene is active.
    void SetUp() override {
        ConnectBoth();
        // A failed assertion inside ConnectBoth leaves just that function, so the failure has to
        // be checked here before the clients are used.
        if (HasFatalFailure()) return;
        server->ForwardStates(false);
        for (Client* c : {&a, &b})
            In(*c, [] {
                StaticComponents::instance->networkClient->RequestRankedMatch(
                    [] { SceneManager::LoadScene("Multiplayer"); });
            });
        for (Client* c : {&a, &b})
            server->SendCallTo(c->number, 1, "Vesk_ConnectedToRoom",
                               {kRankedRoom, true, false, Vector2{1, 2}});
        ASSERT_TRUE(RunUntil([&] {
            return In(a, [] { return SceneManager::GetActiveScene().name == "Multiplayer"; });
        }));
        CreateRoom(kRoomView);
        for (Client* c : {&a, &b})
            server->SendCallTo(c->number, 1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
        // This first readiness comes from joining, not from an event, which is why every expected
        // call list begins with it.
        ASSERT_TRUE(Until([&] { return Sent("ReadyToRankedMode") == 1; }));
    }

    // Counts client a's calls alone. Client b runs the same match, and its answers would otherwise
    // double the numbers.
    size_t Sent(const char* method) {
        size_t n = 0;
        for (const auto& call : server->CallsNamed(method))
            if (call.client == a.number) ++n;
        return n;
    }
    // Gives the time of the latest such call, to be compared with server->Now(), or -1 when client
    // a has sent none.
    double LastSent(const char* method) {
        double at = -1;
        for (const auto& call : server->CallsNamed(method))
            if (call.client == a.number) at = call.timestamp;
        return at;
    }

    // Ticks until `done`, keeping what the screen between rounds and the timer show.
    bool Until(const std::function<bool()>& done, double realSeconds = 10) {
        return RunUntil(
            [&] {
                // Watching comes before the test of the condition, so a screen that appears in the
                // very pass that ends the wait is still recorded.
                Watch();
                return done();
            },
            realSeconds);
    }
    // Records changes, not frames. A screen is added when it goes from hidden to shown, so one
    // that stays open for many ticks counts once, and the same text shown again after closing
    // counts twice.
    void Watch() {
        In(a, [&] {
            MessageScreen* screen = MessageScreen::Instance();
            WindowTween* tween = screen ? screen->_tween.Get() : nullptr;
            Graphic* band = tween ? tween->target.Get() : nullptr;
            // The band must be active and its tween open; a screen that is closing already counts
            // as gone, which lets the next one register as new.
            bool shown = band && band->gameObject->ActiveInHierarchy() && tween->IsOpen();
            std::string text = shown ? screen->_ui.message_text->text : "";
            if (shown && !screenShown_) screens.push_back(text);
            screenShown_ = shown;
            Timer* timer = Timer::instance.Get();
            std::string shownTime = timer ? timer->_ui.timer_text->text : "";
            // Equal neighbours are dropped and an empty text is skipped, so a three-second
            // countdown leaves "3", "2", "1", "0" however many ticks each number lasted.
            if (!shownTime.empty() && (timerTexts.empty() || timerTexts.back() != shownTime))
                timerTexts.push_back(shownTime);
        });
    }
    // True once the window has finished opening, so a click that follows does not meet it in
    // mid-animation. The title is compared with its case: "result" is the round's window and
    // "Result" the match's.
    bool Showing(const std::string& title) {
        return In(a, [&] {
            FlexibleWindow* d = FlexibleWindow::Instance();
            GameObject* t = d ? UI::Find(d->gameObject, "Window/Background/Tittle/Text") : nullptr;
            return d && d->IsOpenned && !d->OnAnimation && t &&
                   t->GetComponent<Text>()->PlainText() == title;
        });
    }

    // Plays one event. Counts are taken before the call is sent, so the wait ends on a new answer
    // and not on one from an earlier round. A failed assertion returns from here only; the test
    // body has to check for it.
    void Run(const Event& e) {
        const double sentAt = server->Now();
        switch (e.kind) {
            case Event::Round:
            case Event::RoundNoWait: {
                const size_t respawns = Sent("RespawPlayer");
                const size_t intros = Sent("OnIntroComplete");
                server->SendCallTo(a.number, kRoomView, "OnReadyToRankedMode", {e.round});
                // The client must ask for its fighter first; the server creates the new pair in
                // answer to that.
                ASSERT_TRUE(Until([&] { return Sent("RespawPlayer") == respawns + 1; }));
                // Each round's fighters are new ones.
                if (view_) {
                    // view_ is 0 until the first pair exists, so the first round has nothing to
                    // destroy.
                    server->SendDestroy(view_);
                    server->SendDestroy(view_ + 1);
                }
                // Round 0 gives views 2020 and 2021, round 1 gives 2040 and 2041, so a new pair
                // never reuses the ids just destroyed.
                view_ = 2000 + 2 * static_cast<uint32_t>(e.round + 1) * 10;
                const double created = server->Now();
                server->CreateForAll(view_, a.number, "Player", FighterValues("Ann", kIdA));
                server->CreateForAll(view_ + 1, b.number, "Player", FighterValues("Bo", kIdB));
                // Leaves with the intro still running, so the next event reaches the client in the
                // middle of it.
                if (e.kind == Event::RoundNoWait) return;
                ASSERT_TRUE(Until([&] { return Sent("OnIntroComplete") == intros + 1; }));
                EXPECT_NEAR(LastSent("OnIntroComplete") - created, 2 * kMessage, kSlack)
                    << "the intro: the round's message and \"Fight\"";
                break;
            }
            case Event::Start:
                server->SendCallTo(a.number, kRoomView, "OnInitializeRound", {true, 3.0f});
                // Half a second longer than the timer, so that the final "0" is seen too.
                RunPaced(3.5, [&](double) { Watch(); });
                break;
            case Event::KO:
            case Event::Tie: {
                // Both endings share this wait: whether by knock-out or tie, the client reports
                // once when its round-end messages are over.
                const size_t exits = Sent("OnExitRoundMessage");
                if (e.kind == Event::KO)
                    server->SendCallTo(a.number, kRoomView, "OnKO",
                                       {e.winner ? kIdB : kIdA, e.winner, e.timeout});
                else
                    server->SendCallTo(a.number, kRoomView, "OnTie", {true});
                ASSERT_TRUE(Until([&] { return Sent("OnExitRoundMessage") == exits + 1; }));
                break;
            }
            case Event::WinRound: {
                const size_t readies = Sent("ReadyToRankedMode");
                // The second value marks a tie and is true exactly when no winner is named.
                server->SendCallTo(a.number, kRoomView, "OnUserWinRound", {e.name, e.name.empty()});
                ASSERT_TRUE(Until([&] { return Showing("result"); }));
                ASSERT_TRUE(Until([&] { return Sent("ReadyToRankedMode") == readies + 1; }));
                // Measured from the moment the result was sent, not from when its window opened.
                EXPECT_NEAR(LastSent("ReadyToRankedMode") - sentAt, 1.0, kSlack)
                    << "the next round 1 s after the round's result";
                break;
            }
            case Event::WinMatch: {
                server->SendCallTo(a.number, kRoomView, "OnUserWinMatch", {e.name});
                ASSERT_TRUE(Until([&] { return Showing("Result"); }));
                ASSERT_TRUE(In(a, [] {
                    return UI::Click(UI::Find(FlexibleWindow::Instance()->gameObject,
                                              "Window/Background/Close"));
                }));
                // Compared with 1 instead of an earlier count, because a case ends its match once.
                ASSERT_TRUE(Until([&] { return Sent("RequestScoreOnServer") == 1; }));
                break;
            }
            case Event::OpponentLeft: {
                const size_t checks = Sent("CheckForWinner");
                server->SendCallTo(a.number, kRoomView, "OnOpponentLeftRankedMatch", {true});
                ASSERT_TRUE(Until([&] { return Sent("CheckForWinner") == checks + 1; }));
                break;
            }
        }
    }

    // The calls this client sent on the room, in order, of those a round is made of.
    std::vector<std::string> RoundCalls() {
        std::vector<std::string> names;
        for (const auto& call : server->Calls()) {
            // Calls on other views, such as the fighters' own, and those of client b would mix
            // into the sequence.
            if (call.client != a.number || call.viewId != kRoomView) continue;
            for (const char* kept :
                 {"ReadyToRankedMode", "RespawPlayer", "OnIntroComplete", "OnExitRoundMessage",
                  "CheckForWinner", "RequestScoreOnServer"})
                if (call.method == kept) names.push_back(call.method);
        }
        return names;
    }

    // Filled by Watch over the whole case and compared at its end.
    std::vector<std::string> screens;
    std::vector<std::string> timerTexts;

private:
    // What the last Watch saw; without it an open screen would be added again on each tick.
    bool screenShown_ = false;
    uint32_t view_ = 0;
};

using E = Event;
// These strings must stay above the table: objects in one source file are built from top to
// bottom, and the table copies them while it is being built.
const std::string ready = "ReadyToRankedMode", spawn = "RespawPlayer", intro = "OnIntroComplete",
                  roundEnd = "OnExitRoundMessage", check = "CheckForWinner",
                  score = "RequestScoreOnServer";

// Read each case as the server's events, then the screens, the calls and the timer texts they must
// produce. A won round leads to another readiness, while a won match leads to the score request
// instead. Cases without a Start event expect no timer text, since the timer is never set going.
const Case kCases[] = {
    {"AWinTwoNil",
     {{E::Round, 0},
      {E::KO, 0, true},
      {E::WinRound, 0, false, false, "Ann"},
      {E::Round, 1},
      {E::KO, 1, true},
      {E::WinMatch, 1, false, false, "Ann"}},
     {"Round 1", "Fight!", "K.O.", "You win!", "Round 2", "Fight!", "K.O.", "You win!"},
     {ready, spawn, intro, roundEnd, ready, spawn, intro, roundEnd, score}},
    {"AWinTwoOne",
     {{E::Round, 0},
      {E::KO, 0, false},
      {E::WinRound, 0, false, false, "Bo"},
      {E::Round, 1},
      {E::KO, 1, true},
      {E::WinRound, 1, false, false, "Ann"},
      {E::Round, 2},
      {E::KO, 2, true},
      {E::WinMatch, 2, false, false, "Ann"}},
     {"Round 1", "Fight!", "K.O.", "You lose", "Round 2", "Fight!", "K.O.", "You win!",
      "Final round", "Fight!", "K.O.", "You win!"},
     {ready, spawn, intro, roundEnd, ready, spawn, intro, roundEnd, ready, spawn, intro, roundEnd,
      score}},
    {"ATieThenTheNextRound",
     {{E::Round, 0}, {E::Tie}, {E::WinRound, 0, false, false, ""}, {E::Round, 1}},
     {"Round 1", "Fight!", "Tie", "Round 2", "Fight!"},
     {ready, spawn, intro, roundEnd, ready, spawn, intro}},
    {"ATimeOut",
     {{E::Round, 0}, {E::Start}, {E::KO, 0, false, true}},
     {"Round 1", "Fight!", "Time up!", "You lose"},
     {ready, spawn, intro, roundEnd},
     {"3", "2", "1", "0"}},
    {"TheOpponentLeavesMidRound",
     {{E::Round, 0}, {E::Start}, {E::OpponentLeft}, {E::WinMatch, 0, false, false, "Ann"}},
     {"Round 1", "Fight!"},
     {ready, spawn, intro, check, score},
     // The match's result stops the timer: it shows the round's length again.
     {"3", "2", "1", "0", "3"}},
    // The round ends while its intro still plays: the round-end queue follows the intro's, and
    // the server hears the end of both.
    {"AKnockOutDuringTheIntro",
     {{E::RoundNoWait, 0}, {E::KO, 0, true}},
     {"Round 1", "Fight!", "K.O.", "You win!"},
     {ready, spawn, intro, roundEnd}},
};

TEST_P(RoundFlowTest, ShowsTheScreensAndAnswersInTime) {
    if (HasFatalFailure()) return;
    const Case& c = GetParam();
    for (const Event& e : c.events) {
        Run(e);
        // Without this stop, the events after a failed one would wait for answers that cannot come
        // and bury the first failure.
        if (HasFatalFailure()) return;
    }
    // The last screen closes before the case is read.
    Until([&] { return false; }, 0.5);
    // The lists must match in full and in order, so an additional screen or a repeated call fails
    // as surely as a missing one.
    EXPECT_EQ(screens, c.screens);
    EXPECT_EQ(RoundCalls(), c.calls);
    // A countdown from 3 shows each second down to 0, then stops there.
    EXPECT_EQ(timerTexts, c.timer);
}

// Each case becomes a test of its own with a fresh pair of clients, named after the case.
INSTANTIATE_TEST_SUITE_P(ServerSequences, RoundFlowTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
