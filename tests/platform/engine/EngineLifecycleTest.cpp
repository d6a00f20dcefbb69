/*
 * Checks when and in what order the engine calls behaviours, and how scene loads, destruction,
 * activation and lookups act on game objects. Tests attach recorders to objects, step the engine
 * by hand and compare the journal the recorders wrote with the expected sequence. Each fixture
 * owns its journal; recorders and resource builders reach it through a global pointer. Where only
 * later calls matter, a test first runs a warm-up frame and then clears the journal. The last test
 * uses engines of its own and no journal: it checks how systems are found by type, also during
 * teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

// Points into the current fixture and owns nothing. It is null outside a fixture's life.
std::vector<std::string>* gJournal = nullptr;

// Writes every lifecycle call it gets into the journal as "<label>.<call>".
class Recorder : public Behaviour {
public:
    // The mask picks the per-frame callbacks, by default all three. Awake, OnEnable and Start come
    // whatever the mask is.
    explicit Recorder(std::string label, int callbacks = kUpdate | kFixedUpdate | kLateUpdate)
        : Behaviour(callbacks), label_(std::move(label)) {}
    // Runs after the "Awake" entry is written, so whatever the hook writes follows that entry.
    std::function<void()> onAwake;
    std::function<void()> onUpdate;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The engine outlives the test body (its teardown destroys the objects), the journal does not.
    void Note(const char* call) {
        if (gJournal) gJournal->push_back(label_ + "." + call);
    }
    std::string label_;
};

class LifecycleTest : public EngineTest {
protected:
    LifecycleTest() { gJournal = &journal; }
    // Runs before the journal member and the base fixture are destroyed, so callbacks made by the
    // engine's teardown find null and not a dead vector.
    ~LifecycleTest() override { gJournal = nullptr; }
    std::vector<std::string> journal;

    // Matches by suffix, so "Update" also picks up "x.FixedUpdate" and "x.LateUpdate", while
    // "FixedUpdate" picks up only its own kind.
    std::vector<std::string> Calls(const std::string& call) const {
        std::vector<std::string> out;
        for (auto& j : journal)
            if (j.size() > call.size() && j.compare(j.size() - call.size(), call.size(), call) == 0)
                out.push_back(j);
        return out;
    }
    // Gives the first match, or -1. A missing entry thus sorts before every real one, so an order
    // check on its left side does not prove that the entry exists.
    int IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == entry) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LifecycleTest, SceneCreationCallbacksAllRunBeforeAnyStart) {
    // Registered first to take build index 0, so that Arena gets 1, the index expected below.
    SceneManager::RegisterScene("Boot", [] {});
    SceneManager::RegisterScene("Arena", [] {
        auto* a = GameObject::Create("a");
        a->AddComponent<Recorder>("a");
        auto* b = GameObject::Create("b");
        b->AddComponent<Recorder>("b");
    });
    std::vector<int> loaded;
    SceneManager::SceneLoaded().Add([&](const Scene& s) {
        loaded.push_back(s.buildIndex);
        // Goes into the same journal as the callbacks, so its place among them can be compared.
        journal.push_back("sceneLoaded");
    });
    ASSERT_TRUE(SceneManager::LoadScene("Arena"));
    EXPECT_TRUE(journal.empty()) << "a load completes at the start of the next frame";
    // This one frame does the load, raises the event, and then runs Start and the first Update.
    engine().Tick();

    EXPECT_EQ(loaded, std::vector<int>{1});
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Arena");
    int lastCreation = std::max(
        {IndexOf("a.Awake"), IndexOf("a.OnEnable"), IndexOf("b.Awake"), IndexOf("b.OnEnable")});
    int firstStart = std::min(IndexOf("a.Start"), IndexOf("b.Start"));
    // The minimum is -1 if either Start is missing, so this proves that both ran before their
    // positions are compared.
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastCreation, IndexOf("sceneLoaded"));
    EXPECT_LT(IndexOf("sceneLoaded"), firstStart);
    EXPECT_LT(IndexOf("a.Start"), IndexOf("a.Update"));
}

TEST_F(LifecycleTest, ObjectMadeInsideACreationCallbackIsCreatedAtOnce) {
    Resources::Register("Child", [](GameObject& root) { root.AddComponent<Recorder>("child"); });
    Resources::Register("Parent", [](GameObject& root) {
        // The hook is set after AddComponent returns and still runs, so on a template Awake must
        // wait until the builder has got past this point.
        auto* r = root.AddComponent<Recorder>("parent");
        r->onAwake = [] {
            gJournal->push_back("before");
            GameObject::Instantiate(*Resources::Load("Child"));
            gJournal->push_back("after");
        };
        root.AddComponent<Recorder>("sibling");
    });
    GameObject::Instantiate(*Resources::Load("Parent"));
    // The child gets both its creation callbacks inside the Instantiate call, between "before" and
    // "after". The parts of one object are taken in the order added, each with Awake and then
    // OnEnable, so the sibling waits for the parent's whole pair.
    std::vector<std::string> expected = {"parent.Awake",   "before",          "child.Awake",
                                         "child.OnEnable", "after",           "parent.OnEnable",
                                         "sibling.Awake",  "sibling.OnEnable"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, TemplateFieldsAreSetBeforeCreationCallbacks) {
    struct Configured : Behaviour {
        int value = 0;
        // Starts at -1 to tell the failures apart: -1 means Awake never ran, 0 means it ran before
        // the builder set the value.
        int seenAtAwake = -1;
        void Awake() override { seenAtAwake = value; }
    };
    Resources::Register("Configured",
                        [](GameObject& root) { root.AddComponent<Configured>()->value = 7; });
    auto* object = GameObject::Instantiate(*Resources::Load("Configured"), Vector3{1, 2}, 0);
    EXPECT_EQ(object->GetComponent<Configured>()->seenAtAwake, 7);
    // The object takes its name from the key the template was registered under.
    EXPECT_EQ(object->Name(), "Configured");
    EXPECT_EQ(object->transform.Position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(Resources::Load("Missing"), nullptr);
}

TEST_F(LifecycleTest, FrameOrderIsUpdateFixedLate) {
    GameObject::Create("x")->AddComponent<Recorder>("x");
    // The first frame also holds Start; it is run and cleared away so that the next one shows only
    // the frame callbacks.
    engine().Tick(0.02);
    journal.clear();
    engine().Tick(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"x.Update", "x.FixedUpdate", "x.LateUpdate"}));
    // A long frame takes several fixed steps of 0.02 s.
    journal.clear();
    // 0.05 s holds two whole steps of 0.02 s; the 0.01 s left over is too short for a third.
    engine().Tick(0.05);
    EXPECT_EQ(Calls("FixedUpdate").size(), 2u);
    EXPECT_FLOAT_EQ(engine().FixedDeltaTime(), 0.02f);
}

TEST_F(LifecycleTest, CallbacksAreOptIn) {
    GameObject::Create("quiet")->AddComponent<Recorder>("quiet", Behaviour::kNone);
    engine().RunFor(0.1);
    EXPECT_TRUE(Calls("Update").empty());
    // The journal reads Awake, OnEnable, Start, which puts Start at index 2 although no frame
    // callback was asked for.
    EXPECT_EQ(IndexOf("quiet.Start"), 2);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadNoneAtOnce) {
    auto* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>("victim");
    auto* child = GameObject::Create("child", &victim->transform);
    child->AddComponent<Recorder>("child");
    Handle<GameObject> handle = victim;
    // Points at a part of the child, to show that destroying the parent empties handles further
    // down the hierarchy too.
    Handle<Recorder> childPart = child->GetComponent<Recorder>();
    engine().Tick(0.02);
    journal.clear();

    auto* killer = GameObject::Create("killer");
    auto* k = killer->AddComponent<Recorder>("killer");
    engine().Tick(0.02);  // killer starts
    // Set only after the killer has started, so the destruction falls in the frame that is
    // recorded below.
    k->onUpdate = [&] {
        GameObject::Destroy(handle.Get());
        // Both handles read empty as soon as Destroy returns, though OnDisable and OnDestroy are
        // still to come in this frame.
        EXPECT_FALSE(handle);
        EXPECT_FALSE(childPart);
        k->onUpdate = nullptr;
    };
    journal.clear();
    engine().Tick(0.02);
    // Destroyed in the killer's update; the victim (updated earlier in the frame) gets no more
    // calls, and its destroy callbacks come at the end of the frame.
    EXPECT_EQ(Calls("FixedUpdate"), std::vector<std::string>{"killer.FixedUpdate"});
    EXPECT_GE(IndexOf("victim.OnDestroy"), 0);
    EXPECT_GE(IndexOf("child.OnDestroy"), 0);
    EXPECT_LT(IndexOf("killer.LateUpdate"), IndexOf("victim.OnDisable"));
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
    // Of the three objects only the killer is left; the child went with its parent.
    EXPECT_EQ(engine().LiveObjectCount(), 1u);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoFrameCallbacks) {
    auto* object = GameObject::Create("o");
    auto* r = object->AddComponent<Recorder>("o");
    engine().Tick();
    r->SetEnabled(false);
    // Cleared after the switch, so anything found below was called while the part was disabled.
    journal.clear();
    engine().RunFor(0.1);
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(true);
    // Enabling calls OnEnable inside SetEnabled, before any frame, and does not repeat Awake.
    EXPECT_EQ(journal, std::vector<std::string>{"o.OnEnable"});
    engine().Tick();
    EXPECT_FALSE(Calls("Update").empty());
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform);
    // Comes before the part is added, so the part is made on an object that is inactive only
    // through its parent.
    parent->SetActive(false);
    child->AddComponent<Recorder>("child");
    engine().Tick();
    EXPECT_TRUE(journal.empty()) << "creation of a part on an inactive object waits for activation";
    // The search passes over parts on inactive objects unless it is given true.
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(GameObject::FindObjectOfType<Recorder>(true), nullptr);

    parent->SetActive(true);
    // Awake and OnEnable run inside SetActive; Start waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    engine().Tick();
    EXPECT_EQ(IndexOf("child.Start"), 2);
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, std::vector<std::string>{"child.OnDisable"});
    // The child keeps its own flag. Only the state worked out through its parents changes.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneLoadsAndOthersGo) {
    SceneManager::RegisterScene(
        "One", [] { GameObject::Create("scenery")->AddComponent<Recorder>("scenery"); });
    SceneManager::RegisterScene("Two", [] {});
    // Scenes are numbered in the order registered, so 0 is "One".
    SceneManager::LoadScene(0);
    engine().Tick();
    auto* kept = GameObject::Create("kept");
    kept->AddComponent<Recorder>("kept");
    // The object is made while "One" is active and would go with it at the next load without this
    // call.
    GameObject::DontDestroyOnLoad(kept);
    // Taken while the object lives, so that the handle can show its end after the load.
    Handle<GameObject> scenery = GameObject::Find("scenery");
    ASSERT_TRUE(scenery);
    SceneManager::LoadScene("Two");
    engine().Tick();
    EXPECT_FALSE(scenery);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_TRUE(kept->IsPersistent());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // A name that was not registered is refused at the call with false.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(LifecycleTest, TagsLayersAndLookups) {
    auto* object = GameObject::Create("fighter");
    object->SetTag("team 1");
    object->SetLayer(34);
    EXPECT_TRUE(object->CompareTag("team 1"));
    // 34 reads back as 2, which is what is left of it after 32.
    EXPECT_EQ(object->Layer(), 2);
    auto* part = GameObject::Create("part", &object->transform);
    part->AddComponent<Recorder>("part", Behaviour::kNone);
    EXPECT_NE(object->GetComponentInChildren<Recorder>(), nullptr);
    // The search upwards starts at the object itself, so a part on the same object is found first.
    EXPECT_EQ(part->GetComponentInParent<Recorder>(), part->GetComponent<Recorder>());
    EXPECT_EQ(object->transform.Find("part"), &part->transform);
}

// Single is added first, so its Awake destroys the object before the recorder's turn comes. The
// recorder then gets no creation callback, and at the end of the frame no OnDestroy either, which
// is why the journal stays empty.
TEST_F(LifecycleTest, SecondSingleInstanceThatDestroysItselfMakesNoOtherPart) {
    struct Single : Behaviour {
        void Awake() override { GameObject::Destroy(gameObject); }
    };
    Resources::Register("Single", [](GameObject& root) {
        root.AddComponent<Single>();
        root.AddComponent<Recorder>("service");
    });
    Handle<GameObject> object = GameObject::Instantiate(*Resources::Load("Single"));
    // The object was destroyed during Instantiate, so a handle made from the result is empty from
    // the start.
    EXPECT_FALSE(object);
    engine().Tick();
    EXPECT_TRUE(journal.empty());
}

}  // namespace

// Systems found by type: each engine finds its own, by its type or a base; a system that goes
// last may still find those made before it, and never one already gone.
namespace {
// Filled in while an engine is being torn down, so it has to outlive that engine; the test
// declares it outside the engines' block.
struct Found {
    bool earlier = false, later = false;
};
class EarlierSystem : public System {};
// Derives from EarlierSystem so that a lookup by the base type has something to find.
class CountingSystem : public EarlierSystem {};
class LaterSystem : public System {};
class AskingSystem : public System {
public:
    AskingSystem(Engine& engine, Found& found) : engine_(engine), found_(found) {}
    // Runs while the engine removes its systems, and asks that same engine which of its neighbours
    // can still be found.
    ~AskingSystem() override {
        found_.earlier = engine_.GetSystem<EarlierSystem>() != nullptr;
        found_.later = engine_.GetSystem<LaterSystem>() != nullptr;
    }

private:
    Engine& engine_;
    Found& found_;
};
}  // namespace

TEST(EngineSystems, FoundByTypePerEngineAndNotOnceGone) {
    Found found;
    {
        // Systems go in the reverse of the order added: in the first engine LaterSystem, then
        // AskingSystem, then CountingSystem. The asking one therefore finds the counting system
        // through its base, but no longer the later one.
        Engine one, two;
        auto* counting = one.AddSystem<CountingSystem>();
        one.AddSystem<AskingSystem>(one, found);
        one.AddSystem<LaterSystem>();
        EXPECT_EQ(one.GetSystem<EarlierSystem>(), counting);
        EXPECT_EQ(one.GetSystem<CountingSystem>(), counting);
        EXPECT_NE(one.GetSystem<LaterSystem>(), nullptr);
        // Looked for in one engine, still not there in the other, and added there later.
        EXPECT_EQ(two.GetSystem<CountingSystem>(), nullptr);
        // The failed lookup just before must not be remembered as a lasting answer, or the system
        // added here would not be found.
        auto* own = two.GetOrAddSystem<CountingSystem>();
        EXPECT_EQ(two.GetSystem<EarlierSystem>(), own);
        EXPECT_EQ(one.GetSystem<EarlierSystem>(), counting);
    }
    EXPECT_TRUE(found.earlier);
    EXPECT_FALSE(found.later);
}
