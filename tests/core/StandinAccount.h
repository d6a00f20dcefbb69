#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tests/ui/DialogFixture.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/WebBackend.h"

class StaticComponents;

namespace testing_support {

// The menu scene with the hub, its web client pointed at the stand-in's web backend running in
// this process, and a player signed in through the scene's login service.
class StandinAccountTest : public DialogTest {
protected:
    StandinAccountTest();
    ~StandinAccountTest() override;

    // Registers the key with that nickname and signs the account in from the reply.
    void SignIn(const std::string& key = "g-ann", const std::string& nickname = "Ann");
    // What the stand-in keeps for the signed-in account.
    template <class F>
    auto Backend(F&& use) {
        return accounts.WithToken(token, std::forward<F>(use));
    }
    // Runs the engine until `done` holds, for at most 5 s of game time.
    bool RunUntil(const std::function<bool()>& done);
    // The dialog shows a box holding `text`, its animation over.
    bool WaitForText(const std::string& text);
    // Presses the shown box's close button and lets its animation end.
    void CloseBox();

    StaticComponents* hub = nullptr;
    standin::EventLog standinLog{false};
    standin::Accounts accounts;
    standin::WebBackend web{accounts, standinLog};
    // The signed-in account's access token.
    std::string token;
};

// What came back to one caller of a service.
struct Answer {
    int calls = 0;
    // 200 for a success, else the failure code.
    std::optional<int> code;
    std::string reply;

    std::function<void(const std::string&)> Sucess() {
        return [this](const std::string& text) {
            ++calls;
            code = 200;
            reply = text;
        };
    }
    std::function<void()> Done() {
        return [this] {
            ++calls;
            code = 200;
        };
    }
    std::function<void(int)> Fail() {
        return [this](int c) {
            ++calls;
            code = c;
        };
    }
};

}  // namespace testing_support
