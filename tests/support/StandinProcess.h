#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace testing_support {

// The two loopback addresses arena-standin prints when it starts on free ports.
struct Addresses {
    std::string web, game;
};

// Reads them from the running stand-in's output; empty when it printed none in time.
Addresses StartStandin(ChildProcess& standin);

// True when the lines appear in the text in this order.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& lines);

}  // namespace testing_support
