/*
 * Checks the small helpers that build a form, read a reply and send a request, first on plain
 * values and then over HTTP against a loopback backend. Requests are asynchronous: a send returns
 * at once, and the callback that fills the waiting optional runs while the fixture's engine runs.
 * So the HTTP test scripts its answers, sends, runs the engine until the optionals are set, and
 * then looks at the text and the recorded requests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/JsonManager.h"
#include "core/LeaveCla.h"
#include "core/PHPInterpreter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/Links.h"
#include "tests/support/LoopbackBackend.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::LoopbackBackend;
using testing_support::ScriptedReply;

namespace {

// Insert appends without looking for the name, while lookup and override stop at the first match:
// with a=1, b=2, a=3, overriding a changes index 0 to 9 and leaves index 2 at 3.
TEST(PHPFormTest, FieldsKeepTheirOrderAndTheFirstOfANameWins) {
    PHPForm form;
    form.Insert("a", "1");
    form.Insert("b", "2");
    form.Insert("a", "3");
    ASSERT_NE(form.GetData("a"), nullptr);
    EXPECT_EQ(form.GetData("a")->Value, "1");
    EXPECT_EQ(form.GetData("c"), nullptr);
    form.OverrideValue("a", "9");
    EXPECT_EQ(form.params[0].Value, "9");
    EXPECT_EQ(form.params[2].Value, "3");
    LogCapture log;
    // An unknown name is logged and adds no field, so the size stays 3.
    form.OverrideValue("c", "x");
    EXPECT_TRUE(log.Contains("param not found"));
    EXPECT_EQ(form.params.size(), 3u);
}

// Text that does not parse, a non-object and the string "true" all give false rather than an
// error.
TEST(JsonManagerTest, SucessNeedsAMemberThatIsTrue) {
    struct Case {
        const char* text;
        bool sucess;
    };
    const Case cases[] = {
        {"", false},
        {"not json", false},
        {"[true]", false},
        {"{}", false},
        {R"({"sucess":false})", false},
        {R"({"sucess":"true"})", false},
        {R"({"sucess":true})", true},
        {R"({"id":1,"sucess":true,"data":{}})", true},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonManager::Sucess(c.text), c.sucess) << c.text;

    auto whole =
        JsonManager::GetJsonData(R"({"id":4,"code":2,"sucess":true,"data":{"hash":"ab"}})");
    ASSERT_TRUE(whole) << whole.ErrorMessage();
    EXPECT_EQ(whole->id, 4);
    EXPECT_EQ(whole->code, 2);
    EXPECT_TRUE(whole->sucess);
    EXPECT_EQ(whole->GetData().at("hash"), "ab");
    // Unlike Sucess, this call tells a failed read from a false: broken text and a member of the
    // wrong type yield no value.
    EXPECT_FALSE(JsonManager::GetJsonData("{oops"));
    EXPECT_FALSE(JsonManager::GetJsonData(R"({"id":"four"})"));
}

class OlderRequestsTest : public EngineTest {
protected:
    LoopbackBackend backend;
};

TEST_F(OlderRequestsTest, InterpreterAndLeaveSendPlainRequestsAndHandOverTheText) {
    backend.Answer("GET", "/version", ScriptedReply(200, "42").Type("text/plain"));
    // Status 500 does not keep the body from the callback, so a caller has to read success out of
    // the text.
    backend.Answer("POST", "/leave", ScriptedReply(500, "{\"sucess\":false}"));
    auto* object = GameObject::Create("older");
    auto* interpreter = object->AddComponent<PHPInterpreter>();
    auto* leave = object->AddComponent<LeaveCla>();
    leave->address = backend.BaseURL() + "leave";

    std::optional<std::string> got, posted, left;
    interpreter->Request(backend.BaseURL() + "version", [&](const std::string& t) { got = t; });
    PHPForm form;
    form.Insert("player name", "A&B");
    interpreter->Request(backend.BaseURL() + "leave", form,
                         [&](const std::string& t) { posted = t; });
    leave->LeaveClan();
    leave->RequestLeave("1234", [&](const std::string& t) { left = t; });
    ASSERT_TRUE(engine().RunUntil([&] { return got && posted && left; }, 5.0));
    EXPECT_EQ(*got, "42");
    EXPECT_EQ(*left, "{\"sucess\":false}");

    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 3u) << "the public leave entry sends nothing";
    // The posts may arrive in either order, so each body may match either form. A space becomes
    // %20 and & becomes %26.
    for (const auto& r : requests) {
        if (r.method == "GET") continue;
        EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_TRUE(r.body == "player%20name=A%26B" || r.body == "playerID=1234") << r.body;
    }

    // Nothing listening: the callback still comes, with no text.
    std::optional<std::string> none;
    backend.Stop();
    interpreter->Request(backend.BaseURL() + "version", [&](const std::string& t) { none = t; });
    ASSERT_TRUE(engine().RunUntil([&] { return none.has_value(); }, 5.0));
    // The optional tells an empty text from a callback that did not run.
    EXPECT_EQ(*none, "");

    interpreter->OpenURL("https://example.org/watch?v=abc");
    interpreter->OpenURL("file:///etc/passwd");
    auto* links = engine().GetSystem<LinkService>();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->opened, (std::vector<std::string>{"https://example.org/watch?v=abc"}));
}

}  // namespace
