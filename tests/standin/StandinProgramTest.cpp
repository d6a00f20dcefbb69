#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/net/Http.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEngine.h"
#include "tools/standin/WireClient.h"

using namespace platform;

namespace {

// The real program as a child process, with its standard output read line by line.
class StandinProcess : public testing_support::ChildProcess {
public:
    explicit StandinProcess(std::vector<std::string> arguments)
        : ChildProcess(ARENA_STANDIN_PROGRAM, std::move(arguments)) {}
};

// Polls the client alone, since the server runs in its own process. The client must be set before
// the next tick, because Poll does not check it.
struct ClientLoop : System {
    standin::WireClient* client = nullptr;
    void Poll() override { client->Poll(); }
};

// Only the test that sends requests needs an engine; the other two are plain tests.
class StandinProgramTest : public testing_support::EngineTest {};

TEST_F(StandinProgramTest, TheProgramPrintsItsPortsServesBothAndStopsCleanly) {
    StandinProcess program({"--port-web", "0", "--port-game", "0"});
    // The program prints in its own time, so the game server's line is awaited before its port is
    // read.
    ASSERT_TRUE(program.WaitFor("game server: 127.0.0.1:") && program.WaitFor("\n", 1))
        << program.Output();
    std::smatch web, game;
    const std::string& out = program.Output();
    ASSERT_TRUE(
        std::regex_search(out, web, std::regex(R"(web backend: (http://127\.0\.0\.1:\d+/api/))")));
    ASSERT_TRUE(std::regex_search(out, game, std::regex(R"(game server: 127\.0\.0\.1:(\d+))")));
    // The matches point into the program's output, so the address and the port are copied out
    // before more is printed. The address ends in /api/, and "register" is simply added to it.
    std::string base = web[1];
    int gamePort = std::stoi(game[1]);

    auto* http = engine().GetOrAddSystem<HttpClient>();
    HttpRequest registration;
    registration.method = HttpMethod::Post;
    registration.url = base + "register";
    registration.SetForm({{"token_google", "g-dan"}, {"nickname", "Dan"}});
    std::optional<HttpResponse> reply;
    auto* caller = GameObject::Create("test caller");
    http->Send(
        registration, [&](const HttpResponse& r) { reply = r; }, caller);
    ASSERT_TRUE(engine().RunUntil([&] { return reply.has_value(); }));
    ASSERT_EQ(reply->status, 200) << reply->body;
    std::smatch token;
    // The token is cut out of the reply's text by its key and consists of lower-case hexadecimal
    // digits.
    ASSERT_TRUE(
        std::regex_search(reply->body, token, std::regex(R"re("accessToken":"([0-9a-f]+)")re")));

    standin::WireClient client;
    engine().AddSystem<ClientLoop>()->client = &client;
    client.Connect(gamePort,
                   {"1", "Dan", int32_t{0}, "", int32_t{0}, "Bearer " + token[1].str(), ""});
    ASSERT_TRUE(
        engine().RunUntil([&] { return !client.CallsNamed("ConectadoComSucesso").empty(); }));
    EXPECT_TRUE(program.WaitFor("standin: login: Dan")) << program.Output();
    // Checked after the login's own line has been printed, the place where a token would be likely
    // to show.
    EXPECT_EQ(program.Output().find(token[1].str()), std::string::npos)
        << "the token is never printed";
    // A stop by signal counts as a normal end, with status 0.
    EXPECT_EQ(program.Stop(SIGTERM), 0);
}

// A second stand-in on the first's web port is an error, as on its game port: logins would
// otherwise split between two worlds.
TEST(StandinProgramPorts, ABusyPortIsAnError) {
    // Keeps running through both cases, so that its two ports stay taken.
    StandinProcess first({"--port-web", "0", "--port-game", "0"});
    ASSERT_TRUE(first.WaitFor("game server: 127.0.0.1:") && first.WaitFor("\n", 1))
        << first.Output();
    std::smatch web, game;
    ASSERT_TRUE(std::regex_search(first.Output(), web, std::regex(R"(127\.0\.0\.1:(\d+)/api/)")));
    ASSERT_TRUE(
        std::regex_search(first.Output(), game, std::regex(R"(game server: 127\.0\.0\.1:(\d+))")));
    struct Case {
        std::vector<std::string> arguments;
        std::string refusal;
    };
    // Each case takes one busy port and leaves the other to the system, so the refusal can be
    // traced to that one port.
    const Case cases[] = {
        {{"--port-web", web[1], "--port-game", "0"},
         "cannot serve the web backend on 127.0.0.1:" + web[1].str()},
        {{"--port-web", "0", "--port-game", game[1]},
         "cannot serve the game on 127.0.0.1:" + game[1].str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        testing_support::ChildProcess second(ARENA_STANDIN_PROGRAM, c.arguments, true);
        EXPECT_EQ(second.WaitForExit(10), 1) << second.Output();
        EXPECT_NE(second.Output().find(c.refusal), std::string::npos) << second.Output();
    }
    // The refused programs have not disturbed the first, which still stops normally.
    EXPECT_EQ(first.Stop(SIGTERM), 0);
}

TEST(StandinProgramOptions, HelpSaysWhatItDoesNotDoAndBadOptionsFail) {
    StandinProcess help({"--help"});
    ASSERT_TRUE(help.WaitFor("does NOT do")) << help.Output();
    // Help ends the program on its own, so Stop gets 0 in place of a signal, as it does for the
    // bad option below.
    EXPECT_EQ(help.Stop(0), 0);
    StandinProcess bad({"--port-web", "70000"});
    // 70000 is above 65535, the highest port number. A bad option ends with status 2, while a file
    // that cannot be read or a busy port ends with 1.
    EXPECT_EQ(bad.Stop(0), 2);
    testing_support::ChildProcess noCatalogue(
        ARENA_STANDIN_PROGRAM,
        {"--port-web", "0", "--port-game", "0", "--catalogue", "/nonexistent/catalogue.json"},
        true);
    EXPECT_EQ(noCatalogue.WaitForExit(5), 1);
    EXPECT_NE(noCatalogue.Output().find("cannot read the catalogue: /nonexistent/catalogue.json"),
              std::string::npos)
        << noCatalogue.Output();
}

}  // namespace
