#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// One line per notable event (login, room created, joined, hit, death, ...). Written from the web
// thread and the game loop, so it locks. Never given a credential. Every line is printed (when
// asked to); only the latest kKeptLines stay in memory, so a long run or a noisy client cannot
// grow it without bound.
class EventLog {
public:
    static constexpr size_t kKeptLines = 4096;

    explicit EventLog(bool print) : print_(print) {}

    void Write(std::string line);
    // The lines kept, oldest first.
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view text) const;

private:
    bool print_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace standin
