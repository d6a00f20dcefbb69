// For the tests that run the program from a script: checks a run's saved output against the list
// of seams left empty on purpose. Usage: unconnected_seams_check OUTPUT_FILE
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/support/UnconnectedSeams.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: unconnected_seams_check OUTPUT_FILE\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 2;
    }
    std::stringstream output;
    output << in.rdbuf();
    const std::string unlisted =
        testing_support::UnlistedSeams(output.str(), testing_support::ReadWaitingSeams());
    if (unlisted.empty()) return 0;
    std::cerr << unlisted;
    return 1;
}
