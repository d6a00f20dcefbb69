/*
 * A run's output is compared with a text file of seams that may stay empty. One function parses
 * the file, another extracts the reported seams, and UnlistedSeams joins every complaint into one
 * text, where empty means success. Errors in the list count as complaints too, so a malformed list
 * fails even a run that reported no seam.
 */
#include "tests/support/UnconnectedSeams.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace testing_support {

namespace {

const std::regex& SeamName() {
    // Exactly one dot, and neither part starts with a digit: "Room.join" fits, "Room" and "A.b.c"
    // do not.
    static const std::regex name("[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*");
    return name;
}

}  // namespace

std::filesystem::path WaitingSeamsFile() {
    return std::filesystem::path(ARENA_SOURCE_DIR) / "docs" / "unconnected-seams.txt";
}

WaitingSeams ReadWaitingSeams(const std::filesystem::path& file) {
    WaitingSeams list;
    std::ifstream in(file);
    if (!in) {
        // An unreadable list is an error of its own, so it is not mistaken for an empty one.
        list.errors.push_back(file.string() + ": cannot be read");
        return list;
    }
    std::string line;
    // The count also advances on skipped lines, so reported numbers match the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::string where = file.filename().string() + ":" + std::to_string(number) + ": ";
        const size_t gap = line.find_first_of(" \t");
        const std::string name = line.substr(0, gap);
        // For "Room.join  lobby" the gap is at 9 and the feature at 11. With no feature, or only
        // blanks after the name, this is npos. A line that starts with a blank gives an empty name
        // and is reported as no seam name.
        const size_t feature =
            gap == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", gap);
        if (!std::regex_match(name, SeamName()))
            list.errors.push_back(where + "'" + name + "' is no seam name (Owner.member)");
        else if (feature == std::string::npos)
            list.errors.push_back(where + name + " names no feature that will connect it");
        else if (!list.names.insert(name).second)
            list.errors.push_back(where + name + " is listed twice");
    }
    return list;
}

std::vector<std::string> UnconnectedSeams(const std::string& output) {
    static const std::regex line("not connected: ([A-Za-z0-9_.]+)");
    std::vector<std::string> seams;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        std::string name = (*it)[1];
        // A linear search keeps the order of first appearance, which a set would lose.
        if (std::find(seams.begin(), seams.end(), name) == seams.end()) seams.push_back(name);
    }
    return seams;
}

std::string UnlistedSeams(const std::string& output, const WaitingSeams& list) {
    std::ostringstream out;
    for (const std::string& error : list.errors) out << error << "\n";
    for (const std::string& seam : UnconnectedSeams(output))
        if (!list.names.count(seam))
            out << "not connected: " << seam << ", which " << WaitingSeamsFile().filename().string()
                << " does not list as waiting\n";
    // A text the shown screens ask for is authored in every language.
    static const std::regex missingText("no text for key '[^'\n]*' in [A-Za-z]+");
    // Missing texts are complaints whatever the list says, and one that is logged twice is
    // reported twice.
    for (std::sregex_iterator it(output.begin(), output.end(), missingText), end; it != end; ++it)
        out << (*it)[0] << ": data/i18n/ lacks it\n";
    return out.str();
}

::testing::AssertionResult OnlyWaitingSeamsUnconnected(const std::string& output) {
    std::string unlisted = UnlistedSeams(output, ReadWaitingSeams());
    if (unlisted.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << unlisted;
}

}  // namespace testing_support
