/*
 * Writes JSON controllers and clips into a temporary directory, loads them and checks two things:
 * how an Animator behaves as the engine ticks, and how the loader words its refusals. In the
 * behaviour tests, loaded content goes into Rendering first, since controllers are then looked up
 * there by name. A test sets triggers or parameters, ticks, and reads back the state name,
 * normalized time, entry count or child poses. Clips load before the controllers that name them,
 * because the controller loader takes them as an argument. The loader tests need no engine and
 * compare error text; the last one loads the project's own data files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/DataCheck.h"
#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/Rendering.h"
#include "tests/support/TestEngine.h"

using platform::Animator;
using platform::GameObject;
using platform::Rendering;
using testing_support::EngineTest;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A fighter-like controller: triggers enter states from anywhere, a bool drops to a fall, an
// int picks a combo, a float starts a sprint, a combo returns to idle when it ends, and a
// landing trigger that only the fall listens to.
constexpr const char* kControllers = R"({
  "animatorControllers": {
    "body": {
      "defaultState": "Idle",
      "parameters": [
        {"name": "Grounded", "type": 2, "defaultBool": true},
        {"name": "Combo", "type": 1},
        {"name": "Speed", "type": 0},
        {"name": "Land", "type": 3}
      ],
      "states": [
        {"name": "Idle", "trigger": "I", "length": 1, "loop": true,
         "transitions": [{"destination": "Sprint", "conditions": [{"parameter": "Speed", "mode": 2, "threshold": 0.5}]}]},
        {"name": "Run", "trigger": "R", "length": 0.5, "loop": true,
         "events": [{"time": 0.5, "functionName": "Step", "intParameter": 3}]},
        {"name": "Sprint", "length": 1, "loop": true},
        {"name": "Fall", "length": 1, "loop": true,
         "transitions": [{"destination": "Idle", "conditions": [{"parameter": "Land", "mode": 0}]}]},
        {"name": "Combo 2", "length": 0.4,
         "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1}]}
      ],
      "anyStateTransitions": [
        {"destination": "Fall", "conditions": [{"parameter": "Grounded", "mode": 1}]},
        {"destination": "Combo 2", "conditions": [{"parameter": "Combo", "mode": 4, "threshold": 2}]}
      ]
    },
    "effect": {"states": [{"name": "Play", "trigger": "Play", "length": 0.5}]}
  }
})";

// Gives each test a fresh object whose Animator already plays the "body" controller in its Idle
// state, with no frame ticked yet.
class AnimatorTest : public EngineTest {
protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion returns from its function with a
    // value, which a constructor cannot do. The guard before Value() takes over the job of
    // stopping on a failed load.
    AnimatorTest() {
        WriteFile(dir.Path() / "render.json", kControllers);
        auto content = platform::LoadRenderContent(dir.Path() / "render.json", nullptr);
        EXPECT_TRUE(content) << content.ErrorMessage();
        // Has to come before the lookup of "body" below, which finds only controllers that are
        // part of the current content.
        if (content) Rendering::Get().SetContent(content.Value());
        animator = GameObject::Create("piece")->AddComponent<Animator>();
        animator->SetController(platform::AnimatorController("body"));
    }

    // At the default step a frame is a fifth of Run (0.1 of 0.5 s) and a quarter of "Combo 2" (0.1
    // of 0.4 s); the expected normalized times below are built from these.
    void Frame(double dt = 0.1) { engine().Tick(dt); }

    // Lives as long as the fixture, so a test body can load the same render.json a second time.
    TempDir dir;
    // Borrowed from the object it was added to; nothing in the fixture deletes it.
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersPlayStatesByNameOnTheNextFrame) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("R");
    // Setting a trigger only records it. The state changes inside the tick, so the old name still
    // shows here.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    // The frame that enters a state also advances it: 0.1 s of Run's 0.5 s gives 0.2, not 0.
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-4f);

    // Names the controller lacks, and parameters that are not triggers, change nothing.
    animator->SetTrigger("CO9");
    // Grounded is a bool that starts true. Had this call cleared it, the any-state transition
    // would have led to Fall.
    animator->SetTrigger("Grounded");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_TRUE(animator->GetBool("Grounded"));

    // Names played in one frame: the last one shows, whatever the order of the states.
    animator->SetTrigger("R");
    animator->SetTrigger("I");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // The reverse order matters as much as the first: Idle stands before Run in the data, so a
    // rule based on list position would pass one of the two checks and fail the other.
    animator->SetTrigger("I");
    animator->SetTrigger("R");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, RefiringTheCurrentStatesTriggerRestartsIt) {
    animator->SetTrigger("R");
    Frame();
    Frame();
    Frame();
    // The state name is the same before and after a restart, so the entry count and the time are
    // what tell a restart from simply playing on. Three frames make 0.3 of 0.5 s, or 0.6; after
    // the restart the time is one frame's 0.2 again, not 0.8.
    int entries = animator->StateEntries();
    EXPECT_NEAR(animator->NormalizedTime(), 0.6f, 1e-4f);
    animator->SetTrigger("R");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_EQ(animator->StateEntries(), entries + 1);
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesIsNotKeptForLater) {
    // Idle has no transition on Land, so the tick that follows discards the trigger. If it were
    // kept, it would be waiting when Fall begins and could lead straight back to Idle.
    animator->SetTrigger("Land");  // only the fall listens to it
    Frame();
    animator->SetBool("Grounded", false);
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Fall");
    // A held bool does not restart the state it leads to.
    int entries = animator->StateEntries();
    // Grounded is still false in these frames, so the any-state condition for Fall keeps holding
    // while Fall already plays. The entry count must stay put, or the fall would start over each
    // frame.
    Frame();
    Frame();
    EXPECT_EQ(animator->StateEntries(), entries);
    EXPECT_EQ(animator->CurrentStateName(), "Fall");
    // Grounded goes back to true in the same frame as Land; otherwise the any-state transition
    // would go on asking for Fall and compete with the landing.
    animator->SetBool("Grounded", true);
    animator->SetTrigger("Land");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    // Each row changes one parameter from the defaults and names the state after one frame. Combo
    // must equal 2 exactly, so 3 stays in Idle. Speed must be above 0.5, so 0.75 sprints and 0.5
    // itself does not. A float written to the int Combo is ignored, even though its value would
    // match.
    std::vector<Case> cases = {
        {"int equal", [](Animator& a) { a.SetInteger("Combo", 2); }, "Combo 2"},
        {"int other", [](Animator& a) { a.SetInteger("Combo", 3); }, "Idle"},
        {"float above", [](Animator& a) { a.SetFloat("Speed", 0.75f); }, "Sprint"},
        {"float at threshold", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
        {"bool off", [](Animator& a) { a.SetBool("Grounded", false); }, "Fall"},
        {"wrong type", [](Animator& a) { a.SetFloat("Combo", 2); }, "Idle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping to no controller first makes the next call a real change, so every case starts
        // in Idle with default parameters rather than with what the previous case left behind.
        animator->SetController(std::shared_ptr<const platform::AnimatorControllerAsset>());
        animator->SetController(platform::AnimatorController("body"));
        c.set(*animator);
        Frame();
        EXPECT_EQ(animator->CurrentStateName(), c.expected);
    }
}

TEST_F(AnimatorTest, AStateWithAnExitTimeLeavesWhenItEnds) {
    animator->SetInteger("Combo", 2);
    Frame();
    // Combo returns to 0 once the state is entered. Left at 2, the any-state transition would
    // still match after the exit and lead back into "Combo 2" instead of letting Idle show.
    animator->SetInteger("Combo", 0);
    EXPECT_EQ(animator->CurrentStateName(), "Combo 2");
    Frame();
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Combo 2");
    // Three frames so far: 0.3 of 0.4 s is 0.75, short of the exit time of 1, so the state has to
    // be playing still.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.75f);
    Frame();  // reaches 1 and holds there
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, EventsFireOncePerLoopWithTheirValues) {
    std::vector<platform::AnimationEvent> seen;
    // Stores a copy of each event, since the reference is handed over for the call and the values
    // are read after the loop.
    animator->AnimationEvents().Add([&](const platform::AnimationEvent& e) { seen.push_back(e); });
    animator->SetTrigger("R");
    // Run lasts 0.5 s with an event halfway: 1.05 s of frames pass it at 0.25, 0.75.
    for (int i = 0; i < 21; ++i) Frame(0.05);
    // Fatal on purpose: the lines below index into the vector. The 21 frames end at 1.05 s, before
    // a third event would come due at 1.25 s.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].stateName, "Run");
    EXPECT_EQ(seen[0].functionName, "Step");
    EXPECT_EQ(seen[0].intParameter, 3);
}

// Covers lifetime: the listener lets go of the controller while the animator is still in the
// middle of playing it, so the animator must keep it alive until that frame's work is done.
TEST_F(AnimatorTest, AListenerMayReplaceTheControllerWhoseEventItHears) {
    animator->SetTrigger("R");
    Frame(0.05);
    // Loaded again: the animator alone still holds the controller it plays.
    auto content = platform::LoadRenderContent(dir.Path() / "render.json", nullptr);
    ASSERT_TRUE(content) << content.ErrorMessage();
    // Replaces the content that also held the playing controller. Without this step Rendering
    // would keep the old one alive and the test would prove nothing about ownership.
    Rendering::Get().SetContent(content.Value());
    int heard = 0;
    animator->AnimationEvents().Add([&](const platform::AnimationEvent&) {
        ++heard;
        animator->SetController(platform::AnimatorController("effect"));
    });
    // One frame of 0.05 s has already run, so the event at 0.25 s falls within the first few of
    // these. "effect" has no events, and its single state has no way out, so the count stays at 1
    // and Play remains.
    for (int i = 0; i < 10; ++i) Frame(0.05);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(animator->CurrentStateName(), "Play");
}

TEST_F(AnimatorTest, AReplacedControllerStartsFromItsDefaults) {
    animator->SetBool("Grounded", false);
    Frame();
    // "effect" names no default state, so its first one plays, and it does so at once, without a
    // tick.
    animator->SetController(platform::AnimatorController("effect"));
    EXPECT_EQ(animator->Controller().name, "effect");
    EXPECT_EQ(animator->CurrentStateName(), "Play");
    animator->SetTrigger("R");  // the old controller's trigger
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Play");
    animator->SetController(platform::AnimatorController("body"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Grounded was set to false on this same controller earlier; reading true shows that
    // parameters are rebuilt from the data and not remembered across a switch.
    EXPECT_TRUE(animator->GetBool("Grounded"));

    // A name that is not loaded leaves no controller: nothing plays, nothing breaks.
    animator->SetController(platform::AnimatorController("missing"));
    EXPECT_FALSE(animator->HasController());
    animator->SetTrigger("R");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "");
}

TEST_F(AnimatorTest, ASwitchedOffAnimatorStandsStillAndDropsTriggers) {
    animator->SetTrigger("R");
    Frame();
    animator->SetEnabled(false);
    // Set while the animator is off, so it must be lost rather than stored. If it were kept, the
    // first frame after switching on would go to Idle instead of carrying Run from 0.2 to 0.4.
    animator->SetTrigger("I");
    Frame();
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-4f);
    animator->SetEnabled(true);
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-4f);
}

// A figure of two parts: the torso leans on a key at 0.5 s and back by the loop's end; the arm
// swings up through a wave that does not loop and holds its last key.
constexpr const char* kClips = R"({
  "clips": {
    "lean": {"frames": [
      {"time": 0, "parts": {"torso": {"offset": {"x": 0, "y": 0.4}}, "arm": {"offset": {"x": 0.1, "y": 0.7}}}},
      {"time": 0.5, "parts": {"torso": {"offset": {"x": 0.2, "y": 0.4}, "rotation": -20}, "arm": {"offset": {"x": 0.3, "y": 0.7}, "rotation": 40}}}
    ]},
    "wave": {"frames": [
      {"time": 0, "parts": {"arm": {"offset": {"x": 0, "y": 1}}, "torso": {}}},
      {"time": 0.2, "parts": {"arm": {"offset": {"x": 0, "y": 1}, "rotation": 90}, "torso": {}}}
    ]}
  }
})";

// The position of a name in "parts" is the index of the child it moves, so listing the arm twice
// makes children 1 and 2 move alike. "sleeve" has no states of its own and borrows those of
// "figure". Wave lasts 0.4 s while its last key is at 0.2 s, which leaves time to observe the
// hold.
constexpr const char* kRig = R"({
  "animatorControllers": {
    "figure": {
      "parts": ["torso", "arm", "arm"],
      "states": [
        {"name": "Lean", "trigger": "L", "length": 1, "loop": true, "clip": "lean"},
        {"name": "Wave", "trigger": "W", "length": 0.4, "clip": "wave"},
        {"name": "Still", "trigger": "S", "length": 1, "loop": true}
      ]
    },
    "sleeve": {"base": "figure", "parts": ["arm"]}
  }
})";

// Poses real child transforms from clips and compares positions and angles, where the fixture
// above looks only at states.
class AnimationClipTest : public EngineTest {
protected:
    AnimationClipTest() {
        WriteFile(dir.Path() / "animations.json", kClips);
        WriteFile(dir.Path() / "render.json", kRig);
        auto clips = platform::LoadAnimationClips(dir.Path() / "animations.json");
        EXPECT_TRUE(clips) << clips.ErrorMessage();
        // Without clips there is nothing to pass on, so the fixture stops here with the failure
        // already recorded. The clips object itself ends with this constructor, while the tests
        // pose from the content long after.
        if (!clips) return;
        auto content =
            platform::LoadRenderContent(dir.Path() / "render.json", nullptr, &clips.Value());
        EXPECT_TRUE(content) << content.ErrorMessage();
        if (content) Rendering::Get().SetContent(content.Value());
    }

    // A piece of `children` children, each standing somewhere else first.
    Animator* Piece(const char* controller, int children) {
        // The children exist before the controller is set, because setting it poses them
        // immediately. They start at (9, 9) and 5 degrees, values no key uses, so a child that was
        // not moved is easy to recognise.
        GameObject* piece = GameObject::Create(controller);
        for (int i = 0; i < children; ++i) {
            GameObject* child = GameObject::Create("child", &piece->transform);
            child->transform.SetLocalPosition({9, 9, 0.5f});
            child->transform.SetLocalRotationZ(5);
        }
        auto* a = piece->AddComponent<Animator>();
        a->SetController(platform::AnimatorController(controller));
        return a;
    }

    // Compares x, y and the z angle only; depth is checked apart. The angle is compared as a plain
    // number, so -10 and 350 count as different. The child must exist, since the pointer is used
    // without a test.
    static void ExpectPose(const Animator& a, int child, platform::Vector2 at, float degrees) {
        const platform::Transform* t = a.transform->GetChild(child);
        EXPECT_NEAR(t->LocalPosition().x, at.x, 1e-4) << "child " << child;
        EXPECT_NEAR(t->LocalPosition().y, at.y, 1e-4) << "child " << child;
        EXPECT_NEAR(t->LocalRotationZ(), degrees, 1e-3) << "child " << child;
    }

    TempDir dir;
};

TEST_F(AnimationClipTest, ChildrenFollowTheirPartsThroughTheKeys) {
    Animator* figure = Piece("figure", 4);
    // Posed at once, before any frame; a child past the parts is left alone, depth kept.
    ExpectPose(*figure, 0, {0, 0.4f}, 0);
    ExpectPose(*figure, 1, {0.1f, 0.7f}, 0);
    ExpectPose(*figure, 2, {0.1f, 0.7f}, 0);
    ExpectPose(*figure, 3, {9, 9}, 5);
    EXPECT_FLOAT_EQ(figure->transform->GetChild(0)->LocalPosition().z, 0.5f);

    // Halfway between the keys at 0 and 0.5 s: the torso's x goes from 0 to 0.2 and gives 0.1, its
    // rotation from 0 to -20 gives -10. A rotation left out of a key counts as 0.
    engine().Tick(0.25);
    ExpectPose(*figure, 0, {0.1f, 0.4f}, -10);
    ExpectPose(*figure, 2, {0.2f, 0.7f}, 20);
    // Past the last key a looping state returns to the first by its end.
    engine().Tick(0.25);
    // At 0.75 s the loop is halfway from the last key at 0.5 s back to the first at 1 s, hence the
    // same torso pose as at 0.25 s. The next tick reaches 1 s and wraps to the first key.
    engine().Tick(0.25);
    ExpectPose(*figure, 0, {0.1f, 0.4f}, -10);
    engine().Tick(0.25);
    ExpectPose(*figure, 1, {0.1f, 0.7f}, 0);

    // A state that does not loop holds its last key; a state without a clip leaves the pose.
    figure->SetTrigger("W");
    // The trigger is taken and 0.1 s played in one tick, halfway to the key at 0.2 s: 45 of 90
    // degrees. There is no blend from Lean's pose.
    engine().Tick(0.1);
    ExpectPose(*figure, 1, {0, 1}, 45);
    engine().Tick(0.3);
    ExpectPose(*figure, 1, {0, 1}, 90);
    figure->SetTrigger("S");
    engine().Tick(0.1);
    ExpectPose(*figure, 1, {0, 1}, 90);

    // A controller over another's states moves its own parts: a sleeve's one child is the arm.
    Animator* sleeve = Piece("sleeve", 1);
    ExpectPose(*sleeve, 0, {0.1f, 0.7f}, 0);
    sleeve->SetTrigger("W");
    // Wave is defined only in "figure", so reaching 90 degrees at its 0.2 s key shows that the
    // base's triggers, states and clips all work through the derived controller.
    engine().Tick(0.2);
    ExpectPose(*sleeve, 0, {0, 1}, 90);
}

// ---- the data file ------------------------------------------------------------------------------

class AnimatorDataTest : public ::testing::Test {
protected:
    AnimatorDataTest() {
        // With a manifest, the controllers in the file must match this list both ways: an extra
        // name is refused, and so is a listed name the file lacks. Hence most cases below define
        // exactly "a".
        manifest.animatorControllers = {"a"};
        // Quoted in the refusals, so the expected texts below contain this file name.
        manifest.source = "assets.json";
    }
    // Takes the inside of the controllers object, overwrites the file and returns the error text,
    // or an empty string when loading succeeds.
    std::string Load(const std::string& controllers) {
        auto file = dir.Path() / "render.json";
        WriteFile(file, "{\"animatorControllers\": {" + controllers + "}}");
        auto loaded = platform::LoadRenderContent(file, &manifest);
        return loaded ? "" : loaded.ErrorMessage();
    }
    TempDir dir;
    platform::AssetManifest manifest;
};

TEST_F(AnimatorDataTest, ABadControllerIsRefusedWithFileAndPath) {
    struct Case {
        std::string controllers;
        const char* path;
    };
    const std::string idle = R"({"name": "Idle", "trigger": "I"})";
    // Each row holds one mistake and the JSON path the error must point to; some rows also pin the
    // reason. Where only a path is given, the wording after it is free to change.
    std::vector<Case> cases = {
        {R"("a": {"states": [{"name": "Idle", "transitions": [{"destination": "Run", "hasExitTime": true}]}]})",
         "$.animatorControllers.a.states[0].transitions[0].destination: 'Run' names no state"},
        {R"("a": {"states": [{"name": "Idle"}], "anyStateTransitions": [{"destination": "Idle", "conditions": [{"parameter": "Speed"}]}]})",
         "$.animatorControllers.a.anyStateTransitions[0].conditions[0].parameter"},
        {R"("a": {"parameters": [{"name": "Speed", "type": 0}], "states": [{"name": "Idle", "transitions": [{"destination": "Idle", "conditions": [{"parameter": "Speed", "mode": 0}]}]}]})",
         "$.animatorControllers.a.states[0].transitions[0].conditions[0].mode"},
        {R"("a": {"states": [{"name": "Idle"}, {"name": "Idle"}]})",
         "$.animatorControllers.a.states[1].name: duplicate state 'Idle'"},
        {R"("a": {"states": [{"name": "Idle", "length": 0}]})",
         "$.animatorControllers.a.states[0].length"},
        {R"("a": {"states": [{"name": "Idle", "length": "long"}]})",
         "$.animatorControllers.a.states[0].length"},
        {R"("a": {"parameters": [{"name": "X", "type": 7}], "states": [{"name": "Idle"}]})",
         "$.animatorControllers.a.parameters[0].type"},
        {R"("a": {"defaultState": "Run", "states": [{"name": "Idle"}]})",
         "$.animatorControllers.a.defaultState"},
        {R"("a": {"states": []})", "$.animatorControllers.a.states"},
        {R"("a": {"states": [{"name": "Idle", "transitions": [{"destination": "Idle"}]}]})",
         "$.animatorControllers.a.states[0].transitions[0]: a transition needs a condition"},
        {R"("a": {"states": [{"name": "Idle", "events": [{"time": 1.5}]}]})",
         "$.animatorControllers.a.states[0].events[0].time"},
        {R"("a": {"states": [)" + idle + R"(]}, "b": {"states": [)" + idle + "]}",
         "$.animatorControllers.b: 'b' names no animator controller of assets.json"},
        {R"("c": {"states": [{"name": "Idle"}]})", "$.animatorControllers.c"},
        {"", "$.animatorControllers: lacks 'a', which assets.json lists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controllers);
        std::string error = Load(c.controllers);
        EXPECT_NE(error.find("render.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    // The counterpart to the refusals: the same Idle state loads under the listed name, so the
    // errors above come from their mistakes and not from a loader that refuses everything.
    EXPECT_EQ(Load(R"("a": {"states": [)" + idle + "]}"), "");
}

TEST_F(AnimatorDataTest, BadClipsAndPartsAreRefusedWithFileAndPath) {
    struct Case {
        std::string clips;
        std::string controllers;
        std::string error;
    };
    // Used twice in a row below to give two keys at time 0, which shows that equal times are
    // refused as well as falling ones.
    const std::string key0 = R"({"time": 0, "parts": {"arm": {}}})";
    const std::string goodClip = R"("c": {"frames": [)" + key0 + "]}";
    // Gives no length, so the default of 1 s applies; that is why a clip with a key at 2 s does
    // not fit this state.
    const std::string rig = R"("a": {"parts": ["arm"], "states": [{"name": "Idle", "clip": "c"}]})";
    // The rows with empty controllers must already fail while the clips load. The others have
    // valid clips and must fail when the controllers are checked against them, which is why their
    // errors begin with render.json.
    std::vector<Case> cases = {
        {R"("c": {"frames": []})", "", "animations.json: $.clips.c.frames"},
        {R"("c": {"frames": [{"time": 0.1, "parts": {"arm": {}}}]})", "",
         "animations.json: $.clips.c.frames[0].time: the first key is at time 0"},
        {R"("c": {"frames": [)" + key0 + "," + key0 + "]}", "",
         "animations.json: $.clips.c.frames[1].time: keys come in rising order"},
        {R"("c": {"frames": [)" + key0 + R"(, {"time": 0.5, "parts": {}}]})", "",
         "animations.json: $.clips.c.frames[1].parts: lacks 'arm'"},
        {R"("c": {"frames": [)" + key0 + R"(, {"time": 0.5, "parts": {"arm": {}, "leg": {}}}]})",
         "", "animations.json: $.clips.c.frames[1].parts.leg"},
        {R"("c": {"frames": [{"time": 0, "parts": {"arm": {"rotation": "up"}}}]})", "",
         "animations.json: $.clips.c.frames[0].parts.arm.rotation"},
        {goodClip, R"("a": {"parts": ["arm"], "states": [{"name": "Idle", "clip": "d"}]})",
         "render.json: $.animatorControllers.a.states[0].clip: 'd' names no animation clip"},
        {R"("c": {"frames": [)" + key0 + R"(, {"time": 2, "parts": {"arm": {}}}]})", rig,
         "render.json: $.animatorControllers.a.states[0].clip: clip 'c' has keys past the "
         "state's length of 1 s"},
        {goodClip, R"("a": {"parts": ["arm", "leg"], "states": [{"name": "Idle", "clip": "c"}]})",
         "render.json: $.animatorControllers.a.parts[1]: 'leg' is not a part that clip 'c'"},
        {goodClip, R"("a": {"states": [{"name": "Idle", "clip": "c"}]})",
         "render.json: $.animatorControllers.a.parts: its states play clips"},
        {goodClip, rig + R"(, "b": {"base": "x", "parts": ["arm"]})",
         "render.json: $.animatorControllers.b.base: 'x' names no controller"},
        {goodClip, rig + R"(, "b": {"base": "a", "parts": ["arm"], "states": [{"name": "S"}]})",
         "render.json: $.animatorControllers.b.base: a controller with a base"},
        {goodClip, rig + R"(, "b": {"base": "a", "parts": ["wing"]})",
         "render.json: $.animatorControllers.b.parts[0]: 'wing' is not a part"},
    };
    manifest.animatorControllers = {"a", "b"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        WriteFile(dir.Path() / "animations.json", "{\"clips\": {" + c.clips + "}}");
        auto clips = platform::LoadAnimationClips(dir.Path() / "animations.json");
        // Stays empty if both loads succeed, and an empty text contains none of the expected
        // errors, so a mistake that slips through fails the check.
        std::string error;
        if (!clips) {
            error = clips.ErrorMessage();
        } else {
            auto file = dir.Path() / "render.json";
            WriteFile(file, "{\"animatorControllers\": {" + c.controllers + "}}");
            // No manifest is passed, so controller names are not held against a list and the
            // errors concern only clips, parts and bases.
            auto loaded = platform::LoadRenderContent(file, nullptr, &clips.Value());
            error = loaded ? "" : loaded.ErrorMessage();
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Loads the project's real data in order of dependence: manifest and clips first, then the
// controllers checked against both. The assertions are fatal because each result's Value() is used
// further down.
TEST(RenderDataTest, TheShippedControllersLoad) {
    auto manifest = platform::AssetManifest::Load(testing_support::SourceDataDir() / "assets.json");
    ASSERT_TRUE(manifest) << manifest.ErrorMessage();
    auto clips = platform::LoadAnimationClips(testing_support::SourceDataDir() / "animations.json");
    ASSERT_TRUE(clips) << clips.ErrorMessage();
    auto content = platform::LoadRenderContent(testing_support::SourceDataDir() / "render.json",
                                               &manifest.Value(), &clips.Value());
    ASSERT_TRUE(content) << content.ErrorMessage();
    // Equal counts confirm that each controller the manifest lists ended up in the loaded content,
    // with none left over.
    EXPECT_EQ(content.Value().animatorControllers.size(),
              manifest.Value().animatorControllers.size());
}

}  // namespace
