/*
 * Checks that a seam without a target returns zero and logs one "not connected" line per engine,
 * and that a seam with a target calls it without logging. A Scope makes an engine the current one,
 * and the captured log is searched for the lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Seam.h"

namespace {

size_t Count(const std::string& text, const std::string& needle) {
    size_t n = 0;
    // Moves on by one character, so overlapping matches would count too.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

TEST(SeamTest, AnEmptySeamAnswersNoAndSaysSoOncePerEngine) {
    platform::LogCapture log;
    platform::Seam<int(int)> ask{"Test.ask"};
    platform::Seam<void()> tell{"Test.tell"};
    {
        platform::Engine engine;
        platform::Engine::Scope scope(engine);
        EXPECT_EQ(ask(3), 0);
        EXPECT_EQ(ask(4), 0);
        tell();
        EXPECT_EQ(Count(log.Text(), "not connected: Test.ask"), 1u);
        EXPECT_EQ(Count(log.Text(), "not connected: Test.tell"), 1u);
    }
    platform::Engine second;
    platform::Engine::Scope scope(second);
    // The same seam reports again under a new engine, which makes two lines in the shared capture.
    ask(5);
    EXPECT_EQ(Count(log.Text(), "not connected: Test.ask"), 2u);
}

TEST(SeamTest, AFilledSeamCallsItsTargetSilentlyAndCanBeEmptiedAgain) {
    platform::LogCapture log;
    platform::Engine engine;
    platform::Engine::Scope scope(engine);
    platform::Seam<int(int)> twice{"Test.twice"};
    twice = [](int v) { return v * 2; };
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice(21), 42);
    EXPECT_FALSE(log.Contains("not connected"));
    twice = nullptr;
    EXPECT_FALSE(twice);
    EXPECT_EQ(twice(1), 0);
    EXPECT_TRUE(log.Contains("not connected: Test.twice"));
}

}  // namespace
