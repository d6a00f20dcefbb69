/*
 * Checks the order in which an event calls its subscribers, and what adding and removing them
 * does, also in the middle of a raise. Subscribers are removed by object and method or by the
 * token Add returned, and they write to a log or counter that the test compares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Event.h"

using platform::Event;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(EventTest, SubscribersRunInOrderAndTwiceWhenAddedTwice) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

    log.clear();
    // The later of the two goes: a, b, a becomes a, b. Taking the first would log b2 before a2.
    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));  // removes one subscription
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));

    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
    EXPECT_FALSE(event.Remove(&a, &Listener::OnValue));
    log.clear();
    event.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
}

TEST(EventTest, RemovalByTokenAndDuringARaise) {
    std::vector<std::string> log;
    Event<> event;
    platform::EventToken second;
    event.Add([&] {
        log.push_back("first");
        event.Remove(second);  // the later one is skipped in this raise already
        // Added during a raise, so it first runs in the next one.
        event.Add([&] { log.push_back("added"); });
    });
    second = event.Add([&] { log.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    log.clear();
    event.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, SubscriberMayRemoveItselfWhileRunning) {
    Event<> event;
    int calls = 0;
    platform::EventToken self;
    std::string captured = "a long capture that lives on the heap, not in the small buffer";
    self = event.Add([&, captured] {
        ++calls;
        event.Remove(self);
        // Reads the closure's own copy after the removal, so the callable must stay alive until it
        // returns.
        EXPECT_FALSE(captured.empty());
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.Empty());
}

}  // namespace
