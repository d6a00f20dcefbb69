// The end of a scored match on the shipped arena: the match result read into the "Game Over"
// window, the account refreshed over HTTP, then the level-up window when the level rose, or the
// way back to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "match/GameOverManager.h"
#include "match/GameplayComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackBackend.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleScore.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::LoopbackBackend;
using testing_support::ScriptedReply;

namespace {

// Body of a /user/data reply. The level is the parameter, while the balance of coin 1 is fixed at
// 640, a number the level-up test reads back to prove that the refresh reached the profile.
std::string UserData(int level) {
    return R"({"data":{"user":{"nickname":"Ann","level":)" + std::to_string(level) +
           R"(},"coin":[{"coin_id":1,"value":640}]}})";
}

class GameOverTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        // A fatal assertion here ends SetUp and keeps the test body from running, so the tests can
        // use hub and window without checking them again.
        ASSERT_TRUE(backend.Running());
        LoadScene("Multiplayer");
        hub = StaticComponents::instance.Get();
        ASSERT_NE(hub, nullptr);
        // Requests go to the loopback backend from here on, so this must come before a test closes
        // a result window, which starts the account refresh.
        hub->PHPService->baseURL = backend.BaseURL();
        APIUserData user;
        // The starting level that the refreshed one is measured against: a reply with level 2
        // counts as a rise, one with level 1 does not.
        user.level = 1;
        hub->UserProfile()->OverrideUserData(user);
        window = GameplayComponents::instance->GameOverManager.Get();
        ASSERT_NE(window, nullptr);
    }
    FlexibleWindow* Dialog() { return FlexibleWindow::Instance(); }
    // True once the dialog is open, its animation has ended and the title matches. The title
    // matters because the result and level-up windows appear in the same dialog, so IsOpenned
    // alone could not tell one from the next. A missing title object gives false, which lets a
    // poll go on.
    bool Open(const std::string& title) {
        FlexibleWindow* d = Dialog();
        GameObject* t = UI::Find(d->gameObject, "Window/Background/Tittle/Text");
        return d->IsOpenned && !d->OnAnimation && t &&
               t->GetComponent<Text>()->PlainText() == title;
    }
    // What the window shows, top to bottom: its texts, the score row and the grid's cells.
    std::vector<std::string> Rows() {
        // Three passes fix the order of the list by kind of element, whatever the order in the
        // hierarchy, so expected lists must name texts first, then the score row, then cells.
        // Inactive elements are left out.
        std::vector<std::string> rows;
        for (auto* text : Dialog()->gameObject->GetComponentsInChildren<FlexibleText>())
            if (text->gameObject->ActiveInHierarchy()) rows.push_back(text->text->PlainText());
        for (auto* score : Dialog()->gameObject->GetComponentsInChildren<FlexibleScore>())
            if (score->gameObject->ActiveInHierarchy())
                rows.push_back(
                    score->kill_text->PlainText() + " | " + score->death_text->PlainText() + " | " +
                    score->score_text->PlainText() + " | " + score->percent_text->PlainText());
        // The sprite name stands in brackets before the amount, so a cell without a known icon
        // reads as "[] 4".
        for (auto* cell : Dialog()->gameObject->GetComponentsInChildren<FlexibleImage>())
            if (cell->gameObject->ActiveInHierarchy())
                rows.push_back("[" + cell->icon_image->sprite.name + "] " +
                               cell->tittle_text->PlainText());
        return rows;
    }
    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done); }
    void RunFor(double seconds) { engine().RunFor(seconds); }
    bool CloseWindow() {
        return UI::Click(UI::Find(Dialog()->gameObject, "Window/Background/Close"));
    }

    LoopbackBackend backend;
    StaticComponents* hub = nullptr;
    GameOverManager* window = nullptr;
};

TEST_F(GameOverTest, TheResultReadsIntoTheWindowsRows) {
    struct Case {
        const char* name;
        std::string result;
        std::vector<std::string> rows;  // empty: no window
    };
    const std::string stats = "Statistics";
    // The percentage is kills over kills plus deaths: 2 and 1 give 2/3, shown as 66.67%, and 0 and
    // 0 give 0% instead of a division by zero. Kills of 1 and 3 with deaths of 2 and 0 add up to 4
    // and 2, and the 9s at the top level are ignored. Digits in a string, such as "5", count as a
    // number, but "many" rejects the whole result.
    const std::vector<Case> cases = {
        {"coins and a score: the trophy first, then the coins",
         R"({"coin":[{"coin_id":1,"amount":100},{"coin_id":2,"amount":"5"}],)"
         R"("characters":[{"character_id":7,"kill":2,"death":1}],"score":10})",
         {stats, "\n Rewards", "Kill 2 | Death 1 | Score 10 | 66.67%",
          "[Icons/Generics/[Icon][1] Trophy] 10", "[coins/gold] 100", "[coins/crystal] 5"}},
        {"no coins: no rewards, whatever the score",
         R"({"coin":[],"characters":[{"character_id":7,"kill":1,"death":0}],"score":10})",
         {stats, "Kill 1 | Death 0 | Score 10 | 100%"}},
        {"coins and no score: no trophy",
         R"({"coin":[{"coin_id":1,"amount":30}],"characters":[{"kill":0,"death":2}],"score":0})",
         {stats, "\n Rewards", "Kill 0 | Death 2 | Score 0 | 0%", "[coins/gold] 30"}},
        {"the totals are the sums over the characters",
         R"({"kill":9,"death":9,"characters":[{"kill":1,"death":2},{"kill":3,"death":0}]})",
         {stats, "Kill 4 | Death 2 | Score 0 | 66.67%"}},
        {"neither kills nor deaths: a share of 0%",
         R"({"characters":[],"score":"3"})",
         {stats, "Kill 0 | Death 0 | Score 3 | 0%"}},
        {"a coin the game does not know: an empty cell",
         R"({"coin":[{"coin_id":7,"amount":4}]})",
         {stats, "\n Rewards", "Kill 0 | Death 0 | Score 0 | 0%", "[] 4"}},
        {"empty", "", {}},
        {"not JSON", "{\"coin\":", {}},
        {"not an object", "[1,2]", {}},
        {"coins of the wrong kind", R"({"coin":"lots"})", {}},
        {"a kill that is no number", R"({"characters":[{"kill":"many"}]})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one dialog and one title. Unless the last window is closed and its
        // animation is over, Open("Game Over") could succeed on the rows of the case before.
        if (Dialog()->IsOpenned) Dialog()->Close(nullptr);
        ASSERT_TRUE(RunUntil([&] { return !Dialog()->IsOpenned && !Dialog()->OnAnimation; }));
        window->Configure(c.result, true);
        // A window that must not appear gives no event to wait for, so the engine runs half a
        // second before the check.
        if (c.rows.empty()) {
            RunFor(0.5);
            EXPECT_FALSE(Dialog()->IsOpenned);
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return Open("Game Over"); }));
        std::vector<std::string> rows = Rows();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(GameOverTest, ALevelGainedOpensTheLevelUpWindowAndItLeadsToTheMenu) {
    // Both replies are scripted before the window closes, because closing it sends the refresh
    // and, on a risen level, the level-up query.
    backend.Answer("GET", "/user/data", ScriptedReply(200, UserData(2)));
    backend.Answer(
        "GET", "/levelup",
        ScriptedReply(200, R"({"data":[{"id":2,"level_up_reward":[{"coin_id":1,"amount":100},)"
                           R"({"coin_id":2,"amount":5}]}]})"));
    window->Configure(R"({"coin":[{"coin_id":1,"amount":100}],"score":10})", true);
    ASSERT_TRUE(RunUntil([&] { return Open("Game Over"); }));
    ASSERT_TRUE(CloseWindow());
    ASSERT_TRUE(RunUntil([&] { return Open("Level Up!"); }));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"You reached a new level!", "\n Reward",
                                                "[coins/gold] 100", "[coins/crystal] 5"}));
    // 640 comes from the refresh reply, not from the 100 coins of the match result.
    EXPECT_EQ(hub->UserProfile()->GetCoin(CoinType::coin1)->value, 640) << "the balances came too";
    const auto requests = backend.Requests();
    // Fatal, because the next line indexes the second request.
    ASSERT_EQ(requests.size(), 2u);
    // With one row per page, page 2 holds the row of the level just reached.
    EXPECT_EQ(requests[1].query, "perpage=1&page=2");
    ASSERT_TRUE(CloseWindow());
    ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name == "Main"; }));
}

// Two match ends run in the same arena: the first refresh fails and must leave the player there,
// which is what allows the second to be configured without loading the scene again.
TEST_F(GameOverTest, TheSameLevelLeadsStraightToTheMenuAndAFailedRefreshStaysInTheArena) {
    backend.Answer("GET", "/user/data", ScriptedReply(500, "{}"));
    window->Configure(R"({"score":1})", true);
    ASSERT_TRUE(RunUntil([&] { return Open("Game Over"); }));
    ASSERT_TRUE(CloseWindow());
    // The error box is recognised by its text. The null checks let the poll run while the dialog
    // has no text component yet.
    ASSERT_TRUE(RunUntil([&] {
        return Dialog()->textComponent && Dialog()->textComponent->text &&
               Dialog()->textComponent->text->PlainText() == "error code: 500";
    }));
    ASSERT_TRUE(CloseWindow());
    // A second of running gives a wrong scene change or a reopened window time to show before the
    // checks.
    RunFor(1);
    EXPECT_FALSE(Dialog()->IsOpenned);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Multiplayer");

    // Level 1 equals the level set in SetUp, so this refresh succeeds without a rise.
    backend.Answer("GET", "/user/data", ScriptedReply(200, UserData(1)));
    window->Configure(R"({"score":1})", true);
    ASSERT_TRUE(RunUntil([&] { return Open("Game Over"); }));
    ASSERT_TRUE(CloseWindow());
    ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name == "Main"; }));
    // The two requests are the failed refresh and the successful one; a level-up query would make
    // a third.
    EXPECT_EQ(backend.Requests().size(), 2u) << "no level-up row was asked for";
}

}  // namespace
