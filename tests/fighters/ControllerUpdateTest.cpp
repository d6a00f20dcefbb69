/*
 * Steps a ControllerUpdate through frames of fixed length and checks what ran, in which order, and
 * whether the scheduler ended switched on. Probes, timers and callback entries append their names
 * to one shared string, and the fixture adds a bar after each frame, so the order of calls can be
 * compared as plain text. A table of short scripts covers insertion, removal, countdowns and
 * callbacks that change themselves. The separate tests after it cover lifetimes: entries and
 * timers that are destroyed or freed while still registered, or from inside their own callback.
 * The last few look at CooldownConfig's own defaults and resets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "fighters/ControllerUpdate.h"
#include "fighters/CooldownConfig.h"
#include "fighters/CustomEasyUpdate.h"
#include "fighters/IEasyUpdate.h"
#include "fighters/IFixedUpdate.h"
#include "fighters/ILateUpdate.h"
#include "platform/engine/Engine.h"
#include "tests/support/TestEngine.h"

using platform::GameObject;
using testing_support::EngineTest;

namespace {

// A frame that is exact in binary, with one physics step in each.
constexpr float kFrame = 1.0f / 64.0f;

// Writes what runs into the log: "a" per frame, "a~" in the physics step, "a'" after the frame.
struct Probe : IEasyUpdate, IFixedUpdate, ILateUpdate {
    std::string name;
    std::string* log = nullptr;
    // Runs after each per-frame call, with the number of the call (from 1).
    std::function<void(int)> onUpdate;
    // Advances only while onUpdate is set, because the increment sits in the hook's argument.
    int calls = 0;

    void EasyUpdate() override {
        *log += name + " ";
        // The name is already in the log here, so an entry that removes itself in the hook still
        // shows the call it made.
        if (onUpdate) onUpdate(++calls);
    }
    void DoFixedUpdate() override { *log += name + "~ "; }
    void DoLateUpdate() override { *log += name + "' "; }
};

// Members are public because the table's scripts are plain lambdas that reach them through a
// Scheduler reference.
class Scheduler : public EngineTest {
public:
    Scheduler() {
        engine().SetFixedDeltaTime(kFrame);
        u = GameObject::Create("scheduler")->AddComponent<ControllerUpdate>();
    }

    // Creates the probe on first use and returns the same object afterwards. Scripts rely on that:
    // inserting P("a") twice registers one pointer twice, and a later P("a") names the entry to
    // remove.
    Probe& P(const std::string& name) {
        auto& slot = probes[name];
        if (!slot) {
            slot = std::make_unique<Probe>();
            slot->name = name;
            slot->log = &log;
        }
        return *slot;
    }
    // A timer that writes "name!" each time it runs out; `then` runs after that.
    CooldownConfig& T(const std::string& name, float cooldown, float frequency,
                      std::function<void()> then = nullptr) {
        // Unlike P, a second call with the same name frees the earlier timer and builds a new one.
        // To reach an existing timer, scripts look it up in `timers`.
        auto& slot = timers[name];
        slot = std::make_unique<CooldownConfig>();
        // Starts full, so the first run-out comes after cooldown / frequency: 2 frames at
        // frequency 2 take 1 frame, at 0.5 they take 4.
        slot->cooldown = slot->timer = cooldown;
        slot->frequency = frequency;
        // Name and `then` are captured by value, since the callback runs long after this call's
        // parameters are gone.
        slot->Configure([this, name, then] {
            log += name + "! ";
            if (then) then();
        });
        return *slot;
    }
    // A per-frame callback entry that writes "name" each time it runs; `then` runs after that.
    CustomEasyUpdate& S(const std::string& name, std::function<void()> then = nullptr) {
        // Replaces an earlier entry of the same name, as T does, so callbacks find their own entry
        // through `steps`.
        auto& slot = steps[name];
        slot = std::make_unique<CustomEasyUpdate>([this, name, then] {
            log += name + " ";
            if (then) then();
        });
        return *slot;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine().Tick(kFrame);
            // Written after the tick, so whatever stands before the nth bar ran in frame n, and an
            // idle frame leaves a bare bar.
            log += "| ";
        }
    }
    bool On() const { return u->Enabled(); }

    ControllerUpdate* u = nullptr;
    // Declared before the three maps and so destroyed after them: the objects they own write into
    // it.
    std::string log;
    std::map<std::string, std::unique_ptr<Probe>> probes;
    std::map<std::string, std::unique_ptr<CooldownConfig>> timers;
    std::map<std::string, std::unique_ptr<CustomEasyUpdate>> steps;
};

struct Case {
    const char* name;
    std::function<void(Scheduler&)> script;
    // Compared exactly, including the trailing space after the last bar.
    const char* log;
    bool on;
};

// Found by GoogleTest through argument-dependent lookup. Without it, a failing case would be
// printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SchedulerCase : public Scheduler, public ::testing::WithParamInterface<Case> {};

// Each script starts on a fresh scheduler, switched on as it is created.
const Case kCases[] = {
    {"InsertSwitchesOnAndRunsInInsertionOrder",
     [](Scheduler& f) {
         // Switched off first, so that the final "on" can only come from the insertions.
         f.u->SetEnabled(false);
         f.u->InsertUpdate(&f.P("a"));
         f.u->InsertUpdate(&f.P("b"));
         f.Frames(1);
     },
     "a b | ", true},
    {"EntryAppendedDuringTheWalkRunsInTheSameFrame",
     [](Scheduler& f) {
         Probe& b = f.P("b");
         f.P("a").onUpdate = [&f, &b](int call) {
             // Limited to the first call. Otherwise b would gain another entry in each frame and
             // run twice in the second.
             if (call == 1) f.u->InsertUpdate(&b);
         };
         f.u->InsertUpdate(&f.P("a"));
         f.Frames(2);
     },
     "a b | a b | ", true},
    {"SelfRemovalMakesTheNextEntryWaitOneFrame",
     [](Scheduler& f) {
         Probe& b = f.P("b");
         b.onUpdate = [&f, &b](int call) {
             // With a, b, c registered, b's removal moves c into b's place while the walk goes on
             // past it. So c misses frame 1 and runs in frame 2.
             if (call == 1) f.u->RemoveUpdate(&b);
         };
         f.u->InsertUpdate(&f.P("a"));
         f.u->InsertUpdate(&b);
         f.u->InsertUpdate(&f.P("c"));
         f.Frames(2);
     },
     "a b | a c | ", true},
    {"DuplicateRunsTwicePerFrame",
     [](Scheduler& f) {
         f.u->InsertUpdate(&f.P("a"));
         f.u->InsertUpdate(&f.P("a"));
         f.u->InsertUpdate(&f.P("b"));
         f.Frames(1);
     },
     "a a b | ", true},
    {"RegisteredTwiceRemovedOnceStillRunsEveryFrame",
     [](Scheduler& f) {
         f.u->InsertUpdate(&f.P("a"));
         f.u->InsertUpdate(&f.P("a"));
         // Takes away one of the two entries, not both, so "a" appears once per frame instead of
         // twice or not at all.
         f.u->RemoveUpdate(&f.P("a"));
         f.Frames(2);
     },
     "a | a | ", true},
    {"RemovingAnUnregisteredEntryStillRunsTheSwitchOffTest",
     [](Scheduler& f) {
         // Nothing matches, yet the removal still finds all lists empty and switches the scheduler
         // off.
         f.u->RemoveFixedUpdate(&f.P("a"));
         f.Frames(1);
     },
     "| ", false},
    {"RemovingAnUnregisteredEntryLeavesTheOthers",
     [](Scheduler& f) {
         f.u->InsertUpdate(&f.P("b"));
         f.u->RemoveUpdate(&f.P("a"));
         f.Frames(1);
     },
     "b | ", true},
    {"RemovingTheLastEntrySwitchesOff",
     [](Scheduler& f) {
         f.u->InsertLateUpdate(&f.P("a"));
         f.Frames(1);
         f.u->RemoveLateUpdate(&f.P("a"));
         f.Frames(1);
     },
     "a' | | ", false},
    {"PhysicsStepAndLateListsRunInTheirOwnCallbacks",
     [](Scheduler& f) {
         // Inserted in the reverse of the expected order for late and per-frame entries, which
         // shows that the phase decides the order: per-frame, physics step, then late.
         f.u->InsertLateUpdate(&f.P("l"));
         f.u->InsertFixedUpdate(&f.P("f"));
         f.u->InsertUpdate(&f.P("u"));
         f.Frames(2);
     },
     "u f~ l' | u f~ l' | ", true},
    {"SwitchedOffRunsNoList",
     [](Scheduler& f) {
         f.u->InsertUpdate(&f.P("u"));
         f.u->InsertFixedUpdate(&f.P("f"));
         f.u->InsertLateUpdate(&f.P("l"));
         f.u->AddCooldown(&f.T("t", kFrame, 1), *f.u);
         f.u->SetEnabled(false);
         f.Frames(1);
     },
     "| ", false},
    {"TimerOnASwitchedOffSchedulerWaitsForARegistration",
     [](Scheduler& f) {
         f.u->SetEnabled(false);
         // A one-frame timer would fire at once on a running scheduler. Two silent frames show
         // that adding a timer does not switch it on, while the late insertion below does.
         f.u->AddCooldown(&f.T("t", kFrame, 1), *f.u);
         f.Frames(2);
         f.u->InsertLateUpdate(&f.P("l"));
         f.Frames(1);
     },
     "| | t! l' | ", true},
    {"TimersRunBeforeThePerFrameList",
     [](Scheduler& f) {
         f.u->InsertUpdate(&f.P("a"));
         f.u->AddCooldown(&f.T("t", kFrame, 1), *f.u);
         f.Frames(2);
     },
     "t! a | t! a | ", true},
    {"TimerReachingExactlyZeroFiresAndRepeats",
     [](Scheduler& f) {
         // 2/64 less 1/64 twice is exactly 0 in binary floating point, so the timer fires in
         // frames 2 and 4 without rounding pushing it one frame later.
         f.u->AddCooldown(&f.T("t", 2 * kFrame, 1), *f.u);
         f.Frames(4);
     },
     "| t! | | t! | ", true},
    {"FrequencyScalesTheCountdown",
     [](Scheduler& f) {
         // All three hold 2 frames but lose 1, 2 and 0.5 frames per tick, so they fire every 2nd,
         // every and every 4th frame. In frame 4 they coincide and fire in the order they were
         // added.
         f.u->AddCooldown(&f.T("one", 2 * kFrame, 1), *f.u);
         f.u->AddCooldown(&f.T("two", 2 * kFrame, 2), *f.u);
         f.u->AddCooldown(&f.T("half", 2 * kFrame, 0.5f), *f.u);
         f.Frames(4);
     },
     "two! | one! two! | two! | one! two! half! | ", true},
    {"FrequencyZeroNeverFires",
     [](Scheduler& f) {
         f.u->AddCooldown(&f.T("t", kFrame, 0), *f.u);
         f.Frames(3);
     },
     "| | | ", true},
    {"TimerRemovingItselfMakesTheNextTimerWaitOneFrame",
     [](Scheduler& f) {
         // The callback looks the timer up by name when it runs, because the timer does not exist
         // yet while its arguments are being built.
         f.T("first", kFrame, 1, [&f] { f.u->RemoveCooldown(f.timers["first"].get()); });
         f.u->AddCooldown(f.timers["first"].get(), *f.u);
         f.u->AddCooldown(&f.T("second", kFrame, 1), *f.u);
         f.Frames(2);
     },
     "first! | second! | ", true},
    {"RemovingTheLastTimerWhileTheLateListHoldsEntriesStaysOn",
     [](Scheduler& f) {
         // Frequency 0 keeps the timer silent, so the log shows the late entry alone.
         f.u->AddCooldown(&f.T("t", kFrame, 0), *f.u);
         f.u->InsertLateUpdate(&f.P("l"));
         f.u->RemoveCooldown(f.timers["t"].get());
         f.Frames(1);
     },
     "l' | ", true},
    {"RemovingTheLastTimerOfOtherwiseEmptyListsSwitchesOff",
     [](Scheduler& f) {
         f.u->AddCooldown(&f.T("t", kFrame, 1, [&f] { f.u->RemoveCooldown(f.timers["t"].get()); }),
                          *f.u);
         f.Frames(2);
     },
     "t! | | ", false},
    // A callback that clears or replaces itself while it runs stays cleared or replaced.
    {"TimerClearingItsOwnFinishStaysSilent",
     [](Scheduler& f) {
         // The timer stays registered and the scheduler stays on; it just has nothing left to
         // call.
         f.u->AddCooldown(&f.T("t", kFrame, 1, [&f] { f.timers["t"]->Configure(nullptr); }), *f.u);
         f.Frames(3);
     },
     "t! | | | ", true},
    {"TimerResetFromItsOwnFinishRestartsWithoutFiringAgain",
     [](Scheduler& f) {
         f.u->AddCooldown(&f.T("t", 2 * kFrame, 1,
                               [&f] {
                                   // A leftover of half a frame would make the next firing come in
                                   // frame 3. Firing in frame 4 shows that Reset refilled the full
                                   // 2 frames, and the single "t!" shows that it did not call the
                                   // finish event again from within itself.
                                   f.timers["t"]->timer = kFrame / 2;
                                   f.timers["t"]->Reset();
                               }),
                          *f.u);
         f.Frames(4);
     },
     "| t! | | t! | ", true},
    {"StepClearingItsOwnCallbackStaysSilent",
     [](Scheduler& f) {
         // The entry itself stays in the list with an empty callback, so "a" keeps its turn in
         // each frame, the first included.
         f.u->InsertUpdate(&f.S("s", [&f] { f.steps["s"]->onEvent = nullptr; }));
         f.u->InsertUpdate(&f.P("a"));
         f.Frames(3);
     },
     "s a | a | a | ", true},
    {"StepReplacingItsOwnCallbackRunsTheNewOne",
     [](Scheduler& f) {
         f.u->InsertUpdate(&f.S("s", [&f] {
             f.steps["s"]->onEvent = nullptr;
             // The replacement first runs in the next frame, not in the one that installs it.
             f.steps["s"]->onEvent = [&f] { f.log += "new "; };
         }));
         f.Frames(3);
     },
     "s | new | new | ", true},
};

}  // namespace

TEST_P(SchedulerCase, ListSemantics) {
    const Case& c = GetParam();
    c.script(*this);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(On(), c.on);
}

INSTANTIATE_TEST_SUITE_P(Table, SchedulerCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Becomes the last part of the test's name, so case names must be
                             // unique and usable as identifiers.
                             return info.param.name;
                         });

namespace {

// A part of another object that registers itself, as the fighters' controllers do.
struct PartProbe : platform::Behaviour, IEasyUpdate {
    std::string* log = nullptr;
    void EasyUpdate() override { *log += gameObject->Name() + " "; }
};

}  // namespace

TEST_F(Scheduler, EntryDestroyedWhileRegisteredIsDroppedAndNeverCalled) {
    auto* gone = GameObject::Create("gone")->AddComponent<PartProbe>();
    auto* kept = GameObject::Create("kept")->AddComponent<PartProbe>();
    gone->log = kept->log = &log;
    u->InsertUpdate(gone);
    u->InsertUpdate(kept);
    // Registered a second time so that the test covers dropping both entries of one object, with
    // another entry between them.
    u->InsertUpdate(gone);
    Frames(1);
    // Already the first frame after this logs only "kept", although the object's memory is still
    // there during that frame.
    GameObject::Destroy(gone->gameObject);
    Frames(2);  // the memory goes at the end of the first of these frames
    EXPECT_EQ(log, "gone kept gone | kept | kept | ");
    EXPECT_EQ(u->updateData.size(), 1u);

    // The last one going switches the scheduler off.
    GameObject::Destroy(kept->gameObject);
    Frames(1);
    EXPECT_TRUE(u->updateData.empty());
    EXPECT_FALSE(On());
}

// A part of another object that owns a timer as one of its fields, as the dash does.
struct TimerOwner : platform::Behaviour {
    CooldownConfig cooldown;
};

TEST_F(Scheduler, TimerWhoseOwnerIsDestroyedIsDroppedAndNeverCalled) {
    auto* owner = GameObject::Create("dash")->AddComponent<TimerOwner>();
    int fired = 0;
    owner->cooldown.cooldown = owner->cooldown.timer = kFrame;
    owner->cooldown.frequency = 1;
    owner->cooldown.Configure([&] { ++fired; });
    // The second argument names the object whose life the timer shares. The timer is a plain
    // field, not a component, and the fixture's own timers pass the scheduler itself instead.
    u->AddCooldown(&owner->cooldown, *owner);
    Frames(1);
    EXPECT_EQ(fired, 1);
    GameObject::Destroy(owner->gameObject);
    Frames(3);  // the memory goes at the end of the first of these frames
    // A one-frame timer still counting would have reached 4 by now.
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(u->cooldownList.empty());
    EXPECT_FALSE(On()) << "the last timer going switches the scheduler off";
}

TEST_F(Scheduler, CustomEasyUpdateDroppedByItsOwnCallback) {
    std::unique_ptr<CustomEasyUpdate> pipe;
    int runs = 0;
    pipe = std::make_unique<CustomEasyUpdate>([&] {
        ++runs;
        // Must come before the reset, after which pipe.get() would be null and the entry could not
        // be found. The removal also costs "after" its turn in frame 1, hence the leading bare
        // bar.
        u->RemoveUpdate(pipe.get());
        pipe.reset();  // the callback that is running goes with it
    });
    u->InsertUpdate(pipe.get());
    u->InsertUpdate(&P("after"));
    Frames(2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log, "| after | ");
}

TEST_F(Scheduler, EntryFreedByAnEarlierEntryOfTheSameWalkIsNeverCalled) {
    // Nothing else ends in that frame, so the walk starts with every entry known alive.
    auto victim = std::make_unique<CustomEasyUpdate>([&] { log += "victim "; });
    CustomEasyUpdate killer([&] {
        log += "killer ";
        victim.reset();
    });
    u->InsertUpdate(&killer);
    u->InsertUpdate(victim.get());
    u->InsertUpdate(&P("after"));
    Frames(2);
    // "after" runs in frame 1 too: an entry freed during the walk is skipped without delaying the
    // next one, unlike an entry removed from the list.
    EXPECT_EQ(log, "killer after | killer after | ");
    // The killer and "after" remain; the freed entry has left the list without a RemoveUpdate
    // call.
    EXPECT_EQ(u->updateData.size(), 2u);
}

TEST_F(Scheduler, CustomEasyUpdateFreedWhileRegisteredIsDropped) {
    auto step = std::make_unique<CustomEasyUpdate>([&] { log += "step "; });
    u->InsertUpdate(step.get());
    Frames(1);
    step.reset();
    Frames(1);
    EXPECT_EQ(log, "step | | ");
    EXPECT_FALSE(On());
}

TEST_F(Scheduler, TimerWithoutFinishEventOnlyResets) {
    CooldownConfig timer;
    timer.cooldown = 3 * kFrame;
    // Starts one frame from the end of a three-frame cooldown, so a refilled timer can be told
    // from an untouched one.
    timer.timer = kFrame;
    timer.frequency = 1;
    u->AddCooldown(&timer, *u);
    Frames(1);
    EXPECT_FALSE(timer.Initialized());
    EXPECT_FLOAT_EQ(timer.Timer(), 3 * kFrame);
}

TEST_F(Scheduler, CooldownConfigResetFiresAndResetTimerDoesNot) {
    CooldownConfig timer;
    EXPECT_FALSE(timer.Initialized());
    EXPECT_FLOAT_EQ(timer.Cooldown(), 0.1f);
    EXPECT_FLOAT_EQ(timer.Timer(), 0.1f);
    EXPECT_FLOAT_EQ(timer.Frequency(), 0.1f);
    int fired = 0;
    timer.Configure([&] { ++fired; });
    EXPECT_TRUE(timer.Initialized());

    timer.timer = 0.03f;
    timer.ResetTimer();
    EXPECT_FLOAT_EQ(timer.Timer(), 0.1f);
    EXPECT_EQ(fired, 0);
    timer.timer = 0.03f;
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.Timer(), 0.1f);
    EXPECT_EQ(fired, 1);

    // Defaults run out after timer / frequency = 1 s of game time, and then again after another.
    u->AddCooldown(&timer, *u);
    // At 64 frames per second the run-out falls between 0.99 s and 1.01 s, which the two runs
    // bracket. The count starts from the 1 left by the direct Reset call above.
    engine().RunFor(0.99, kFrame);
    EXPECT_EQ(fired, 1);
    engine().RunFor(0.02, kFrame);
    EXPECT_EQ(fired, 2);
    engine().RunFor(1.0, kFrame);
    EXPECT_EQ(fired, 3);
}

TEST_F(Scheduler, FinishEventReplacedFromInsideItselfKeepsTheNewOne) {
    CooldownConfig timer;
    timer.cooldown = timer.timer = kFrame;
    timer.frequency = 1;
    timer.Configure([&] {
        log += "old ";
        // Assigned while the old callback is still running. The old one finishes its turn, and the
        // new one waits for the next run-out, one frame later.
        timer.Configure([&] { log += "new "; });
    });
    u->AddCooldown(&timer, *u);
    Frames(2);
    EXPECT_EQ(log, "old | new | ");
}
