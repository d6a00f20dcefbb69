/*
 * Helpers for tests that start a child process: one extracts the addresses it prints, the other
 * checks that texts occur in a given order.
 */
#include "tests/support/StandinProcess.h"

#include <regex>

namespace testing_support {

Addresses StartStandin(ChildProcess& standin) {
    Addresses at;
    if (!standin.WaitFor("game server: 127.0.0.1:") || !standin.WaitFor("\n", 1)) return at;
    std::smatch web, game;
    const std::string& out = standin.Output();
    // Each address is matched by itself, so a missing line leaves just its own field empty.
    if (std::regex_search(out, web, std::regex(R"(web backend: (\S+))"))) at.web = web[1];
    if (std::regex_search(out, game, std::regex(R"(game server: (127\.0\.0\.1:\d+))")))
        at.game = game[1];
    return at;
}

::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const auto& line : lines) {
        size_t found = text.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "no '" << line << "' (in order) in:\n" << text;
        // Searching resumes after the match, so a line listed twice must occur twice.
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
