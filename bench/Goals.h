#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Prints the runs as the console does and keeps them, so that the program can print its goals
// beside their figures at the end. With --benchmark_repetitions the mean of each run counts.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& reports) override;

    struct Figure {
        double milliseconds = 0;  // real time per iteration
        std::map<std::string, double> counters;
        std::string error;
    };
    // The run whose name starts with `prefix`; none when it did not run.
    const Figure* Find(const std::string& prefix) const;

    // One line per goal: what is measured, the figure, the yardstick, whether it holds. A goal
    // whose runs were not run (filtered out, or failed) says so.
    void PrintGoals() const;

private:
    std::vector<std::pair<std::string, Figure>> runs_;
};

}  // namespace bench
