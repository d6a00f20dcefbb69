#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"
#include "tests/support/LoopbackBackend.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using namespace std::chrono_literals;
using testing_support::LoopbackBackend;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

class HttpClientTest : public testing_support::EngineTest {
protected:
    HttpClient& client() { return Http::Client(); }
    // The owner of the test's own requests, which lives as long as the test's engine.
    HttpClient::Owner caller() {
        if (!caller_) caller_ = GameObject::Create("test caller");
        return caller_.Get();
    }

    HttpRequest Get(const std::string& path) {
        HttpRequest request;
        request.url = backend.BaseURL() + path;
        return request;
    }

    // Sends and waits (on the real socket) for the one completion.
    HttpResponse SendAndWait(HttpRequest request) {
        std::optional<HttpResponse> result;
        client().Send(
            std::move(request), [&](const HttpResponse& r) { result = r; }, caller());
        EXPECT_FALSE(result) << "completed inside the call that sent it";
        EXPECT_TRUE(engine().RunUntil([&] { return result.has_value(); }, 5.0)) << "no completion";
        return result.value_or(HttpResponse{});
    }

    LoopbackBackend backend;
    Handle<GameObject> caller_;
};

TEST_F(HttpClientTest, RequestsArriveAsSent) {
    struct Case {
        const char* name;
        HttpMethod method;
        std::vector<HttpField> form;  // used when `raw` is none
        std::optional<std::string> raw;
        const char* expectedBody;
        const char* expectedType;
    };
    const std::string utf8 = "{\"name\":\"Jos\xC3\xA9 \xE2\x98\x85\",\"n\":[1,2]}";
    const Case cases[] = {
        {"get", HttpMethod::Get, {}, std::nullopt, "", ""},
        {"form",
         HttpMethod::Post,
         {{"nick name", "a b&c=d"}, {"amount", "-12"}, {"utf8", "\xC3\xA9"}},
         std::nullopt,
         "nick%20name=a%20b%26c%3Dd&amount=-12&utf8=%C3%A9",
         "application/x-www-form-urlencoded"},
        {"raw", HttpMethod::Post, {}, utf8, utf8.c_str(), "application/json"},
        {"empty", HttpMethod::Post, {}, std::string(), "", "application/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.Answer(c.method == HttpMethod::Get ? "GET" : "POST", std::string("/") + c.name,
                       ScriptedReply(201, std::string("reply of ") + c.name));
        HttpRequest request = Get(c.name);
        request.method = c.method;
        request.SetHeader("X-Client", "arena");
        if (c.method == HttpMethod::Post) request.SetHeader("Content-Type", "application/json");
        if (c.raw)
            request.body = *c.raw;
        else if (!c.form.empty())
            request.SetForm(c.form);
        HttpResponse response = SendAndWait(request);
        EXPECT_TRUE(response.received);
        EXPECT_TRUE(response.IsSuccess());
        EXPECT_EQ(response.status, 201);
        EXPECT_EQ(response.body, std::string("reply of ") + c.name);

        RecordedRequest seen = backend.Requests().back();
        EXPECT_EQ(seen.method, c.method == HttpMethod::Get ? "GET" : "POST");
        EXPECT_EQ(seen.target, std::string("/") + c.name);
        EXPECT_EQ(seen.Header("X-Client"), "arena");
        EXPECT_EQ(seen.body, c.expectedBody);
        EXPECT_EQ(seen.Header("Content-Type"), c.expectedType);
        EXPECT_FALSE(seen.HasHeader("Expect"));
        if (c.method == HttpMethod::Post) {
            EXPECT_EQ(seen.Header("Content-Length"), std::to_string(seen.body.size()));
        }
    }
}

TEST_F(HttpClientTest, RepliesCompleteInTheOrderTheyArrive) {
    backend.Answer("GET", "/slow", ScriptedReply(200, "slow").Held());
    backend.Answer("GET", "/fast", ScriptedReply(200, "fast"));
    std::vector<std::string> order;
    auto record = [&](const HttpResponse& r) { order.push_back(r.body); };
    client().Send(Get("slow"), record, caller());
    client().Send(Get("fast"), record, caller());
    EXPECT_EQ(client().Pending(), 2u);
    ASSERT_TRUE(engine().RunUntil([&] { return order.size() == 1; }, 5.0));
    backend.Release("/slow");
    ASSERT_TRUE(engine().RunUntil([&] { return order.size() == 2; }, 5.0));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(client().Pending(), 0u);
}

TEST_F(HttpClientTest, StatusCountsAsSuccessOnlyIn200sAnd304) {
    struct Case {
        int status;
        bool success;
    };
    for (Case c :
         {Case{200, true}, {299, true}, {304, true}, {302, false}, {401, false}, {500, false}}) {
        SCOPED_TRACE(c.status);
        backend.AnswerAll(ScriptedReply(c.status, c.status == 304 ? "" : "x"));
        HttpResponse response = SendAndWait(Get("status"));
        EXPECT_TRUE(response.received);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.IsSuccess(), c.success);
    }
}

TEST_F(HttpClientTest, NoResponseIsItsOwnResult) {
    LoopbackBackend gone;
    std::string goneURL = gone.BaseURL();
    gone.Stop();
    backend.Answer("GET", "/hang", ScriptedReply(200, "late").Held());
    backend.Answer("GET", "/drop", ScriptedReply::Close());

    struct Case {
        const char* name;
        std::string url;
        std::vector<HttpField> headers;
        HttpFailure failure;
    };
    const Case cases[] = {
        {"nothing listens", goneURL + "x", {}, HttpFailure::CannotConnect},
        {"never answers", backend.BaseURL() + "hang", {}, HttpFailure::TimedOut},
        {"closed without an answer", backend.BaseURL() + "drop", {}, HttpFailure::Aborted},
        {"not http", "ftp://127.0.0.1/file", {}, HttpFailure::Rejected},
        {"header with a line break",
         backend.BaseURL() + "x",
         {{"Authorization", "Bearer a\r\nX-Evil: 1"}},
         HttpFailure::Rejected},
    };
    client().SetDefaultTimeout(0.3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = c.url;
        request.headers = c.headers;
        HttpResponse response = SendAndWait(request);
        // The hanging request is never answered: for it, nothing received means the time-out.
        EXPECT_FALSE(response.received);
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(response.failure, c.failure) << response.error;
        EXPECT_FALSE(response.IsSuccess());
    }
    EXPECT_EQ(backend.RequestCount(), 2u)
        << "only the hanging and the dropped request reached the server";
}

TEST_F(HttpClientTest, EveryRequestHasATimeoutOfItsOwnOrTheDefault) {
    EXPECT_DOUBLE_EQ(client().DefaultTimeout(), 15);
    client().SetDefaultTimeout(-1);
    EXPECT_DOUBLE_EQ(client().DefaultTimeout(), 15);
    // Told by the order of events, not by a clock: a request with a time-out of its own ends by
    // it while one on the default still waits and then ends by the default, and an answer sent
    // after the short time-out still reaches a request with a longer one.
    client().SetDefaultTimeout(1);
    backend.Answer("GET", "/hang", ScriptedReply().Held());
    backend.Answer("GET", "/slow", ScriptedReply(200, "slow").Held());
    std::optional<HttpResponse> own, byDefault, longer;
    auto keep = [](std::optional<HttpResponse>& into) {
        return [&into](const HttpResponse& r) { into = r; };
    };
    HttpRequest request = Get("hang");
    request.timeoutSeconds = 0.2;
    client().Send(request, keep(own), caller());
    client().Send(Get("hang"), keep(byDefault), caller());
    request = Get("slow");
    request.timeoutSeconds = 2;
    client().Send(request, keep(longer), caller());
    ASSERT_TRUE(engine().RunUntil([&] { return own.has_value(); }, 5.0));
    EXPECT_FALSE(byDefault || longer);
    backend.Release("/slow");
    ASSERT_TRUE(engine().RunUntil([&] { return byDefault && longer; }, 5.0));
    EXPECT_EQ(own->failure, HttpFailure::TimedOut);
    EXPECT_EQ(byDefault->failure, HttpFailure::TimedOut);
    EXPECT_TRUE(longer->IsSuccess()) << longer->error;
    EXPECT_EQ(longer->body, "slow");
}

TEST_F(HttpClientTest, RedirectsAreNotFollowed) {
    LoopbackBackend elsewhere;
    elsewhere.AnswerAll(ScriptedReply(200, "elsewhere"));
    backend.Answer("GET", "/moved",
                   ScriptedReply(302).Header("Location", elsewhere.BaseURL() + "take"));
    HttpResponse response = SendAndWait(Get("moved"));
    EXPECT_TRUE(response.received);
    EXPECT_EQ(response.status, 302);
    EXPECT_FALSE(response.IsSuccess());
    EXPECT_EQ(elsewhere.RequestCount(), 0u);
}

TEST_F(HttpClientTest, RedirectsLogWhereTheyPointedWithoutQueryOrUserInfo) {
    const std::string self = "127.0.0.1:" + std::to_string(backend.Port());
    struct Case {
        int status;
        const char* location;  // none: no Location header
        std::string shown;
    };
    const Case cases[] = {
        {302, "http://player:pw-secret@elsewhere.test:8080/take?token=query-secret#frag",
         "redirect to host elsewhere.test:8080, not followed"},
        {301, "https://Elsewhere.test?token=query-secret", "redirect to host Elsewhere.test,"},
        {307, "/take?token=query-secret", "redirect to host " + self + ","},
        {308, "http://[::1]:9/take", "redirect to host [::1]:9,"},
        {303, nullptr, "redirect without a Location, not followed"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        ScriptedReply reply(c.status);
        if (c.location) reply.Header("Location", c.location);
        backend.Answer("GET", "/moved", reply);
        EXPECT_EQ(SendAndWait(Get("moved?lang=2")).status, c.status);
        std::string line = "warning: HTTP GET http://" + self + "/moved?lang -> " +
                           std::to_string(c.status) + " in ";
        EXPECT_TRUE(log.Contains(line)) << log.Text();
        EXPECT_TRUE(log.Contains(c.shown)) << log.Text();
        for (const char* secret : {"query-secret", "pw-secret", "player", "/take", "frag"})
            EXPECT_FALSE(log.Contains(secret)) << secret << " in\n" << log.Text();
    }

    // A reply that is not a redirect stays an info line, 304 included.
    for (int status : {200, 304, 404}) {
        LogCapture log;
        backend.Answer("GET", "/plain", ScriptedReply(status));
        SendAndWait(Get("plain"));
        EXPECT_TRUE(log.Contains("info: HTTP GET")) << log.Text();
        EXPECT_FALSE(log.Contains("warning:")) << log.Text();
    }
}

TEST_F(HttpClientTest, UntrustedCertificatesAreRefused) {
    LoopbackBackend secure(/*tls=*/true);
    ASSERT_TRUE(secure.Running());
    secure.AnswerAll(ScriptedReply(200, "secret"));
    HttpRequest request;
    request.url = secure.BaseURL() + "data";
    HttpResponse response = SendAndWait(request);
    EXPECT_FALSE(response.received);
    EXPECT_EQ(response.failure, HttpFailure::CannotConnect) << response.error;
    EXPECT_EQ(secure.RequestCount(), 0u);
}

TEST_F(HttpClientTest, DownloadDeliversTheBytes) {
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff", 17);
    backend.Answer("GET", "/thumb.png", ScriptedReply(200, png).Type("image/png"));
    std::optional<HttpResponse> result;
    client().Download(
        backend.BaseURL() + "thumb.png", [&](const HttpResponse& r) { result = r; }, caller());
    ASSERT_TRUE(engine().RunUntil([&] { return result.has_value(); }, 5.0));
    ASSERT_TRUE(result->IsSuccess());
    auto bytes = result->Bytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), png);
    EXPECT_EQ(backend.Requests().back().Header("Accept"), "image/*");
}

TEST_F(HttpClientTest, LogsShowMethodAddressStatusAndTimeButNoSecrets) {
    LogCapture log;
    backend.Answer("POST", "/login", ScriptedReply(401, "reply-body-secret"));
    HttpRequest request;
    request.url = "http://player:pass-secret@127.0.0.1:" + std::to_string(backend.Port()) +
                  "/login?token=query-secret&lang=2";
    request.method = HttpMethod::Post;
    request.SetHeader("Authorization", "Bearer token-secret");
    request.SetForm({{"token_google", "form-secret"}});
    SendAndWait(request);

    std::string expected = "HTTP POST http://127.0.0.1:" + std::to_string(backend.Port()) +
                           "/login?token&lang -> 401 in ";
    EXPECT_TRUE(log.Contains(expected)) << log.Text();
    EXPECT_TRUE(log.Contains(" ms")) << log.Text();
    for (const char* secret :
         {"query-secret", "token-secret", "form-secret", "reply-body-secret", "pass-secret"})
        EXPECT_FALSE(log.Contains(secret)) << secret << " in\n" << log.Text();
}

TEST(HttpAddressTest, RedactionKeepsQueryNamesOnly) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"http://h/p", "http://h/p"},
        {"http://h/p?", "http://h/p?"},
        {"https://h:8/p?a=1&b=&c", "https://h:8/p?a&b&c"},
        {"http://u:pw@h/p?t=x#frag", "http://h/p?t"},
        {"http://h/a@b", "http://h/a@b"},
    };
    for (const auto& c : cases) EXPECT_EQ(RedactUrl(c.url), c.shown) << c.url;
    EXPECT_EQ(PercentEncode("aZ09-._~ /&=?+%"), "aZ09-._~%20%2F%26%3D%3F%2B%25");
}

// A caller part that keeps its own requests; its destroy must silence them.
class Caller : public Behaviour {
public:
    int* calls = nullptr;
    void Ask(const std::string& url) {
        HttpRequest request;
        request.url = url;
        Http::Client().Send(
            request, [this](const HttpResponse&) { ++*calls; }, this);
    }
};

TEST_F(HttpClientTest, NoCallbackAfterTheOwnerIsGone) {
    backend.AnswerAll(ScriptedReply(200, "late").After(150ms));
    int calls = 0;
    auto* part = GameObject::Create("caller")->AddComponent<Caller>();
    part->calls = &calls;
    part->Ask(backend.BaseURL() + "a");
    part->Ask(backend.BaseURL() + "b");
    ASSERT_TRUE(engine().RunUntil([&] { return backend.RequestCount() == 2; }, 5.0));
    Handle<Caller> gone(part);
    GameObject::Destroy(part->gameObject);
    engine().Tick();
    EXPECT_EQ(client().Pending(), 0u) << "dropped at the next poll";
    ASSERT_TRUE(engine().RunUntil([&] { return backend.FinishedCount() == 2; }, 5.0));
    engine().RunFor(0.1);
    EXPECT_EQ(calls, 0);

    // An owner already gone (or none) sends nothing at all.
    EXPECT_EQ(client().Send(
                  Get("e"), [&](const HttpResponse&) { ++calls; }, gone),
              0u);
    EXPECT_EQ(client().Send(
                  Get("e"), [&](const HttpResponse&) { ++calls; }, nullptr),
              0u);
    EXPECT_EQ(client().Pending(), 0u);
    EXPECT_EQ(backend.RequestCount(), 2u);

    // A cancelled request calls nothing either, while the others go on.
    int other = 0;
    HttpRequestId cancelled = client().Send(
        Get("c"), [&](const HttpResponse&) { ++calls; }, caller());
    client().Send(
        Get("d"), [&](const HttpResponse&) { ++other; }, caller());
    client().Cancel(cancelled);
    ASSERT_TRUE(engine().RunUntil([&] { return other == 1; }, 5.0));
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ShutdownWithRequestsInFlightCallsNothing) {
    backend.AnswerAll(ScriptedReply(200, "late").After(2000ms));
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        client().Send(
            Get("slow"), [&](const HttpResponse&) { ++calls; }, caller());
    engine().RunUntil([&] { return backend.RequestCount() == 3; }, 5.0);
    RestartEngine();
    engine().RunFor(0.1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
