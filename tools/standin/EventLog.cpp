/*
 * Keeps the newest log lines in memory and prints them on request. One mutex guards printing and
 * storage, so lines from different threads print in stored order, and readers get copies or plain
 * answers.
 */
#include "tools/standin/EventLog.h"

#include <cstdio>

namespace standin {

void EventLog::Write(std::string line) {
    std::lock_guard lock(mutex_);
    if (print_) {
        std::printf("standin: %s\n", line.c_str());
        std::fflush(stdout);
    }
    if (lines_.size() == kKeptLines) lines_.pop_front();
    lines_.push_back(std::move(line));
}

std::vector<std::string> EventLog::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

bool EventLog::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace standin
