// Another player's techniques as this client sees them: the owner's casting calls, relayed by the
// server, replayed on the owner's copy in the sample arena, entered the normal way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "appearance/OutfitComponent.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerTransform.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "records/PhysicsLayer.h"
#include "records/TechniqueSettings.h"
#include "techniques/CharacterHelper.h"
#include "techniques/ComplexSpecialArt.h"
#include "techniques/OpponentTechnique.h"
#include "techniques/PivotPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueMovement.h"
#include "techniques/TechniquePooling.h"
#include "tests/support/ArenaFighter.h"
#include "tests/support/LoopbackGameServer.h"

using namespace platform;
using testing_support::ArenaFighterTest;
using testing_support::LoopbackGameServer;

namespace {

constexpr uint32_t kCopyView = 2001;
constexpr int kCopyId = 8;
constexpr int kRemoteShotLayer = LayerNumber(Layer::RemoteShot);

NetArgs PlayerValues(const char* name, int id) {
    testing_support::FighterValues values;
    values.name = name;
    values.id = id;
    values.techniques = R"([{"slotIndex":0,"Id":1,"colorData":[1,2],"helperId":0}])";
    values.slotName = "slot";
    return values.Args();
}

// A launch of settings `id` with launch counter `counter` from `at`, facing `facing`.
NetArgs Launch(int id, int counter, Vector2 at, int facing, const char* colors = "[1,2]",
               int property = 0) {
    return {id,   counter, at, Vector2{static_cast<float>(facing), 0}, property, 0, facing,
            0.0f, colors,  1};
}

// The player's fighter (Ann) and another player's copy (Bob) in the sample arena.
class TechniqueReplayTest : public ArenaFighterTest {
protected:
    TechniqueReplayTest() { EnterRoom({0, 1}); }

    // Ann standing at `x`, facing `facing`, hurt from now on.
    PlayerInstance* Ann(float x, int facing) {
        PlayerInstance* ann = SpawnOwn(PlayerValues("Ann", kOwnId), {x, 0.05f, 0});
        if (ann) ann->ControllerTransform()->Flip(facing);
        return ann;
    }

    // Bob's copy at `x`, facing `facing`.
    OpponentInstance* Bob(float x, int facing) {
        OpponentInstance* bob = SpawnCopy(PlayerValues("Bob", kCopyId), {x, 0, 0}, kCopyView);
        if (!bob) return nullptr;
        server->SendCall(kCopyView, "OnFlipNetwork", {facing});
        EXPECT_TRUE(
            engine().RunUntil([&] { return bob->ControllerTransform()->Direction() == facing; }));
        replay = bob->GetComponent<OpponentTechnique>();
        EXPECT_NE(replay, nullptr);
        return bob;
    }

    // Bob's owner's call, relayed; runs until `done` holds.
    bool Relay(const char* method, NetArgs args, const std::function<bool()>& done) {
        server->SendCall(kCopyView, method, std::move(args));
        return engine().RunUntil(done, 3);
    }

    std::vector<TechniqueComponent*> Taken() const {
        std::vector<TechniqueComponent*> out;
        for (const auto& kind : TechniquePooling::instance()->instantiatedList)
            for (TechniqueComponent* shot : kind.data)
                if (shot->enable) out.push_back(shot);
        return out;
    }
    TechniqueComponent* TakenWithId(int id) const {
        for (TechniqueComponent* shot : Taken())
            if (shot->networkTechniqueId == id) return shot;
        return nullptr;
    }

    OpponentTechnique* replay = nullptr;
};

// Each of the owner's nine casting calls on the copy, in the order a fight brings them: what the
// copy shows, the shots it launches (another player's: they hurt this client's fighter), what it
// keeps and how each end takes its shots, effect sprite and helper figure away.
TEST_F(TechniqueReplayTest, TheNineCastingCallsOnACopyShowAndEndItsShotsEffectsFiguresAndAim) {
    OpponentInstance* bob = Bob(-4, 1);
    ASSERT_NE(bob, nullptr);
    Transform* renderer = bob->ControllerTransform()->rendererObject;
    Transform* figure = bob->ControllerTransform()->animationObject;
    const ColorObject* second = StaticComponents::instance->GetColor(1);
    ASSERT_NE(second, nullptr);
    auto effect = [&]() -> OutfitComponent* { return replay->effectComponent.Get(); };
    auto helper = [&]() -> CharacterHelper* { return replay->characterHelper.Get(); };
    auto kept = [&] {
        size_t n = 0;
        for (const auto& k : replay->instantiateData) n += k.Current();
        return n;
    };
    PivotPooling* pivots = GameplayComponents::instance->PivotPooling.Get();
    ASSERT_NE(pivots, nullptr);

    struct Step {
        const char* name;
        const char* method;
        NetArgs args;
        std::function<bool()> done;
    };
    const Step steps[] = {
        // The cast's animation with its effect (a spark in the first colour's first layer) and a
        // helper figure beside the copy, facing its way.
        {"animation with effect and helper",
         "OnSyncAnimation",
         {"special_1", 1, true, "[1,2]", 1},
         [&] {
             OutfitComponent* e = effect();
             CharacterHelper* h = helper();
             return e && e->transform->Parent() == renderer && e->componentData.size() == 1 &&
                    e->componentData[0]->spriteRenderer->sprite.name == "effects/cast-spark" &&
                    e->componentData[0]->spriteRenderer->SortingLayerName() == "Technique" &&
                    e->componentData[0]->spriteRenderer->color ==
                        second->GetColorByIndex(ItemLayer::Layer1) &&
                    h && h->transform->Parent() == renderer &&
                    h->transform->LocalPosition() == Vector3(Vector2{-0.4f, 0}) &&
                    h->transform->LocalScale() == Vector3(1, 1, 1) && h->effectComponent &&
                    bob->Animation()->LastAnimation() == "special_1";
         }},
        // Helper id -1 takes the figure away and shows none; no effect id shows no effect.
        {"animation without effect or helper",
         "OnSyncAnimation",
         {"special_2", -1, false, "[1,2]", -1},
         [&] {
             return !effect() && !helper() && bob->Animation()->LastAnimation() == "special_2";
         }},
        {"helper again",
         "OnSyncAnimation",
         {"special_1", 1, false, "[1,2]", 1},
         [&] { return helper() != nullptr; }},
        // A launch: a ball of the owner's colours that is not this client's own (its layer and
        // tag make it hurt this client's fighter); the figure and effect go; nothing kept.
        {"a ball", "OnSyncTechnique", Launch(101, 3, {-3.4f, 0.6f}, 1),
         [&] {
             TechniqueComponent* ball = TakenWithId(3);
             if (!ball || helper() || effect() || kept() != 0) return false;
             Transform* head = ball->configuration->HeadTransform();
             OutfitComponent* art = ball->art->RendererComponent.Get();
             return !ball->configuration->IsNetworkClient &&
                    ball->configuration->PlayerNetworkId() == kCopyId &&
                    head->gameObject->Layer() == kRemoteShotLayer &&
                    head->gameObject->HasTag("OpponentTechnique") && art &&
                    art->componentData.size() == 2 &&
                    art->componentData[0]->spriteRenderer->sprite.name ==
                        "techniques/ki-ball-core" &&
                    art->componentData[0]->spriteRenderer->color ==
                        second->GetColorByIndex(ItemLayer::Layer1) &&
                    ball->movement->MoveDirection() == Vector2(1, 0);
         }},
        // Two launches whose shots the owner's step keeps.
        {"kept launch 4", "OnSyncTechnique", Launch(201, 4, {-3.4f, 0.6f}, 1),
         [&] { return kept() == 1; }},
        {"kept launch 5", "OnSyncTechnique", Launch(201, 5, {-3.4f, 0.6f}, 1),
         [&] { return kept() == 2; }},
        {"turning launch 5",
         "OnOverrideTechniqueDirection",
         {5, -1},
         [&] {
             return TakenWithId(5)->configuration->MoveDirection() == Vector2(-1, 0) &&
                    TakenWithId(4)->configuration->MoveDirection() == Vector2(1, 0);
         }},
        // The end of launch 4's step takes only its shots.
        {"end of launch 4",
         "OnFinishTechniqueImmediatly",
         {false, 4},
         [&] { return !TakenWithId(4) && TakenWithId(5) && kept() == 1; }},
        // With compensation, launch 5's shots fly on a moment before they go.
        {"compensated end of launch 5",
         "OnFinishTechniqueImmediatly",
         {true, 5},
         [&] { return replay->RequestFinishTechnique && TakenWithId(5); }},
        {"the compensation's wait",
         "OnResetRotation",
         {true},
         [&] { return !replay->RequestFinishTechnique && !TakenWithId(5) && kept() == 0; }},
        // Aiming: the figure turns about a pivot under the copy, by direction x angle.
        {"rotation",
         "OnSyncRotation",
         {Vector2{0.5f, 0.1f}, 30.0f, -1},
         [&] {
             CustomPivot* pivot = replay->userPivot.Get();
             return replay->isRotated && pivot && renderer->Parent() == pivot->Pivot() &&
                    pivot->Pivot()->Parent() == bob->transform &&
                    pivot->Pivot()->LocalPosition() == Vector3(Vector2{0.5f, 0.1f}) &&
                    pivot->Pivot()->LocalRotationZ() == -30 &&
                    pivot->gameObject->Name() == "Pivot: 1";
         }},
        // A second rotation while one is held is refused (the next call shows it arrived).
        {"rotation refused", "OnSyncRotation", {Vector2{0, 0}, 10.0f, 1}, [] { return true; }},
        {"rotation's end",
         "OnResetRotation",
         {true},
         [&] {
             return !replay->isRotated && !replay->userPivot && renderer->Parent() == figure &&
                    renderer->LocalRotationZ() == 0 && pivots->poolData.size() == 1 &&
                    !pivots->poolData[0]->enabled;
         }},
        // A cancelled launch takes the effect; the figure stays for the cast.
        {"effect and helper",
         "OnSyncAnimation",
         {"special_1", 1, false, "[1,2]", 1},
         [&] { return effect() && helper(); }},
        {"cancel", "OnCancelTechnique", {true}, [&] { return !effect() && helper(); }},
        {"helper's end", "OnForceDisposeHelper", {true}, [&] { return !helper(); }},
        {"kept launch 6", "OnSyncTechnique", Launch(201, 6, {-3.4f, 0.6f}, 1),
         [&] { return kept() == 1; }},
        {"all shots away", "OnStopTechnique", {}, [&] { return !TakenWithId(6) && kept() == 0; }},
        // The copy's death takes its kept shots, figure and effect with it.
        {"kept launch 7 with its figure", "OnSyncTechnique", Launch(201, 7, {-3.4f, 0.6f}, 1),
         [&] { return kept() == 1; }},
        {"figure of launch 7",
         "OnSyncAnimation",
         {"special_1", 1, false, "[1,2]", 1},
         [&] { return effect() && helper(); }},
        {"death",
         "OnDead",
         {0},
         [&] { return !TakenWithId(7) && kept() == 0 && !effect() && !helper(); }},
    };
    platform::LogCapture log;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(Relay(step.method, step.args, step.done));
        if (std::string(step.name) == "compensated end of launch 5") {
            // Still there most of the wait later.
            engine().RunFor(OpponentController::kNetworkCompensation * 0.75);
            EXPECT_NE(TakenWithId(5), nullptr);
        }
    }
    EXPECT_TRUE(log.Contains("Already on pivot")) << log.Text();
}

// A copy's shot that flies into this client's fighter is this client's hit to report: once, as a
// technique hit by the copy's player, and the shot ends there.
TEST_F(TechniqueReplayTest, ACopysShotMeetingThePlayersFighterIsReportedOnceAsItsHit) {
    PlayerInstance* ann = Ann(0, -1);
    OpponentInstance* bob = Bob(-4, 1);
    ASSERT_TRUE(ann && bob);
    server->ClearRecords();
    server->SendCall(kCopyView, "OnSyncTechnique", Launch(101, 2, {-3.4f, 0.6f}, 1));
    ASSERT_TRUE(
        engine().RunUntil([&] { return server->CountCalls("NetworkTechniqueDamage") > 0; }, 3));
    engine().RunFor(0.5);
    auto reports = server->CallsNamed("NetworkTechniqueDamage");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].viewId, kRoomView);
    EXPECT_EQ(reports[0].args.at(0), NetValue(kCopyId));
    EXPECT_EQ(reports[0].args.at(1), NetValue(false));
    EXPECT_NEAR(reports[0].args.at(2).Vec2().x, 0, 0.6f) << "at the fighter";
    EXPECT_EQ(reports[0].args.at(3), NetValue(0)) << "an energy ball";
    EXPECT_TRUE(Taken().empty()) << "the shot ended at the fighter";
}

// A kept shot that ends at a fighter goes back to the pool while the copy still keeps it; another
// player's launch (with the same launch counter, since every fighter counts from 1) gets that
// object from the pool. The first copy's later stop, end or death must leave that shot alone.
TEST_F(TechniqueReplayTest, AKeptShotEndedAtAFighterIsNotTurnedOrTakenFromItsNextLaunch) {
    PlayerInstance* ann = Ann(0, -1);
    OpponentInstance* bob = Bob(-4, 1);
    ASSERT_TRUE(ann && bob);
    constexpr uint32_t kCalView = 2002;
    constexpr int kCalId = 9;
    ASSERT_NE(SpawnCopy(PlayerValues("Cal", kCalId), {6, 0, 0}, kCalView), nullptr);
    const struct {
        const char* name;
        const char* method;
        NetArgs args;
    } ends[] = {
        {"stop", "OnStopTechnique", {}},
        {"end of the step", "OnFinishTechniqueImmediatly", {false, 1}},
        {"death", "OnDead", {0}},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        server->ClearRecords();
        ASSERT_TRUE(Relay("OnSyncTechnique", Launch(201, 1, {-3.4f, 0.6f}, 1),
                          [&] { return TakenWithId(1) != nullptr; }));
        TechniqueComponent* pellet = TakenWithId(1);
        ASSERT_TRUE(engine().RunUntil(
            [&] { return server->CountCalls("NetworkTechniqueDamage") == 1 && !pellet->enable; },
            3))
            << "the pellet ends at Ann";
        ASSERT_EQ(replay->instantiateData.size(), 1u) << "the copy still keeps it";

        // Cal's copy launches away from Ann and gets the same pooled object.
        server->SendCall(kCalView, "OnSyncTechnique", Launch(201, 1, {5.4f, 0.6f}, 1));
        ASSERT_TRUE(engine().RunUntil([&] { return pellet->enable; }, 3));

        // Bob's owner turns its launch 1, then ends it; calls arrive in order.
        const Vector2 heading = pellet->configuration->MoveDirection();
        server->SendCall(kCopyView, "OnOverrideTechniqueDirection", {1, -1});
        ASSERT_TRUE(Relay(end.method, end.args, [&] { return replay->instantiateData.empty(); }));
        engine().RunFor(0.1);
        EXPECT_TRUE(pellet->enable) << "Cal's pellet flies on";
        EXPECT_EQ(pellet->configuration->MoveDirection(), heading) << "and keeps its way";
        EXPECT_EQ(pellet->configuration->PlayerNetworkId(), kCalId);
        TechniquePooling::instance()->DisableTechnique(pellet);
    }
}

// What a peer sends wrong is left out with a line in the log, and the replay goes on.
TEST_F(TechniqueReplayTest, LaunchesAndAnimationsAPeerSendsWrongAreRefusedOrCorrectedWithALine) {
    OpponentInstance* bob = Bob(-4, 1);
    ASSERT_NE(bob, nullptr);
    struct Case {
        const char* name;
        const char* method;
        NetArgs args;
        const char* line;
        // What the replay shows: a shot of launch 9 with these colour entries and property.
        bool launched;
        size_t colors = 0;
    };
    const Case cases[] = {
        {"unknown settings", "OnSyncTechnique", Launch(999, 9, {-3.4f, 0.6f}, 1),
         "launch 999 refused: the copy's race has no such technique", false},
        {"colours cut short", "OnSyncTechnique", Launch(101, 9, {-3.4f, 0.6f}, 1, "[1,2"),
         "launch 101 refused: its colours are not a list of whole numbers", false},
        {"colours not a list", "OnSyncTechnique", Launch(101, 9, {-3.4f, 0.6f}, 1, "{\"a\":1}"),
         "its colours are not a list of whole numbers", false},
        {"colours with fractions", "OnSyncTechnique", Launch(101, 9, {-3.4f, 0.6f}, 1, "[1.5]"),
         "its colours are not a list of whole numbers", false},
        {"colours too large", "OnSyncTechnique", Launch(101, 9, {-3.4f, 0.6f}, 1, "[99999999999]"),
         "its colours are not a list of whole numbers", false},
        {"no colours at all", "OnSyncTechnique", Launch(101, 9, {-3.4f, 0.6f}, 1, ""),
         "its colours are not a list of whole numbers", false},
        {"colours outside the palette", "OnSyncTechnique",
         Launch(101, 9, {-3.4f, 0.6f}, 1, "[ 99 , 1, -3 ]"),
         "colour 99 is not in the palette; 2 colour(s) left out", true, 1},
        {"a negative look", "OnSyncTechnique", Launch(101, 9, {-3.4f, 0.6f}, 1, "[1,2]", -1),
         "launch 101 has no look -1; it shows its first", true, 2},
        {"a look past the list", "OnSyncTechnique", Launch(101, 9, {-3.4f, 0.6f}, 1, "[1,2]", 7),
         "has no look 7", true, 2},
        {"an animation's colours not a list",
         "OnSyncAnimation",
         {"special_1", 1, false, "1,2", 1},
         "animation \"special_1\" refused: its colours are not a list",
         false},
    };
    int facing = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Relay("OnSyncAnimation", {"special_2", -1, false, "[]", -1}, [&] {
            return bob->Animation()->LastAnimation() == "special_2" && !replay->characterHelper;
        }));
        platform::LogCapture log;
        server->SendCall(kCopyView, c.method, c.args);
        // A call after it: once it shows, the first has been handled.
        facing = -facing;
        ASSERT_TRUE(Relay("OnFlipNetwork", {facing},
                          [&] { return bob->ControllerTransform()->Direction() == facing; }));
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        EXPECT_EQ(bob->Animation()->LastAnimation(), "special_2");
        EXPECT_FALSE(replay->characterHelper || replay->effectComponent);
        TechniqueComponent* shot = TakenWithId(9);
        EXPECT_EQ(shot != nullptr, c.launched);
        if (shot) {
            EXPECT_EQ(shot->ColorObject.size(), c.colors);
            EXPECT_EQ(shot->configuration->Property(),
                      &shot->configuration->Settings()->techniqueRenderer.propertyData[0]);
            TechniquePooling::instance()->DisableTechnique(shot);
        }
    }
    // The replay goes on.
    EXPECT_TRUE(Relay("OnSyncTechnique", Launch(101, 10, {-3.4f, 0.6f}, 1),
                      [&] { return TakenWithId(10) != nullptr; }));
}

// A beam's line, each frame of its flight, finds the player's fighter across it and that
// fighter's own hit detection reports it; scenery across it reports nothing. Its look: the
// owner's colours on both pieces and the line's two materials, its widths and its order.
TEST_F(TechniqueReplayTest, ABeamsLineIsDrawnInItsColoursAndReportsTheFighterItCrosses) {
    PlayerInstance* ann = Ann(0, -1);
    OpponentInstance* bob = Bob(-6, 1);
    ASSERT_TRUE(ann && bob);
    server->ClearRecords();
    ASSERT_TRUE(Relay("OnSyncTechnique", Launch(401, 3, {-5.5f, 0.65f}, 1, "[2,1]"),
                      [&] { return TakenWithId(3) != nullptr; }));
    TechniqueComponent* beam = TakenWithId(3);
    auto* art = dynamic_cast<ComplexSpecialArt*>(beam->art);
    ASSERT_NE(art, nullptr);
    const ColorObject* first = StaticComponents::instance->GetColor(2);
    LineRenderer* line = art->lineRenderer;
    EXPECT_FLOAT_EQ(line->startWidth, 0.5f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.45f);
    EXPECT_EQ(line->sortingOrder, 7);
    EXPECT_EQ(line->materials,
              (std::vector<Material>{"materials/beam-core", "materials/beam-glow"}));
    EXPECT_EQ(line->materialColors,
              (std::vector<Color>{first->GetColorByIndex(ItemLayer::Layer1),
                                  first->GetColorByIndex(ItemLayer::Layer2)}));
    ASSERT_TRUE(art->baseComponent && art->headComponent);
    EXPECT_EQ(art->headComponent->componentData[0]->spriteRenderer->sprite.name,
              "techniques/beam-head-core");
    EXPECT_EQ(art->baseComponent->transform->Parent(), art->baseRenderer->transform);

    // The head is stopped short of the fighter, so that only the line can reach it; then it is
    // put past the fighter and the line is cast again.
    beam->movement->StopMovement();
    Transform* head = beam->configuration->HeadTransform();
    head->SetPosition({-3, 0.65f, 0});
    art->OnMovement({-3, 0.65f});
    engine().RunFor(0.1);
    EXPECT_EQ(server->CountCalls("NetworkTechniqueDamage"), 0u) << "the line ends short of Ann";
    EXPECT_EQ(line->GetPosition(1), Vector3(Vector2{-3, 0.65f}));
    head->SetPosition({3, 0.65f, 0});
    art->OnMovement({3, 0.65f});
    ASSERT_TRUE(
        engine().RunUntil([&] { return server->CountCalls("NetworkTechniqueDamage") == 1; }, 2));
    EXPECT_EQ(server->CallsNamed("NetworkTechniqueDamage")[0].args.at(0), NetValue(kCopyId));
    EXPECT_EQ(server->CallsNamed("NetworkTechniqueDamage")[0].args.at(3), NetValue(1)) << "a beam";

    // Across something on the fighters' layer that is no fighter, nothing.
    GameObject* crate = GameObject::Create("crate");
    crate->SetLayer(ann->gameObject->Layer());
    crate->transform.SetPosition({10, 0.65f, 0});
    crate->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    engine().RunFor(ControllerCollider::kTrailLock);
    server->ClearRecords();
    beam->configuration->RootTransformation()->transform.SetPosition({8, 0.65f, 0});
    head->SetPosition({12, 0.65f, 0});
    art->OnMovement({12, 0.65f});
    engine().RunFor(0.2);
    EXPECT_EQ(server->CountCalls("NetworkTechniqueDamage"), 0u);

    // Its end gives both pieces back.
    TechniquePooling::instance()->DisableTechnique(beam);
    EXPECT_FALSE(art->baseComponent || art->headComponent);
}

}  // namespace
