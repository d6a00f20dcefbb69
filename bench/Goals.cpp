/*
 * Keeps each reported benchmark result in run order and, once the runs are over, sets them against
 * fixed limits. ReportRuns normalises the library's results to milliseconds plus plain counter
 * values. PrintGoals then looks figures up by name prefix, judges each goal, and prints a second
 * table for the arena frames. Both tables read the same stored list, so PrintGoals must come after
 * the last ReportRuns call.
 */
#include "bench/Goals.h"

#include <cstdio>
#include <functional>

namespace bench {

// The library may call this many times, so results are appended. The base class prints first,
// which leaves the usual console output unchanged by the filtering below.
void GoalReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // Repeated runs count by their mean only.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
        // With one repetition there is no mean, so the iteration run itself is kept. With several,
        // the single runs are dropped here and the mean stands in for them.
        if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
        Figure figure;
        // The adjusted time is per iteration in the run's own unit, so it needs scaling before
        // runs can be compared: 250 us * 1e-3 gives 0.25 ms.
        double toMs = 1;
        switch (run.time_unit) {
            case benchmark::kNanosecond:
                toMs = 1e-6;
                break;
            case benchmark::kMicrosecond:
                toMs = 1e-3;
                break;
            case benchmark::kMillisecond:
                toMs = 1;
                break;
            case benchmark::kSecond:
                toMs = 1e3;
                break;
        }
        figure.milliseconds = run.GetAdjustedRealTime() * toMs;
        for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
        // A failed run is stored too: its text makes Find return null and appears in the arena
        // table's row.
        if (run.error_occurred) figure.error = run.error_message;
        // run_name leaves out the aggregate suffix, so a mean is stored under the same name as a
        // plain run.
        runs_.emplace_back(run.run_name.str(), std::move(figure));
    }
}

// The first match in run order decides: if it failed, the result is null even when a later run
// matches. The pointer refers into runs_, so another ReportRuns call may invalidate it.
const GoalReporter::Figure* GoalReporter::Find(const std::string& prefix) const {
    // Searching backwards from position 0 can only match at the start of the name.
    for (const auto& [name, figure] : runs_)
        if (name.rfind(prefix, 0) == 0) return figure.error.empty() ? &figure : nullptr;
    return nullptr;
}

namespace {

// A missing run and a missing counter both read as 0, so the goals test the run for null first.
double Counter(const GoalReporter::Figure* f, const char* name) {
    if (!f) return 0;
    auto it = f->counters.find(name);
    return it == f->counters.end() ? 0 : it->second;
}

}  // namespace

void GoalReporter::PrintGoals() const {
    struct Goal {
        const char* what;
        const char* yardstick;
        // The figure as text, and whether it holds; empty text when its runs are missing.
        std::function<std::pair<std::string, bool>()> measure;
    };
    // Takes one value per format, so longer figures are joined from several calls. Output beyond
    // 63 characters is cut off.
    auto text = [](const char* format, double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, value);
        return std::string(buffer);
    };
    // The closing slash ends the tile count, so a longer number starting with 706 cannot match.
    const std::string frame = "BM_ArenaFrame/fighters:16/shots:200/tiles:706/";
    const std::vector<Goal> goals = {
        {"physics step / raw Box2D, same scene", "<= 1.30x",
         [&]() -> std::pair<std::string, bool> {
             const Figure* f = Find("BM_GameOverRawRatio");
             if (!f) return {"", false};
             double r = Counter(f, "ratio");
             return {text("%.2fx", r) + text(" (%.3f ms", Counter(f, "game_ms")) +
                         text(" / %.3f ms)", Counter(f, "raw_ms")),
                     r <= 1.3};
         }},
        {"mallocs per physics step", "0",
         [&]() -> std::pair<std::string, bool> {
             const Figure* f = Find("BM_GameOverRawRatio");
             if (!f) return {"", false};
             // The comparison is exact while the text is rounded: 0.0004 prints as 0.000 and still
             // fails the goal.
             double a = Counter(f, "allocs/step");
             return {text("%.3f", a), a == 0};
         }},
        {"warm match frame: mallocs per frame", "0",
         [&]() -> std::pair<std::string, bool> {
             const Figure* f = Find(frame);
             if (!f) return {"", false};
             double a = Counter(f, "mallocs/frame");
             return {text("%.3f", a), a == 0};
         }},
        {"warm match frame, headless: 16 fighters, 200 shots", "< 1 ms",
         [&]() -> std::pair<std::string, bool> {
             const Figure* f = Find(frame);
             if (!f) return {"", false};
             return {text("%.3f ms", f->milliseconds), f->milliseconds < 1};
         }},
        {"800 shots / 200 shots", "<= 4.5x",
         [&]() -> std::pair<std::string, bool> {
             // Held by the frames taken in turns; the table's own runs are shown beside them.
             const Figure* f = Find("BM_ShotScaling");
             if (!f) return {"", false};
             // Four times the shots at linear cost would give 4.0x, so the limit leaves a little
             // room above that.
             double r = Counter(f, "ratio");
             std::string figure = text("%.2fx in turns", r) +
                                  text(" (median frames %.2fx)", Counter(f, "median_ratio"));
             // These two runs only add text. If either is absent the goal is still judged by the
             // ratio above.
             const Figure* a = Find("BM_ArenaFrame/fighters:16/shots:800/tiles:706/");
             const Figure* b = Find(frame);
             if (a && b)
                 figure += text(", %.2fx as the table's runs", a->milliseconds / b->milliseconds);
             return {figure, r <= 4.5};
         }},
        {"100,000 tiles / 1,000 tiles", "<= 1.5x",
         [&]() -> std::pair<std::string, bool> {
             const Figure* a = Find("BM_ArenaFrame/fighters:16/shots:200/tiles:100000/");
             // Without the closing slash this prefix would also match the 100000 tile run.
             const Figure* b = Find("BM_ArenaFrame/fighters:16/shots:200/tiles:1000/");
             if (!a || !b) return {"", false};
             double r = a->milliseconds / b->milliseconds;
             return {text("%.2fx", r), r <= 1.5};
         }},
        {"decoder, the message mix", ">= 5 M messages/s",
         [&]() -> std::pair<std::string, bool> {
             const Figure* f = Find("BM_DecodeMix");
             if (!f) return {"", false};
             // A rate per second, scaled only for display: 6200000 prints as 6.20 M and holds.
             double rate = Counter(f, "items_per_second");
             return {text("%.2f M messages/s", rate / 1e6), rate >= 5e6};
         }},
        {"decoder: mallocs per STATE", "0",
         [&]() -> std::pair<std::string, bool> {
             const Figure* f = Find("BM_DecodeMix");
             if (!f) return {"", false};
             double a = Counter(f, "allocs/STATE");
             return {text("%.3f", a), a == 0};
         }},
        {"start-up to the first drawn frame, with a window", "< 150 ms",
         [&]() -> std::pair<std::string, bool> {
             // Fresh processes: the best start is the program's cost, the median the machine's.
             const Figure* f = Find("BM_StartupToFirstFrame");
             if (!f) return {"", false};
             double best = Counter(f, "best_ms");
             return {text("best %.1f ms", best) + text(", median %.1f ms", Counter(f, "median_ms")),
                     best < 150};
         }},
    };

    std::printf("\n%-52s %-34s %-18s %s\n", "goal", "figure", "yardstick", "holds");
    for (const Goal& goal : goals) {
        // An empty figure means not measured, and the flag beside it is then ignored.
        auto [figure, holds] = goal.measure();
        std::printf("%-52s %-34s %-18s %s\n", goal.what,
                    figure.empty() ? "(not measured)" : figure.c_str(), goal.yardstick,
                    figure.empty() ? "-"
                    : holds        ? "yes"
                                   : "NO");
    }

    // The scaling table: each row's frame beside the base frame.
    const Figure* base = Find(frame);
    std::printf("\n%-9s %-6s %-7s %10s %10s %14s %10s\n", "fighters", "shots", "tiles", "ms/frame",
                "median ms", "mallocs/frame", "x base");
    for (const auto& [name, figure] : runs_) {
        int fighters = 0, shots = 0, tiles = 0;
        // Three conversions succeed only for arena frame names, so other benchmarks are skipped.
        // Text after the tile count is not checked.
        if (std::sscanf(name.c_str(), "BM_ArenaFrame/fighters:%d/shots:%d/tiles:%d", &fighters,
                        &shots, &tiles) != 3)
            continue;
        if (!figure.error.empty()) {
            std::printf("%-9d %-6d %-7d %s\n", fighters, shots, tiles, figure.error.c_str());
            continue;
        }
        // The last column is the row's time over the base frame's, so 1.5 ms against 0.5 ms prints
        // 3.00. It prints 0.00 when the base frame has no usable run.
        std::printf("%-9d %-6d %-7d %10.3f %10.3f %14.3f %10.2f\n", fighters, shots, tiles,
                    figure.milliseconds, Counter(&figure, "median_ms"),
                    Counter(&figure, "mallocs/frame"),
                    base ? figure.milliseconds / base->milliseconds : 0.0);
    }
}

}  // namespace bench
