/*
 * Runs a fighter through its animation and defeat emblem code in a ticking engine and checks what
 * its animators, the effect pool and a loopback game server end up with. The first fixture puts
 * three outfit pieces on the fighter, so each name can be followed from the arena table to the
 * animator states and, once connected, to the calls the server receives. The second fills an
 * effect pool with one emblem of two variants and follows an emblem from request to release.
 * Engine time must be advanced by hand before states, timers or network calls show their effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerRenderer.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/PlayerInstance.h"
#include "fighters/StandAnimationController.h"
#include "match/GameplayDatabase.h"
#include "match/NetworkClient.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "records/EffectProperty.h"
#include "records/UserTechnique.h"
#include "techniques/EffectPooling.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/ShippedFighter.h"

using platform::Animator;
using platform::GameObject;
using platform::NetArgs;
using testing_support::GameTest;
using testing_support::LoopbackGameServer;

namespace {

constexpr const char* kBody = "animators/fighter-body";

// A fighter with three outfit pieces on the shipped body controller, in the menu scene (which
// holds the hub and its game-server connection).
class FighterAnimationTest : public GameTest {
protected:
    FighterAnimationTest() {
        server = AddGameServer();
        LoadScene("Main");

        auto* database = GameObject::Create("arena database")->AddComponent<GameplayDatabase>();
        // Each group has a default name and a list of numbered variants. The missing energy
        // variants and the empty name for run variant 2 are there to force the fallback to the
        // default.
        database->animationDatabase = {
            {AnimationType::idle, "I", {{1, "I1"}}},
            {AnimationType::energy, "E", {}},
            {AnimationType::run, "R", {{1, "R1"}, {2, ""}}},
        };

        fighter = testing_support::MakeOwnFighter("fighter");
        // It stands where it is made: no fall plays its own animations.
        fighter->ControllerRigidbody()->ForceKinemactic();
        GameObject* object = fighter->gameObject;
        view = object->GetComponent<platform::NetworkView>();
        animation = fighter->_animation;
        for (int i = 0; i < 3; ++i) {
            GameObject* piece = GameObject::Create("piece", &object->transform);
            piece->AddComponent<platform::SpriteRenderer>();
            pieces.push_back(piece->AddComponent<Animator>());
            pieces.back()->SetController(platform::AnimatorController(kBody));
            animation->Register(pieces.back());
        }
        // The numbers choose the variants for idle, energy and run in that order. The arena table
        // must exist by now, since the names are taken from it.
        animation->Configure(1, 5, 2);
    }

    void Connect() {
        // The hub connection comes first, then the view gets id 40, which the received calls are
        // checked against. A failed ASSERT here leaves only this helper, not the test that called
        // it.
        ASSERT_TRUE(ConnectHub(server->Port()));
        ASSERT_TRUE(view->SetStaticViewId(40));
    }

    std::vector<std::string> States() {
        // A fired trigger changes an animator's state only when the engine updates, so one tick
        // runs before the names are read. Each call to this helper therefore also moves time
        // forward.
        engine().Tick();
        std::vector<std::string> out;
        for (Animator* a : pieces) out.push_back(a ? a->CurrentStateName() : "");
        return out;
    }

    LoopbackGameServer* server = nullptr;
    PlayerInstance* fighter = nullptr;
    platform::NetworkView* view = nullptr;
    ControllerAnimation* animation = nullptr;
    // States reads through these raw pointers. A test that destroys a piece must set its entry to
    // null, which then shows as empty text.
    std::vector<Animator*> pieces;
};

using Names = std::vector<std::string>;

TEST_F(FighterAnimationTest, NamesComeFromTheArenaTable) {
    EXPECT_EQ(animation->IdleAnimation(), "I1");
    EXPECT_EQ(animation->EnergyAnimation(), "E");  // no variant 5: the group's default
    EXPECT_EQ(animation->RunAnimation(), "R");     // variant 2 has no name
    EXPECT_EQ(animation->LastAnimation(), "I1");
}

TEST_F(FighterAnimationTest, ANameIsFiredOnEveryRegisteredPiece) {
    animation->UpdateAnimation("R");
    EXPECT_EQ(animation->LastAnimation(), "R");
    EXPECT_EQ(States(), (Names{"Run", "Run", "Run"}));

    // A deregistered piece gets no further triggers and keeps the state it had, so the third one
    // stays in "Run" while the others jump.
    animation->Deregister(pieces[2]);
    animation->UpdateAnimation("J1");
    EXPECT_EQ(States(), (Names{"Jump", "Jump", "Run"}));

    // A piece destroyed without deregistering is skipped.
    GameObject::Destroy(pieces[0]->gameObject);
    // The tick lets the destruction finish, so the next update meets a piece that is really gone
    // but still registered.
    engine().Tick();
    pieces[0] = nullptr;
    animation->UpdateAnimation("CO3");
    // A name the controller does not know must leave the states alone, so the second piece stays
    // in "Combo 3".
    animation->UpdateAnimation("no such move");
    EXPECT_EQ(States(), (Names{"", "Combo 3", "Run"}));
}

TEST_F(FighterAnimationTest, WhileAStandFightsTheFighterStandsIdle) {
    GameObject* standObject = GameObject::Create("stand");
    auto* stand = standObject->AddComponent<StandAnimationController>();
    auto* standPiece = standObject->AddComponent<Animator>();
    standPiece->SetController(platform::AnimatorController("animators/stand-aster"));
    stand->animators.emplace_back(standPiece);
    animation->StandController = stand;

    struct Case {
        const char* name;
        const char* fighterState;
        const char* standTrigger;
        const char* standState;
    };
    // For CO3 the stand does the combo, fired as "CO" without the number, while the fighter idles.
    // For J1 it is the reverse: the fighter jumps and the stand idles.
    for (const Case& c : {Case{"CO3", "Idle Alt", "CO", "Combo"}, Case{"R1", "Run Alt", "R", "Run"},
                          Case{"J1", "Jump", "I", "Idle"}}) {
        SCOPED_TRACE(c.name);
        animation->UpdateAnimation(c.name);
        // The requested name is remembered even when the fighter's body shows something else, as
        // it does for CO3.
        EXPECT_EQ(animation->LastAnimation(), c.name);
        // Reading the fighter's state ticks the engine, which the stand's animator needs as well,
        // so this line has to come before the check of the stand's state.
        EXPECT_EQ(States()[0], c.fighterState);
        EXPECT_EQ(stand->lastAnimation, c.standTrigger);
        EXPECT_EQ(standPiece->CurrentStateName(), c.standState);
    }
}

TEST_F(FighterAnimationTest, TrainingMeleeReturnsToIdleAfterItsTime) {
    animation->OnTrainingMelee();
    EXPECT_EQ(animation->LastAnimation(), "CO6");
    // The second hit comes at 0.25 s, and at 0.5 s the combo must still be playing. At 0.65 s idle
    // is back, so the return takes between 0.25 and 0.4 s from the latest hit. Without the cancel,
    // the first hit's return would already have fired by 0.5 s.
    engine().RunFor(0.25);
    animation->OnTrainingMelee();  // a new hit cancels the pending return
    engine().RunFor(0.25);
    EXPECT_EQ(animation->LastAnimation(), "CO6");
    EXPECT_EQ(States()[1], "Combo 6");
    engine().RunFor(0.15);
    EXPECT_EQ(animation->LastAnimation(), "I1");
    // The handle of the pending return must be cleared once it has run, not just the animation
    // changed.
    EXPECT_FALSE(animation->OnTraining.Valid());
    EXPECT_EQ(States()[1], "Idle Alt");
}

TEST_F(FighterAnimationTest, SyncedAnimationsGoOutOnlyWhileConnected) {
    animation->SyncedAnimation("R");
    EXPECT_EQ(States(), (Names{"Run", "Run", "Run"}));
    // Allows time for a call to reach the server, so that the count of 0 means nothing was sent
    // and not that it was still under way.
    engine().RunFor(0.2);
    EXPECT_EQ(server->CountCalls("SynchronizeAnimation"), 0u);

    Connect();
    animation->SyncedAnimation("DA2");
    animation->OnDisposeTraining();  // not idle: back to idle, sent
    animation->OnDisposeTraining();  // idle now: nothing
    animation->OnTrainingChakra();
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("SynchronizeAnimation") >= 3; }));
    // Waiting for three calls would not notice a fourth. The extra time lets one arrive before the
    // exact count is checked.
    engine().RunFor(0.2);
    auto calls = server->CallsNamed("SynchronizeAnimation");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].viewId, 40u);
    EXPECT_EQ(calls[0].args, (NetArgs{"DA2"}));
    EXPECT_EQ(calls[1].args, (NetArgs{"I1"}));
    EXPECT_EQ(calls[2].args, (NetArgs{"E"}));
    EXPECT_EQ(States()[0], "Energy");
}

// ---- the defeat emblem --------------------------------------------------------------------------

class DefeatEmblemTest : public GameTest {
protected:
    DefeatEmblemTest() {
        pool = GameObject::Create("effects")->AddComponent<EffectPooling>();
        EffectProperty emblem;
        emblem.type = EffectType::Emblem;
        emblem.coolDown = 2;
        emblem.offset = {0.5f, 1};
        // Two variants, each a sprite with its animator. The index passed with a request chooses
        // between them.
        emblem.data = {{"effects/cast-spark", "animators/cast-spark"},
                       {"effects/explosion-small", "animators/explosion-small"}};
        pool->effectDatabase = {{EffectType::Emblem, {emblem}}};

        fighter = testing_support::MakeOwnFighter("fighter");
        fighter->ControllerRigidbody()->ForceKinemactic();
        fighter->transform->SetPosition({3, 1, 0});
        body = fighter->_controllerTransform;
        renderer = fighter->_renderer;
    }

    EffectPooling* pool = nullptr;
    PlayerInstance* fighter = nullptr;
    ControllerTransform* body = nullptr;
    ControllerRenderer* renderer = nullptr;
};

TEST_F(DefeatEmblemTest, TheEmblemFacesAndFollowsTheFighter) {
    // Both facings are tried, since the side of the offset and the mirroring depend on the sign of
    // the direction.
    for (int direction : {-1, 1}) {
        SCOPED_TRACE(direction);
        body->direction = direction;
        // The emblem stands at its offset from the body's middle.
        const platform::Vector3 middle = body->Pos();
        renderer->RequestDefeatEmblem(5);  // past the last variant: the last
        // Kept as a raw pointer because disposing empties the renderer's own reference. The pooled
        // object is only switched off, so it can still be inspected afterwards.
        EffectConfiguration* emblem = renderer->effectComponent.Get();
        ASSERT_NE(emblem, nullptr);
        // The horizontal scale takes the sign of the direction, and so does the offset: facing
        // left puts the emblem at middle.x - 0.5, facing right at middle.x + 0.5.
        EXPECT_EQ(emblem->transform->LossyScale().x, static_cast<float>(direction));
        EXPECT_EQ(
            emblem->transform->Position(),
            (platform::Vector3{middle.x + 0.5f * static_cast<float>(direction), middle.y + 1, 0}));
        EXPECT_EQ(emblem->spriteRenderer->sprite.name, "effects/explosion-small");
        EXPECT_EQ(emblem->animator->Controller().name, "animators/explosion-small");
        EXPECT_EQ(emblem->transform->Parent(), body->transform);
        // Only the fighter is moved. The emblem follows because it is a child of the body.
        fighter->transform->Translate({1, 0, 0});
        EXPECT_FLOAT_EQ(emblem->transform->Position().x,
                        middle.x + 1 + 0.5f * static_cast<float>(direction));
        renderer->Dispose();
        EXPECT_FALSE(renderer->effectComponent);
        EXPECT_FALSE(emblem->gameObject->ActiveSelf());
        // Released objects are detached from the body, so a pooled emblem does not go on moving
        // with the fighter that last used it.
        EXPECT_EQ(emblem->transform->Parent(), nullptr);
        fighter->transform->SetPosition({3, 1, 0});
    }
    // The pool reused its one object.
    EXPECT_EQ(pool->objectData.size(), 1u);
}

TEST_F(DefeatEmblemTest, TheEmblemClearsWhenItsTimeEnds) {
    renderer->RequestDefeatEmblem(0);
    EffectConfiguration* first = renderer->effectComponent.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->spriteRenderer->sprite.name, "effects/cast-spark");
    // The emblem's time is 2 seconds: at 1.9 it still shows, at 2.1 it is gone.
    engine().RunFor(1.9);
    EXPECT_TRUE(renderer->effectComponent);
    engine().RunFor(0.2);
    EXPECT_FALSE(renderer->effectComponent);
    EXPECT_FALSE(first->Enable());

    // The server counts emblems from 1: index 0 arrives as -1 and shows nothing.
    renderer->RequestDefeatEmblem(-1);
    EXPECT_FALSE(renderer->effectComponent);
    // Another user of the pooled object switching it off leaves this fighter's state alone.
    renderer->RequestDefeatEmblem(1);
    EffectConfiguration* shown = renderer->effectComponent.Get();
    auto* other = GameObject::Create("other")->AddComponent<ControllerRenderer>();
    // This renderer sits on an object of its own, so the fighter it serves is set by hand.
    other->_instance = fighter;
    other->RequestDefeatEmblem(0);
    // The first emblem is still in use, so the pool has to supply a second object instead of
    // sharing it.
    ASSERT_NE(other->effectComponent.Get(), shown);
    // Switched off directly and not through the renderer, whose reference must still read as empty
    // afterwards, while the other renderer keeps its emblem.
    shown->Disable();
    EXPECT_FALSE(renderer->effectComponent);
    EXPECT_TRUE(other->effectComponent);
}

}  // namespace
