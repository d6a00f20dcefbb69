#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// One line per notable event (login, room created, joined, hit, death, ...). Written from the web
// thread and the game loop, so it locks. Never given a credential.
class EventLog {
public:
    explicit EventLog(bool print) : print_(print) {}

    void Write(std::string line);
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view text) const;

private:
    bool print_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace standin
