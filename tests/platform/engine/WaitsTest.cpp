/*
 * Checks callbacks that run after a delay, whether started on a behaviour or on the shared
 * scheduler, and the repeatability and range of the random numbers. Each wait appends a label to
 * one list, the tests move game time on in steps, and the list shows which waits ended and in what
 * order. Waits started on a behaviour end with it or with its object, while those on the shared
 * scheduler belong to no object and last across scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

struct Host : Behaviour {};

class WaitsTest : public EngineTest {
protected:
    // Gives each host an object of its own, so ending one leaves the others alone.
    Host* NewHost(const char* name = "host") {
        return GameObject::Create(name)->AddComponent<Host>();
    }
    std::vector<std::string> fired;
};

TEST_F(WaitsTest, ZeroSecondsCallsBackOnALaterFrameNeverInsideTheCall) {
    Host* host = NewHost();
    host->StartWait(0, [&] { fired.push_back("zero"); });
    EXPECT_TRUE(fired.empty());
    engine().Tick();
    EXPECT_EQ(fired, std::vector<std::string>{"zero"});
}

TEST_F(WaitsTest, ShorterWaitEndsFirstAndEachEndsOnItsOwn) {
    Host* host = NewHost();
    host->StartWait(2, [&] { fired.push_back("2s"); });
    host->StartWait(1, [&] { fired.push_back("1s"); });
    engine().RunFor(0.9);
    EXPECT_TRUE(fired.empty());
    // Brings the total to 1.1 s, past the first wait only; the next run reaches 2.1 s and ends the
    // second.
    engine().RunFor(0.2);
    EXPECT_EQ(fired, std::vector<std::string>{"1s"});
    engine().RunFor(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"1s", "2s"}));
}

TEST_F(WaitsTest, WaitsCountGameTime) {
    Host* host = NewHost();
    host->StartWait(1, [&] { fired.push_back("done"); });
    engine().SetTimeScale(0.5f);
    // At half speed 1.5 s give 0.75 s of game time, too little for the wait. The next 0.6 s bring
    // it to 1.05 s.
    engine().RunFor(1.5);
    EXPECT_TRUE(fired.empty());
    engine().RunFor(0.6);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(WaitsTest, WaitBoundToAnObjectEndsWithIt) {
    struct Case {
        const char* name;
        std::function<void(Host*)> end;
    };
    std::vector<Case> cases = {
        {"destroyed", [](Host* h) { GameObject::Destroy(h->gameObject); }},
        {"deactivated", [](Host* h) { h->gameObject->SetActive(false); }},
        {"part destroyed", [](Host* h) { GameObject::Destroy(h); }},
        {"stop all", [](Host* h) { h->StopAllWaits(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        Host* host = NewHost();
        host->StartWait(0.5, [&] { fired.push_back("late"); });
        c.end(host);
        // Runs well past the 0.5 s wait, so a wait that was still alive would show.
        engine().RunFor(1);
        EXPECT_TRUE(fired.empty());
    }
}

// Each object's waits end with it, whichever of them already ran or were cancelled one by one,
// and no other object's with it.
TEST_F(WaitsTest, AnObjectsWaitsEndWithItAndOnlyWithIt) {
    Host* a = NewHost("a");
    Host* b = NewHost("b");
    std::vector<WaitHandle> waitsOfA;
    for (int i = 0; i < 4; ++i) {
        const double at = 0.1 * (i + 1);
        waitsOfA.push_back(a->StartWait(at, [&, i] { fired.push_back("a" + std::to_string(i)); }));
        b->StartWait(at, [&, i] { fired.push_back("b" + std::to_string(i)); });
    }
    a->StopWait(waitsOfA[1]);  // one among the others
    engine().RunFor(0.15);     // a0 and b0 ran
    // Would be due at about 0.2 s, but the stop on the next line takes it along with a2 and a3.
    a->StartWait(0.05, [&] { fired.push_back("a later"); });
    a->StopAllWaits();
    engine().RunFor(1);
    // a1 was cancelled alone and the rest of a's waits together. b had waits due at the same times
    // and loses none.
    EXPECT_EQ(fired, (std::vector<std::string>{"a0", "b0", "b1", "b2", "b3"}));
    // Its waits may start again afterwards.
    a->StartWait(0.1, [&] { fired.push_back("a again"); });
    engine().RunFor(0.2);
    EXPECT_EQ(fired.back(), "a again");
}

TEST_F(WaitsTest, CancelOneLeavesTheOthers) {
    Host* host = NewHost();
    WaitHandle first = host->StartWait(0.1, [&] { fired.push_back("first"); });
    host->StartWait(0.1, [&] { fired.push_back("second"); });
    host->StopWait(first);
    engine().RunFor(0.2);
    EXPECT_EQ(fired, std::vector<std::string>{"second"});
}

TEST_F(WaitsTest, RoutineThatStopsItsOwnGroupFinishesItsCallback) {
    Host* host = NewHost();
    host->StartWait(0.1, [&] {
        fired.push_back("begin");
        // Ends "pending", which is due at 0.15 s, but neither the callback now running nor "next",
        // which is started after the stop.
        host->StopAllWaits();
        fired.push_back("end");
        host->StartWait(0.1, [&] { fired.push_back("next"); });  // a new routine after the stop
    });
    host->StartWait(0.15, [&] { fired.push_back("pending"); });
    engine().RunFor(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"begin", "end", "next"}));
}

TEST_F(WaitsTest, WaitOnKeptObjectSurvivesSceneLoad) {
    SceneManager::RegisterScene("A", [] {});
    SceneManager::RegisterScene("B", [] {});
    Host* kept = NewHost("kept");
    GameObject::DontDestroyOnLoad(kept->gameObject);
    Host* scenery = NewHost("scenery");
    kept->StartWait(0.5, [&] { fired.push_back("kept"); });
    scenery->StartWait(0.5, [&] { fired.push_back("scenery"); });
    // The load happens in the first frame of the run below, so the scenery is gone long before its
    // 0.5 s are up.
    SceneManager::LoadScene("B");
    engine().RunFor(1);
    EXPECT_EQ(fired, std::vector<std::string>{"kept"});
}

TEST_F(WaitsTest, InactiveObjectStartsNoWait) {
    Host* host = NewHost();
    host->gameObject->SetActive(false);
    LogCapture log;
    // The call is refused with an invalid handle and a log line. Nothing is kept for later, so
    // activating the object afterwards brings no callback.
    EXPECT_FALSE(host->StartWait(0, [&] { fired.push_back("x"); }).Valid());
    EXPECT_TRUE(log.Contains("inactive"));
    host->gameObject->SetActive(true);
    engine().RunFor(0.1);
    EXPECT_TRUE(fired.empty());
}

TEST_F(WaitsTest, EndOfFrameWaitRunsAfterLateCallbacks) {
    struct Late : Behaviour {
        std::vector<std::string>* out;
        explicit Late(std::vector<std::string>* o) : Behaviour(kLateUpdate), out(o) {}
        void LateUpdate() override { out->push_back("late"); }
    };
    auto* late = GameObject::Create("late")->AddComponent<Late>(&fired);
    // A warm-up frame, cleared away, so that the list holds just one late callback and the wait
    // that follows it in the same frame.
    engine().Tick();
    fired.clear();
    late->StartWaitEndOfFrame([&] { fired.push_back("end of frame"); });
    engine().Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(WaitsTest, SharedSchedulerCancelsOneOrAll) {
    WaitHandle a = Timing::Start(0.2, [&] { fired.push_back("a"); });
    Timing::Start(0.3, [&] { fired.push_back("b"); });
    Timing::Start(0.4, [&] { fired.push_back("c"); });
    Host* host = NewHost();
    host->StartWait(0.3, [&] { fired.push_back("object"); });
    EXPECT_TRUE(Timing::IsPending(a));
    EXPECT_TRUE(Timing::Cancel(a));
    // The handle is spent after the first cancel, so a second one reports false.
    EXPECT_FALSE(Timing::Cancel(a));
    engine().RunFor(0.35);
    // At 0.35 s "a" has been cancelled and "c", due at 0.4 s, is still waiting; CancelAll then
    // ends it before its time.
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "object"}));
    Timing::CancelAll();
    engine().RunFor(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "object"}));
}

TEST_F(WaitsTest, SharedSchedulerSurvivesSceneLoads) {
    SceneManager::RegisterScene("A", [] {});
    // Bound to no object, so the scene load has nothing to end it with.
    Timing::Start(0.1, [&] { fired.push_back("timer"); });
    SceneManager::LoadScene("A");
    engine().RunFor(0.2);
    EXPECT_EQ(fired, std::vector<std::string>{"timer"});
}

using RandomTest = EngineTest;

TEST_F(RandomTest, RepeatsForASeedAndStaysInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 6));
    Random::InitState(42);
    // The same seed must give the same twenty numbers in the same order.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 6), first[i]);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(3, 5);
        // For whole numbers the upper bound is left out, so 3 to 5 gives 3 or 4. The float form is
        // checked with both ends allowed.
        ASSERT_TRUE(v == 3 || v == 4);
        float f = Random::Range(0.6f, 2.f);
        ASSERT_TRUE(f >= 0.6f && f <= 2.f);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
