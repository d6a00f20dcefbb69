#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/net/Http.h"
#include "tests/support/TestEngine.h"
#include "tools/standin/WireClient.h"

using namespace platform;

namespace {

// The real program as a child process, with its standard output read line by line.
class StandinProcess {
public:
    explicit StandinProcess(std::vector<std::string> arguments) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(ARENA_STANDIN_PROGRAM)};
            for (auto& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
    }
    ~StandinProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

    // Reads until a line holds `text` or `seconds` of real time pass; the output so far.
    bool WaitFor(const std::string& text, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (output_.find(text) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[512];
            ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // Sends the signal and waits for the exit; the exit status, or -1.
    int Stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    std::string output_;
};

struct ClientLoop : System {
    standin::WireClient* client = nullptr;
    void Poll() override { client->Poll(); }
};

class StandinProgramTest : public testing_support::EngineTest {};

TEST_F(StandinProgramTest, TheProgramPrintsItsPortsServesBothAndStopsCleanly) {
    StandinProcess program({"--port-web", "0", "--port-game", "0"});
    ASSERT_TRUE(program.WaitFor("game server: 127.0.0.1:") && program.WaitFor("\n", 1))
        << program.Output();
    std::smatch web, game;
    const std::string& out = program.Output();
    ASSERT_TRUE(
        std::regex_search(out, web, std::regex(R"(web backend: (http://127\.0\.0\.1:\d+/api/))")));
    ASSERT_TRUE(std::regex_search(out, game, std::regex(R"(game server: 127\.0\.0\.1:(\d+))")));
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
    ASSERT_TRUE(
        std::regex_search(reply->body, token, std::regex(R"re("accessToken":"([0-9a-f]+)")re")));

    standin::WireClient client;
    engine().AddSystem<ClientLoop>()->client = &client;
    client.Connect(gamePort,
                   {"1", "Dan", int32_t{0}, "", int32_t{0}, "Bearer " + token[1].str(), ""});
    ASSERT_TRUE(
        engine().RunUntil([&] { return !client.CallsNamed("ConectadoComSucesso").empty(); }));
    EXPECT_TRUE(program.WaitFor("standin: login: Dan")) << program.Output();
    EXPECT_EQ(program.Output().find(token[1].str()), std::string::npos)
        << "the token is never printed";
    EXPECT_EQ(program.Stop(SIGTERM), 0);
}

TEST(StandinProgramOptions, HelpSaysWhatItDoesNotDoAndBadOptionsFail) {
    StandinProcess help({"--help"});
    ASSERT_TRUE(help.WaitFor("does NOT do")) << help.Output();
    EXPECT_EQ(help.Stop(0), 0);
    StandinProcess bad({"--port-web", "70000"});
    EXPECT_EQ(bad.Stop(0), 2);
}

}  // namespace
