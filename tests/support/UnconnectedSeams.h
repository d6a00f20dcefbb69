#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// The seams the program leaves empty on purpose, one a line in docs/unconnected-seams.txt:
// "Owner.member", then the feature that will connect it. Blank lines and lines starting with '#'
// are comments.
struct WaitingSeams {
    std::set<std::string> names;
    // Lines that are not of that form, each with its line number.
    std::vector<std::string> errors;
};

std::filesystem::path WaitingSeamsFile();
WaitingSeams ReadWaitingSeams(const std::filesystem::path& file = WaitingSeamsFile());

// The seams a run's output says it called empty ("not connected: Owner.member"), in order, each
// once.
std::vector<std::string> UnconnectedSeams(const std::string& output);

// The seams of UnconnectedSeams(output) that the list lacks, the list's own errors, and the keys
// the run found no text for, as one text; empty when the run called no seam empty but those the
// list names and every text it showed was authored.
std::string UnlistedSeams(const std::string& output, const WaitingSeams& list);

// For end-to-end runs: succeeds when every seam the output reports as not connected is listed.
::testing::AssertionResult OnlyWaitingSeamsUnconnected(const std::string& output);

}  // namespace testing_support
