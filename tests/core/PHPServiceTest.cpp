/*
 * Checks how the backend client turns calls into HTTP requests and replies into callbacks, using a
 * loopback server that records what it receives. A send returns before any callback; the test then
 * runs the engine, and the reply goes to the success callback or to a failure callback that takes
 * an int or an error record. Requests name an owner, and a reply is dropped when the owner or the
 * client is gone. Outcome objects gather what came back, so they must outlive the requests that
 * write to them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/APIError.h"
#include "core/APIUtils.h"
#include "core/PHPService.h"
#include "core/PHPServiceForm.h"
#include "core/StaticComponents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackBackend.h"

using namespace platform;
using namespace std::chrono_literals;
using testing_support::GameTest;
using testing_support::LoopbackBackend;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// What came back to a caller; exactly one of the three is set per completed request.
struct Outcome {
    // Counts callbacks of all three kinds, so a second delivery shows even when it overwrites the
    // same field.
    int calls = 0;
    std::optional<std::string> reply;
    std::optional<int> code;
    std::optional<APIError> error;

    // The callbacks made here hold a pointer to this object. It must stay where it is until the
    // request has completed, so it can be neither a temporary nor moved while a request is under
    // way.
    PHPService::OnSucess Sucess() {
        return [this](const std::string& text) {
            ++calls;
            reply = text;
        };
    }
    PHPService::OnFailCode Code() {
        return [this](int c) {
            ++calls;
            code = c;
        };
    }
    PHPService::OnFailError Error() {
        return [this](const APIError& e) {
            ++calls;
            error = e;
        };
    }
};

using Fields = std::vector<PHPServiceForm>;

class PHPServiceTest : public GameTest {
protected:
    void SetUp() override {
        hub = StaticComponents::Instance();
        ASSERT_NE(hub, nullptr);
        php = hub->PHPService;
        // The path is joined to this base unchanged, so the slash at the end is needed. It is set
        // before the first request, which keeps traffic on the loopback server.
        php->baseURL = backend.BaseURL() + "api/";
    }

    // Returns false when the calls do not come within 5 seconds. The number is a minimum: the wait
    // ends as soon as it is reached, so a test that forbids further calls has to run the engine on
    // and check the count itself.
    bool WaitFor(const Outcome& outcome, int calls = 1) {
        return engine().RunUntil([&] { return outcome.calls >= calls; }, 5.0);
    }

    LoopbackBackend backend;
    StaticComponents* hub = nullptr;
    PHPService* php = nullptr;
};

TEST_F(PHPServiceTest, EachOperationPutsItsRequestOnTheWire) {
    // The two escaped bytes are the UTF-8 form of é. Together with the & and the quotes they would
    // change if the body were form-encoded or written anew as JSON. The space after the second
    // byte also ends the hex escape, which would otherwise take in any hex digits that follow.
    const std::string raw =
        "{\"items\":[],\"coin\":[{\"coin_id\":1,\"amount\":50}],\"note\":\"Jos\xC3\xA9 & co\"}";
    struct Case {
        const char* name;
        std::function<void(PHPService&, Outcome&)> send;
        const char* method;
        std::string target;
        const char* contentType;  // "" for none
        // The raw case borrows this pointer from the local string above, which therefore has to
        // outlive the table.
        const char* body;
    };
    // In the query case, "a b&c=d" must become a%20b%26c%3Dd, because a bare & or = inside a value
    // would read as a new field. Names are escaped too, so filter[type] turns into
    // filter%5Btype%5D.
    const Case cases[] = {
        {"GET with an id",
         [](PHPService& s, Outcome& o) {
             // The type of the second argument picks the operation: a string is appended to the
             // path, while a Fields list becomes the query of a GET or the form body of a POST.
             // That is why the ids are written as std::string.
             s.GetRequest("inventory/character/", std::string("3"), o.Sucess(), o.Code(), &s);
         },
         "GET", "/api/inventory/character/3", "", ""},
        {"GET with no fields keeps a bare ?",
         [](PHPService& s, Outcome& o) {
             s.GetRequest("adverts/coins", Fields{}, o.Sucess(), o.Code(), &s);
         },
         "GET", "/api/adverts/coins?", "", ""},
        {"GET query names and values are escaped, numbers unchanged",
         [](PHPService& s, Outcome& o) {
             s.GetRequest("startup",
                          Fields{{"news_limit", "10"},
                                 {"language_id", "-2"},
                                 {"q", "a b&c=d"},
                                 {"filter[type]", "1"}},
                          o.Sucess(), o.Code(), &s);
         },
         "GET", "/api/startup?news_limit=10&language_id=-2&q=a%20b%26c%3Dd&filter%5Btype%5D=1", "",
         ""},
        {"POST form, int failure",
         [](PHPService& s, Outcome& o) {
             s.PostRequest("login", Fields{{"token_google", "g 1&2"}, {"nickname", "Zé"}},
                           o.Sucess(), o.Code(), &s);
         },
         "POST", "/api/login", "application/x-www-form-urlencoded",
         "token_google=g%201%262&nickname=Z%C3%A9"},
        {"POST form, error-record failure",
         [](PHPService& s, Outcome& o) {
             s.PostRequest("guild/create", Fields{{"name", "A&B"}, {"icon_id", "1"}}, o.Sucess(),
                           o.Error(), &s);
         },
         "POST", "/api/guild/create", "application/x-www-form-urlencoded", "name=A%26B&icon_id=1"},
        {"POST form with no fields",
         [](PHPService& s, Outcome& o) {
             s.PostRequest("guild/leave", Fields{}, o.Sucess(), o.Code(), &s);
         },
         "POST", "/api/guild/leave", "application/x-www-form-urlencoded", ""},
        {"POST with an id has an empty body",
         [](PHPService& s, Outcome& o) {
             // The id form has no body but still declares application/json, unlike a form post
             // without fields, which stays form-encoded.
             s.PostRequest("guild/kick/", std::string("12"), o.Sucess(), o.Error(), &s);
         },
         "POST", "/api/guild/kick/12", "application/json", ""},
        {"POST with an empty id",
         [](PHPService& s, Outcome& o) {
             s.PostRequest("guild/delete", std::string(), o.Sucess(), o.Error(), &s);
         },
         "POST", "/api/guild/delete", "application/json", ""},
        {"POST raw body goes byte for byte",
         [&raw](PHPService& s, Outcome& o) {
             s.PostRawRequest("rewards/multiple", raw, o.Sucess(), o.Error(), &s);
         },
         "POST", "/api/rewards/multiple", "application/json", raw.c_str()},
    };
    backend.AnswerAll(ScriptedReply(200, "{\"data\":{}}"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        // The server keeps its records from case to case, so the count is compared with its value
        // before the send. The case waits for its reply before the next begins, which makes the
        // last record its own.
        size_t before = backend.RequestCount();
        c.send(*php, outcome);
        // Callers may finish their own set-up after a send, as no callback runs before the engine
        // does.
        EXPECT_EQ(outcome.calls, 0) << "called back inside the send";
        ASSERT_TRUE(WaitFor(outcome));
        EXPECT_EQ(outcome.reply, "{\"data\":{}}");
        ASSERT_EQ(backend.RequestCount(), before + 1);
        RecordedRequest seen = backend.Requests().back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.target, c.target);
        EXPECT_EQ(seen.Header("Content-Type"), c.contentType);
        EXPECT_EQ(seen.Header("Accept"),
                  std::string(c.method) == "GET" ? "application/json" : "*/*");
        EXPECT_EQ(seen.body, c.body);
        if (std::string(c.method) == "POST") {
            // Holds for empty bodies too, where the header must be present with the value 0.
            EXPECT_EQ(seen.Header("Content-Length"), std::to_string(std::string(c.body).size()));
        }
        EXPECT_FALSE(seen.HasHeader("Authorization"));
    }
}

TEST_F(PHPServiceTest, RepliesBecomeSuccessOrTheFailureOfTheirKind) {
    enum Kind { Code, Error };
    struct Case {
        const char* name;
        Kind kind;
        int status;
        const char* body;
        // An empty string and no value differ here: the 304 case expects a success with empty
        // text, while std::nullopt marks a case that must fail.
        std::optional<std::string> reply;  // success
        int code;                          // failure
        const char* message;               // failure of the error-record kind
    };
    // The code 51 differs from the HTTP statuses used below, so the result shows which of the two
    // was taken.
    const char* record = R"({"data":{"message":"Name in use","code":51}})";
    // For the error-record kind, 404 is decided first and ignores the body. Otherwise the record's
    // own code wins (422 with 51 gives 51), a record without a code takes the status (409 gives
    // 409), and a body that cannot be read as a record gives the status with a fixed message. The
    // int kind reports the status alone.
    const Case cases[] = {
        {"200 hands over the text", Code, 200, R"({"data":{"coin":[]}})", R"({"data":{"coin":[]}})",
         0, ""},
        {"304 is a success", Error, 304, "", std::string(), 0, ""},
        {"401 as an int", Code, 401, record, std::nullopt, 401, ""},
        {"404 as an int", Code, 404, record, std::nullopt, 404, ""},
        {"404 ignores the error body", Error, 404, record, std::nullopt, 404, "404"},
        {"error record from data", Error, 422, record, std::nullopt, 51, "Name in use"},
        {"record without a code takes the status", Error, 409, R"({"data":{"message":"Taken"}})",
         std::nullopt, 409, "Taken"},
        {"body not JSON", Error, 500, "<html>Internal error</html>", std::nullopt, 500,
         "unreadable error reply"},
        {"JSON without data", Error, 400, R"({"error":"bad"})", std::nullopt, 400,
         "unreadable error reply"},
        {"data of the wrong shape", Error, 422, R"({"data":{"message":7,"code":"51"}})",
         std::nullopt, 422, "unreadable error reply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.AnswerAll(ScriptedReply(c.status, c.body));
        Outcome outcome;
        if (c.kind == Code)
            php->GetRequest("news", Fields{{"perPage", "10"}}, outcome.Sucess(), outcome.Code(),
                            php);
        else
            php->PostRequest("guild/create", Fields{{"name", "x"}}, outcome.Sucess(),
                             outcome.Error(), php);
        ASSERT_TRUE(WaitFor(outcome));
        // One more step gives a second callback the chance to arrive before the calls are counted.
        engine().Tick();
        EXPECT_EQ(outcome.calls, 1);
        // Compares optionals, so in a failure case this also proves that the success callback did
        // not run.
        EXPECT_EQ(outcome.reply, c.reply);
        if (c.reply) continue;
        if (c.kind == Code) {
            EXPECT_EQ(outcome.code, c.code);
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->code, c.code);
            EXPECT_EQ(outcome.error->message, c.message);
        }
    }
}

TEST_F(PHPServiceTest, AuthorizationIsAddedOnlyOnceSignedIn) {
    backend.AnswerAll(ScriptedReply(200, "{}"));
    Outcome before;
    php->GetRequest("user/data", Fields{}, before.Sucess(), before.Code(), php);
    // The key is set while the first request is still unanswered. That request must go out without
    // it, which shows that the header is decided at the send and not later.
    php->authorizationKey = "Bearer tok-123";
    Outcome get, post, raw;
    php->GetRequest("user/data", Fields{}, get.Sucess(), get.Code(), php);
    php->PostRequest("guild/invite/", std::string("9"), post.Sucess(), post.Error(), php);
    php->PostRawRequest("rewards/multiple", "{}", raw.Sucess(), raw.Error(), php);
    ASSERT_TRUE(engine().RunUntil(
        [&] { return before.calls + get.calls + post.calls + raw.calls == 4; }, 5.0));

    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 4u);
    int withToken = 0;
    // Requests sent close together may be recorded in any order, so the token is counted instead
    // of being looked for at fixed positions.
    for (const auto& r : requests) {
        if (!r.HasHeader("Authorization")) continue;
        ++withToken;
        EXPECT_EQ(r.Header("Authorization"), "Bearer tok-123");
    }
    EXPECT_EQ(withToken, 3) << "the request sent before sign-in carries none, every later one does";
}

TEST_F(PHPServiceTest, NoResponseGivesCodeZero) {
    EXPECT_FLOAT_EQ(php->timeout, 15) << "from the sample data";
    // Far below the 5 seconds the test waits, so the client's own time-out ends the requests and
    // not the test's limit.
    php->timeout = 0.3f;
    backend.Answer("GET", "/api/startup", ScriptedReply(200, "{}").Held());
    backend.Answer("POST", "/api/guild/create", ScriptedReply(200, "{}").Held());
    // Starting a server and stopping it yields an address that was just in use and now has no
    // listener. The address is read before the stop.
    LoopbackBackend gone;
    std::string goneURL = gone.BaseURL() + "api/";
    gone.Stop();

    // The list is built before the loop body runs, so the second entry holds the address of the
    // running server even though the first pass overwrites php->baseURL.
    for (const auto& [name, base] :
         {std::pair{"nothing listens", goneURL}, {"never answers in time", php->baseURL}}) {
        SCOPED_TRACE(name);
        php->baseURL = base;
        Outcome code, error;
        php->GetRequest("startup", Fields{{"news_limit", "10"}}, code.Sucess(), code.Code(), php);
        php->PostRequest("guild/create", Fields{{"name", "x"}}, error.Sucess(), error.Error(), php);
        // The server never answers in time, so a failure can only be the time-out's.
        ASSERT_TRUE(engine().RunUntil([&] { return code.calls && error.calls; }, 5.0));
        EXPECT_FALSE(code.reply || error.reply);
        EXPECT_EQ(code.code, 0);
        ASSERT_TRUE(error.error);
        EXPECT_EQ(error.error->code, 0);
        EXPECT_FALSE(error.error->message.empty());
    }
    // The two requests of the first pass went to the stopped server, so these two are the GET and
    // the POST of the second pass.
    EXPECT_EQ(backend.RequestCount(), 2u) << "the late requests did reach the server";
}

TEST_F(PHPServiceTest, RepliesArriveInTheOrderTheyComplete) {
    // The slow reply is held until it is released by hand, so the order of completion is forced
    // and does not hang on timing. It is sent first, which makes delivery in sending order fail
    // the test.
    backend.Answer("GET", "/api/slow", ScriptedReply(200, "slow").Held());
    backend.Answer("GET", "/api/fast", ScriptedReply(200, "fast"));
    std::vector<std::string> order;
    auto record = [&](const std::string& text) { order.push_back(text); };
    php->GetRequest("slow", std::string(), record, PHPService::OnFailCode{}, php);
    php->GetRequest("fast", std::string(), record, PHPService::OnFailCode{}, php);
    // The fast reply must be delivered while the slow one is still open; a client that waited for
    // earlier requests would run into the time limit here.
    ASSERT_TRUE(engine().RunUntil([&] { return order.size() == 1; }, 5.0));
    backend.Release("/api/slow");
    ASSERT_TRUE(engine().RunUntil([&] { return order.size() == 2; }, 5.0));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

// A screen that asks the backend and may be closed before the reply. It names itself as the
// owner of its request and keeps no handle of its own to check.
class Screen : public Behaviour {
public:
    // Points to a counter outside the screen, so the count can still be read after the screen is
    // destroyed.
    int* replies = nullptr;
    std::string shown;
    void Ask(PHPService& php) {
        // The last argument names this screen as the owner. Both callbacks use the screen's
        // members, and the owner is what lets the client drop them once the screen is gone.
        php.GetRequest(
            "news", Fields{},
            [this](const std::string& reply) {
                ++*replies;
                shown = reply;
            },
            [this](int) { ++*replies; }, this);
    }
};

TEST_F(PHPServiceTest, ReplyToAClosedScreenOrAGoneClientCallsNothing) {
    // The delay leaves time to destroy the screen after its request has reached the server and
    // before the reply comes.
    backend.AnswerAll(ScriptedReply(200, "{}").After(100ms));
    int replies = 0;
    auto* closed = GameObject::Create("closed")->AddComponent<Screen>();
    auto* open = GameObject::Create("open")->AddComponent<Screen>();
    closed->replies = open->replies = &replies;
    closed->Ask(*php);
    open->Ask(*php);
    ASSERT_TRUE(engine().RunUntil([&] { return backend.RequestCount() == 2; }, 5.0));
    GameObject::Destroy(closed->gameObject);
    // Waiting for the open screen's reply alone would not do, as the closed screen's could still
    // be on its way. No pending requests means that both have ended.
    ASSERT_TRUE(
        engine().RunUntil([&] { return replies > 0 && Http::Client().Pending() == 0; }, 5.0));
    engine().RunFor(0.1);
    // Both screens count into the same number, so 1 means that the open one was called and the
    // closed one was not.
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(open->shown, "{}");
    EXPECT_EQ(backend.RequestCount(), 2u);

    // The client itself goes (the hub is destroyed) with requests in flight for a live owner.
    Outcome late;
    // The owner stays alive here, so the loss of the client is the one thing that can keep these
    // callbacks from running.
    php->GetRequest("news", Fields{}, late.Sucess(), late.Code(), open);
    php->PostRequest("guild/kick/", std::string("1"), late.Sucess(), late.Error(), open);
    ASSERT_TRUE(engine().RunUntil([&] { return backend.RequestCount() == 4; }, 5.0));
    // The hub and the client go with this object, so hub and php must not be used after this line.
    GameObject::Destroy(hub->gameObject);
    // The result is left unchecked. The run gives the delayed replies time to arrive, so that a
    // wrong delivery would show in the count.
    engine().RunUntil([&] { return backend.FinishedCount() == 4; }, 5.0);
    engine().RunFor(0.2);
    EXPECT_EQ(late.calls, 0);
}

// A caller may pass empty callbacks, of any function kind: they are skipped.
TEST_F(PHPServiceTest, EmptyCallbacksAreSkipped) {
    backend.Answer("GET", "/api/news", ScriptedReply(200, "{}"));
    backend.Answer("GET", "/api/gone", ScriptedReply(500, "{}"));
    std::function<void(const std::string&)> noText;
    // A success callback may also take the status as a second argument. An empty one of that type
    // has to be recognised as empty as well, even if it is wrapped on the way.
    std::function<void(const std::string&, int)> noTextAndStatus;
    php->GetRequest("news", Fields{}, noText, PHPService::OnFailCode(), php);
    php->GetRequest("news", Fields{}, noTextAndStatus, nullptr, php);
    // The server answers this one with 500, so the empty failure callback is reached too.
    php->GetRequest("gone", Fields{}, nullptr, PHPService::OnFailCode(), php);
    // Each completes (and is delivered to nothing) without a fault.
    EXPECT_TRUE(engine().RunUntil(
        [&] { return backend.FinishedCount() == 3 && Http::Client().Pending() == 0; }, 5.0));
}

TEST_F(PHPServiceTest, AddressesAreBaseThenPathUnchanged) {
    php->baseURL = "http://host/api/";
    EXPECT_EQ(php->GetURL("news"), "http://host/api/news");
    php->Initialize("Bearer k");
    EXPECT_EQ(php->authorizationKey, "Bearer k");

    struct Case {
        std::vector<std::string> parts;
        bool simpleURL;
        const char* url;
    };
    // The flag leaves out the question mark but not the joining with &, so "t" with a=1 and b=2
    // gives "ta=1&b=2"; a caller who sets it must supply the separator. Without the flag the mark
    // is there even for no parts, which matches the bare ? of a GET without fields.
    const Case cases[] = {
        {{}, false, "t?"},
        {{}, true, "t"},
        {{"a=1"}, false, "t?a=1"},
        {{"a=1", "b=2"}, false, "t?a=1&b=2"},
        {{"a=1", "b=2"}, true, "ta=1&b=2"},
    };
    for (const auto& c : cases) EXPECT_EQ(APIUtils::GenerateURL("t", c.parts, c.simpleURL), c.url);
    // Leaving out the flag means the form with a question mark. Parts are joined as they are, so
    // one without = passes through, and escaping has to be done beforehand.
    EXPECT_EQ(APIUtils::GenerateURL("t", std::vector<std::string>{"x=1", "y"}), "t?x=1&y");
}

TEST_F(PHPServiceTest, TheIdFormPostLogsItsAddressButTheTokenStaysOut) {
    // The capture starts before the send, as the address may be logged at that moment.
    LogCapture log;
    backend.AnswerAll(ScriptedReply(200, "{}"));
    php->authorizationKey = "Bearer very-secret-token";
    Outcome outcome;
    php->PostRequest("guild/invites/accept/", std::string("77"), outcome.Sucess(), outcome.Error(),
                     php);
    ASSERT_TRUE(WaitFor(outcome));
    // The line break in the search text shows that nothing follows the address on its line.
    EXPECT_TRUE(log.Contains("info: " + php->baseURL + "guild/invites/accept/77\n")) << log.Text();
    EXPECT_FALSE(log.Contains("very-secret-token")) << log.Text();
}

}  // namespace
