#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/WebRecords.h"
#include "records/PhysicsLayer.h"
#include "records/UserTechnique.h"
#include "tests/techniques/CastFixture.h"

using namespace technique_tests;

namespace {

const std::string kColors = "[1,2]";

// ---- the first cast of each sample kind
// -----------------------------------------------------------

TEST_F(CastTest, ASingleShotAnnouncesItsAnimationLaunchAndEnd) {
    casting->RequestTechnique(1);
    EXPECT_TRUE(fighter->OnTechnique);
    EXPECT_TRUE(fighter->onTechniqueAnimation);
    EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 9);
    auto calls = CallsAfter(3);
    std::vector<Sent> expected = {
        {"SyncAnimation", {"special_1", 1, false, kColors, -1}},
        {"SyncTechnique", {101, 2, Vector2{0.6f, 0.1f}, Vector2{1, 0}, 0, 0, 1, 0.0f, kColors, -1}},
        {"FinishTechniqueImmediatly", {true, 2}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(fighter->OnTechnique);
    EXPECT_FALSE(fighter->onTechniqueAnimation);

    auto shots = TakenShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->NetworkTechniqueId(), 2);
    EXPECT_EQ(shots[0]->UserInstance.Get(), fighter);
    platform::Vector3 at = shots[0]->configuration->HeadTransform()->Position();
    EXPECT_GT(at.x, 0.6f);  // flying right at 7 units a second
    EXPECT_NEAR(at.y, 0.1f, 1e-4);
    // Its timed destruction gives it back.
    engine().RunFor(2.6);
    EXPECT_TRUE(TakenShots().empty());
    EXPECT_EQ(pool->CreatedCount(), 1u);
}

TEST_F(CastTest, AMultipleLaunchSendsOneLaunchCallAndEndsWithItsLastShot) {
    casting->RequestTechnique(2);
    auto calls = CallsAfter(2);
    std::vector<Sent> expected = {
        {"SyncAnimation", {"special_2", -1, false, kColors, -1}},
        // The data of the last of the three shots.
        {"SyncTechnique",
         {201, 2, Vector2{0.6f, -0.3f}, Vector2{1, -0.2f}, 0, 0, 1, 0.0f, kColors, -1}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(TakenShots().size(), 3u);
    EXPECT_EQ(casting->instantiateData.size(), 3u);
    EXPECT_TRUE(fighter->OnTechnique);  // waits for the last kept shot

    engine().RunFor(1.5);
    EXPECT_TRUE(TakenShots().empty());
    EXPECT_TRUE(casting->instantiateData.empty());
    EXPECT_FALSE(fighter->OnTechnique);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(CastTest, AWaveTurnsTheFighterForEachMirroredFrameAndSendsNoLaunchCall) {
    Floor();
    casting->RequestTechnique(3);
    EXPECT_TRUE(fighter->onTechniqueAnimation);
    auto calls = CallsAfter(12, 4);
    // Mirror 0, frame 0, mirror 1, frame 1, ...: the mirrored frames face left. Past the two
    // authored frame animations the first one is used.
    std::vector<Sent> expected;
    const char* names[] = {"special_wave_1", "special_wave_2", "special_wave_1",
                           "special_wave_1", "special_wave_1", "special_wave_1"};
    for (int i = 0; i < 6; ++i) {
        expected.push_back({"Flip", {i % 2 == 0 ? -1 : 1}});
        expected.push_back({"SyncAnimation", {names[i], -1, false, kColors, -1}});
    }
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(fighter->onTechniqueAnimation);
    EXPECT_FALSE(fighter->OnTechnique);
    // Six shots, some of them given back (after 0.6 s) and taken again within the wave.
    EXPECT_LT(pool->CreatedCount(), 6u);
    EXPECT_FALSE(TakenShots().empty());
    // Every shot stands on the floor: its box's bottom just above the floor's top.
    for (TechniqueComponent* shot : TakenShots())
        EXPECT_NEAR(shot->configuration->HeadTransform()->Position().y, 0.05f, 1e-4);
}

TEST_F(CastTest, ABeamDrainsTheEnergyThenPlaysItsEndAndCastsItsSecondStep) {
    casting->RequestTechnique(4);
    EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 6);
    // The beam flies its caster while it fires: the second step starts from where the body's
    // middle is in the frame that launches it (launches come before that frame's physics step).
    Vector2 before, secondFrom;
    ASSERT_TRUE(engine().RunUntil(
        [&] {
            for (TechniqueComponent* shot : TakenShots())
                if (shot->NetworkTechniqueId() == 3) {
                    secondFrom = before;
                    return true;
                }
            before = body->animationObject->Position().XY();
            return false;
        },
        8));
    EXPECT_NE(secondFrom, Vector2{}) << "the beam's flight moved the fighter";
    auto calls = CallsAfter(7);
    ASSERT_EQ(calls.size(), 7u);
    const Vector2 point = calls[5].args.at(2).Vec2();
    EXPECT_NEAR(point.x, secondFrom.x + 0.6f, 1e-4);
    EXPECT_NEAR(point.y, secondFrom.y + 0.15f, 1e-4);
    calls[5].args[2] = Vector2{0.6f, 0.15f};
    std::vector<Sent> expected = {
        {"SyncAnimation", {"beam_charge", 1, true, kColors, -1}},
        {"SyncAnimation", {"beam_fire", -1, false, kColors, -1}},
        {"SyncTechnique",
         {401, 2, Vector2{0.5f, 0.15f}, Vector2{1, 0}, 0, 0, 1, 0.0f, kColors, -1}},
        {"SyncAnimation", {"beam_end", -1, false, kColors, -1}},
        {"SyncAnimation", {"special_1", -1, false, kColors, -1}},
        {"SyncTechnique",
         {402, 3, Vector2{0.6f, 0.15f}, Vector2{1, 0}, 0, 0, 1, 0.0f, kColors, -1}},
        {"FinishTechniqueImmediatly", {true, 3}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(fighter->OnTechnique);
    EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 0);
    // The beam came from the beam kind's list and was kept for its step, which gave it back at
    // its end: idle, its head (detached while it flew) back under its root.
    ASSERT_EQ(pool->instantiatedList[1].data.size(), 1u);
    auto* beam = pool->instantiatedList[1].data[0]->configuration;
    EXPECT_FALSE(beam->Components()->enable);
    EXPECT_EQ(beam->HeadTransform()->Parent(), &beam->RootTransformation()->transform);
}

TEST_F(CastTest, AChargedShotReleasedAboveItsMinimumLaunches) {
    casting->RequestTechnique(5);
    engine().RunFor(0.3 + 1.2);  // wind-up, then 1.2 s of charge at 3 a second
    EXPECT_GT(fighter->ChargeTechnique, 3);
    casting->OnOutputTechnique(5);
    auto calls = CallsAfter(6);
    std::vector<Sent> expected = {
        {"SyncRotation", {Vector2{0.6f, 0.2f}, 0.0f, 1}},
        {"SyncAnimation", {"charge_orb", 1, true, kColors, -1}},
        {"SyncAnimation", {"release_orb", -1, false, kColors, -1}},
        {"SyncTechnique", {5, 2, Vector2{0.6f, 0.2f}, Vector2{1, 0}, 0, 0, 1, 0.0f, kColors, -1}},
        {"FinishTechniqueImmediatly", {true, 2}},
        {"ResetRotation", {true}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(fighter->OnTechnique);
    EXPECT_EQ(TakenShots().size(), 1u);
    // The charge drains after the release animation.
    engine().RunFor(3);
    EXPECT_FLOAT_EQ(fighter->ChargeTechnique, 0);
}

TEST_F(CastTest, AChargedShotReleasesItselfAtFullChargeOrEndsWithoutAShotBelowItsMinimum) {
    casting->RequestTechnique(5);
    engine().RunFor(0.3 + 0.5);
    casting->OnOutputTechnique(5);  // 1.5 of the 3 needed
    EXPECT_FLOAT_EQ(fighter->ChargeTechnique, 0);
    EXPECT_FALSE(fighter->OnTechnique);
    EXPECT_FALSE(fighter->onTechniqueAnimation);
    engine().RunFor(4);
    EXPECT_EQ(server->CountCalls("SyncTechnique"), 0u);
    EXPECT_TRUE(TakenShots().empty());
    // The spent release does not come back on a later press.
    fighter->ChargeTechnique = 5;
    casting->OnOutputTechnique(5);
    engine().RunFor(1);
    EXPECT_EQ(server->CountCalls("SyncTechnique"), 0u);

    fighter->ChargeTechnique = 0;
    fighter->ChargeEnergy = 10;
    casting->RequestTechnique(5);
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("SyncTechnique") == 1; }, 5));
    // 0.3 s of wind-up and 10 / 3 s of charge, then the release.
    engine().RunFor(0.2);
    EXPECT_EQ(TakenShots().size(), 1u);
}

// The charge of a chargeable technique is the charging part's: it rises by 3 a second on that
// part's own per-frame entry, stops at 10 where it releases the technique, then drains by 1.5 a
// second to 0.
TEST_F(CastTest, TheTechniqueChargeRisesCapsReleasesAndDrainsOnTheChargingPart) {
    auto onFighterList = [&](const void* entry) {
        for (const auto& e : fighter->ControllerUpdate()->updateData)
            if (e.target == entry) return true;
        return false;
    };
    casting->RequestTechnique(5);
    for (int i = 0; i < 100 && !charging->OnChargingTechnique; ++i) engine().Tick(0.02);
    ASSERT_TRUE(charging->OnChargingTechnique);
    EXPECT_TRUE(onFighterList(charging->techniqueChargeUpdate.get()));
    const float start = fighter->ChargeTechnique;
    engine().RunFor(1, 0.02);
    EXPECT_NEAR(fighter->ChargeTechnique - start, 3, 1e-3);
    for (int i = 0; i < 400 && charging->OnChargingTechnique; ++i) engine().Tick(0.02);
    ASSERT_FALSE(charging->OnChargingTechnique) << "released at full charge";
    EXPECT_FLOAT_EQ(fighter->ChargeTechnique, 10);
    EXPECT_FALSE(onFighterList(charging->techniqueChargeUpdate.get()));
    for (int i = 0; i < 100 && !charging->OnConsumptionTechnique; ++i) engine().Tick(0.02);
    ASSERT_TRUE(charging->OnConsumptionTechnique);
    const float full = fighter->ChargeTechnique;
    engine().RunFor(1, 0.02);
    EXPECT_NEAR(full - fighter->ChargeTechnique, 1.5, 1e-3);
    for (int i = 0; i < 500 && charging->OnConsumptionTechnique; ++i) engine().Tick(0.02);
    EXPECT_FALSE(charging->OnConsumptionTechnique);
    EXPECT_FLOAT_EQ(fighter->ChargeTechnique, 0);
    EXPECT_FALSE(onFighterList(charging->techniqueConsumptionUpdate.get()));
}

// ---- checks
// ---------------------------------------------------------------------------------------

TEST_F(CastTest, TheEnergyCheckRefusesACastItCannotPayFor) {
    std::vector<std::string> chatLog;
    fighter->partLinks.UpdateLog = [&](const char* line) { chatLog.emplace_back(line); };
    fighter->ChargeEnergy = 0.9f;  // the ball costs 1
    casting->RequestTechnique(1);
    EXPECT_FALSE(fighter->OnTechnique);
    EXPECT_FALSE(fighter->onTechniqueAnimation);
    EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 0.9f);
    // The player reads why in the match chat's event log.
    EXPECT_EQ(chatLog, std::vector<std::string>{"Error: Need Energy"});
    engine().RunFor(0.5);
    EXPECT_TRUE(Calls().empty());

    fighter->ChargeEnergy = 1;  // exactly the cost
    casting->RequestTechnique(1);
    EXPECT_TRUE(fighter->OnTechnique);
    EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 0);
    EXPECT_EQ(chatLog.size(), 1u);

    // Unknown ids and grounded-only steps in the air are refused too.
    engine().RunFor(1);
    fighter->ChargeEnergy = 10;
    casting->RequestTechnique(99);
    EXPECT_FALSE(fighter->OnTechnique);
    auto grounded = Copy(101);
    grounded->communSettings.onGround = true;
    Equip(10, {{false, grounded}});
    casting->RequestTechnique(10);
    EXPECT_FALSE(fighter->OnTechnique);
    EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 10);
}

TEST_F(CastTest, TheWindUpCancelsTheLaunchWhenARequiredInputIsNotHeld) {
    auto held = Copy(101);
    held->communSettings.requiredInputToExecuteTechnique = {InputType::OnPointerDownTechnique};
    Equip(10, {{false, held}});

    casting->RequestTechnique(10);
    auto calls = CallsAfter(2);
    std::vector<Sent> expected = {
        {"SyncAnimation", {"special_1", 1, false, kColors, -1}},
        {"CancelTechnique", {true}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(fighter->OnTechnique);
    EXPECT_FALSE(fighter->onTechniqueAnimation);
    EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 9);  // not returned
    EXPECT_TRUE(TakenShots().empty());

    fighter->RegisterInput(InputType::OnPointerDownTechnique);
    casting->RequestTechnique(10);
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("SyncTechnique") == 1; }));
    EXPECT_EQ(server->CallsNamed("SyncTechnique")[0].args[1], platform::NetValue(2));
}

// ---- hold-to-cast
// ---------------------------------------------------------------------------------

TEST_F(CastTest, TheBarChoosesByItsValueAndTheNumberEquipped) {
    struct Case {
        int count;
        float value;
        int position;
    };
    for (Case c : {Case{1, 0.9f, 0}, Case{2, 0.25f, 0}, Case{2, 0.26f, 1}, Case{3, 0.25f, 0},
                   Case{3, 0.75f, 1}, Case{3, 0.76f, 2}, Case{4, 0.1f, -1}, Case{0, 0.5f, -1}}) {
        SCOPED_TRACE(testing::Message() << c.count << " at " << c.value);
        EXPECT_EQ(ControllerTechnique::BarPosition(c.count, c.value), c.position);
    }
}

TEST_F(CastTest, HoldingTheButtonLongerCastsFurtherDownTheList) {
    attributes->techniqueData.resize(3);  // 1, 2, 3
    Floor();                              // for the wave
    struct Case {
        double seconds;
        int technique;
    };
    // 1.4 a second: past 0.25 after about 0.18 s, past 0.75 after about 0.54 s.
    for (Case c : {Case{0.1, 1}, Case{0.3, 2}, Case{2.0, 3}}) {
        SCOPED_TRACE(c.seconds);
        casting->ExecuteTime();
        EXPECT_TRUE(fighter->onTechniqueTime);
        engine().RunFor(c.seconds);
        EXPECT_NEAR(casting->chargeBar->LocalScale().y, casting->executeTime, 1e-6);
        EXPECT_LE(casting->executeTime, 1 + 1.4f / 30);
        casting->OnFinishInput();
        EXPECT_FALSE(fighter->onTechniqueTime);
        EXPECT_EQ(casting->executeTime, 0);
        EXPECT_EQ(casting->chargeBar->LocalScale().y, 0);
        EXPECT_TRUE(fighter->OnTechnique);
        EXPECT_EQ(casting->techniqueObject.techniqueId, c.technique);
        casting->StopTechniqueImmediately();
        fighter->ChargeEnergy = 10;
    }
    // Four equipped: the bar casts nothing.
    Equip(1);
    casting->ExecuteTime();
    engine().RunFor(0.2);
    casting->OnFinishInput();
    EXPECT_FALSE(fighter->OnTechnique);
}

// ---- the faults of a cast
// -------------------------------------------------------------------------

TEST_F(CastTest, AStopOrADeathDuringTheWindUpLaunchesAndAnnouncesNothing) {
    for (bool death : {false, true}) {
        SCOPED_TRACE(death ? "death" : "stop");
        server->ClearRecords();
        fighter->Dead = false;
        casting->RequestTechnique(1);
        engine().RunFor(0.1);
        EndCast(death);
        if (!death) {
            EXPECT_FALSE(fighter->onTechniqueAnimation);
        }
        engine().RunFor(1);
        EXPECT_EQ(server->CountCalls("SyncTechnique"), 0u);
        EXPECT_TRUE(TakenShots().empty());
    }
    // Death alone (without its clean-up yet) still keeps the launch from being announced.
    fighter->Dead = false;
    fighter->ChargeEnergy = 10;
    casting->RequestTechnique(1);
    fighter->Dead = true;
    engine().RunFor(1);
    EXPECT_EQ(server->CountCalls("SyncTechnique"), 0u);
    EXPECT_TRUE(TakenShots().empty());
}

TEST_F(CastTest, TheAutomaticMovementTimerEndsWithItsStep) {
    auto walking = Copy(101);
    walking->communSettings.forceUserMovement = true;
    walking->finishSettings.finishTechniqueByRPC = false;
    Equip(10, {{false, walking}});
    // A step that waits for its kept shots, which never end by themselves.
    auto waiting = Copy(201);
    waiting->callbackSettings.OnTechniqueCollider = OnFinishTechniqueEvent::None;
    waiting->initializeSettings.initDestroySettings = false;
    Equip(11, {{false, waiting}});

    casting->RequestTechnique(10);
    engine().RunFor(0.5);  // cast, shot, and the step ends at once (no callbacks)
    EXPECT_FALSE(fighter->OnTechnique);
    casting->RequestTechnique(11);
    engine().RunFor(2.5);
    EXPECT_TRUE(fighter->OnTechnique);  // the first step's timer did not end the second
    EXPECT_EQ(casting->instantiateData.size(), 3u);
}

// A shot flying on after its cast ended belongs to no cast: its end neither resets the charge of
// the cast after it nor ends that cast's step.
TEST_F(CastTest, AnEarlierCastsShotEndingLeavesTheCastAfterItAlone) {
    // The ball times out 2.5 s after its launch, while the orb after it is still charging.
    casting->RequestTechnique(1);
    engine().RunFor(0.5);
    ASSERT_FALSE(fighter->OnTechnique);
    ASSERT_EQ(TakenShots().size(), 1u);
    casting->RequestTechnique(5);
    engine().RunFor(2.5);
    ASSERT_TRUE(TakenShots().empty()) << "the ball has timed out";
    EXPECT_GT(fighter->ChargeTechnique, 5) << "the orb's charge kept rising";
    // Full, it releases itself and the cast ends, no longer shielding the fighter.
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("SyncTechnique") == 2; }, 3));
    EXPECT_EQ(server->CallsNamed("SyncTechnique")[1].args.at(0).Int(), 5);
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnTechnique; }, 1));
    EXPECT_FALSE(fighter->onTechniqueAnimation);
    // The released charge drains while the orb flies; a cast started meanwhile ends the drain,
    // which would otherwise run on into that cast.
    engine().RunFor(0.1);
    EXPECT_TRUE(charging->OnConsumptionTechnique);
    casting->RequestTechnique(1);
    EXPECT_FALSE(charging->OnConsumptionTechnique);
    EXPECT_FLOAT_EQ(fighter->ChargeTechnique, 0);

    // A step that waits for its shot's end is stopped by a hit; its shot flies on and ends while
    // the next cast waits for its own kept shots.
    auto waitsForItsShot = Copy(101);
    waitsForItsShot->callbackSettings.Enabled = true;
    waitsForItsShot->callbackSettings.OnTechniqueCollider =
        OnFinishTechniqueEvent::FinishUserTechnique;
    Equip(10, {{false, waitsForItsShot}});
    auto waitsForever = Copy(201);
    waitsForever->callbackSettings.OnTechniqueCollider = OnFinishTechniqueEvent::None;
    waitsForever->initializeSettings.initDestroySettings = false;
    Equip(11, {{false, waitsForever}});
    engine().RunFor(2.5);  // the orb is gone too
    fighter->ChargeEnergy = 10;
    casting->RequestTechnique(10);
    engine().RunFor(0.5);
    ASSERT_TRUE(fighter->OnTechnique);
    casting->StopTechniqueImmediately();
    casting->RequestTechnique(11);
    engine().RunFor(2.5);  // the first shot has timed out meanwhile
    EXPECT_TRUE(fighter->OnTechnique);
    EXPECT_EQ(casting->instantiateData.size(), 3u);
    EXPECT_EQ(TakenShots().size(), 3u);
}

TEST_F(CastTest, KeptShotsThatThePoolHandedOnAreNotGivenBack) {
    auto kept = Copy(201);
    kept->callbackSettings.OnTechniqueCollider = OnFinishTechniqueEvent::None;
    Equip(10, {{false, kept}});
    casting->RequestTechnique(10);
    engine().RunFor(0.5 + 1.5);  // launched, then timed out: back in the pool
    EXPECT_TRUE(TakenShots().empty());
    EXPECT_EQ(casting->instantiateData.size(), 3u);

    // Another fighter's launch takes the first idle shot.
    UserTechniqueData record({5, 0}, Database().GetTechnique(201),
                             &Database().GetTechnique(201)->techniqueRenderer.propertyData[0], 0, 0,
                             {1, 0}, 1, 0, {});
    TechniqueComponent* other =
        pool->RequestTechnique(nullptr, record, 9, false, 16, 0, 8, 0, nullptr);
    ASSERT_EQ(other, pool->instantiatedList[2].data[0]);

    casting->StopTechniqueImmediately();
    EXPECT_TRUE(other->enable);
    EXPECT_TRUE(casting->instantiateData.empty());
}

// ---- the pool
// -------------------------------------------------------------------------------------

class ShotPoolTest : public CastTest {
protected:
    UserTechniqueData Record(int settingsId, int direction = 1) const {
        auto settings = Database().GetTechnique(settingsId);
        return UserTechniqueData({1, 2}, settings, &settings->techniqueRenderer.propertyData[0], 0,
                                 0, {static_cast<float>(direction), 0}, direction, 30, {});
    }
    TechniqueComponent* Launch(const UserTechniqueData& record, bool local = true,
                               int layer = LayerNumber(Layer::Fighter)) {
        return pool->RequestTechnique(fighter, record, 4, local, layer, 2.5f, 7, 99, nullptr);
    }
};

TEST_F(ShotPoolTest, AGivenBackShotIsTheNextHandedOutAndNothingIsDestroyed) {
    TechniqueComponent* first = Launch(Record(101));
    TechniqueComponent* second = Launch(Record(101));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->CreatedCount(), 2u);

    pool->DisableTechnique(first);
    EXPECT_FALSE(first->enable);
    EXPECT_FALSE(first->configuration->RootTransformation()->ActiveSelf());
    engine().RunFor(0.5);  // it flies off
    pool->DisableTechnique(first);
    EXPECT_EQ(Launch(Record(101)), first);
    // Taken again, it starts from its new launch point.
    platform::Vector3 head = first->configuration->HeadTransform()->Position();
    EXPECT_NEAR(head.x, 1, 0.2f);
    EXPECT_NEAR(head.y, 2, 1e-4);

    pool->DisableTechnique(first);
    pool->DisableTechnique(second);
    engine().Tick();
    EXPECT_TRUE(first->IsAlive());
    EXPECT_TRUE(second->IsAlive());
    EXPECT_EQ(Launch(Record(101)), first);
    EXPECT_EQ(Launch(Record(101)), second);
    // Another kind has its own list.
    EXPECT_NE(Launch(Record(201)), first);
    EXPECT_EQ(pool->CreatedCount(), 3u);
}

TEST_F(ShotPoolTest, AnEndingShotCallsBackBeforeItTurnsIdleAndItsTimerNeverFiresAfterwards) {
    std::vector<std::pair<bool, Vector2>> ends;
    TechniqueComponent* shot = pool->RequestTechnique(fighter, Record(101), 4, true, 10, 0, 7, 99,
                                                      [&](TechniqueComponent* s, Vector2 at) {
                                                          ends.push_back({s->enable, at});
                                                      });
    shot->configuration->Disable({3, 1});
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].first);
    EXPECT_EQ(ends[0].second, (Vector2{3, 1}));
    EXPECT_FALSE(shot->enable);
    engine().RunFor(3);  // past its 2.5 s
    EXPECT_EQ(ends.size(), 1u);

    // Its own timer ends it with (0, 0).
    ends.clear();
    pool->RequestTechnique(fighter, Record(101), 4, true, 10, 0, 7, 99,
                           [&](TechniqueComponent* s, Vector2 at) {
                               ends.push_back({s->enable, at});
                           });
    engine().RunFor(2.6);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].first);
    EXPECT_EQ(ends[0].second, (Vector2{0, 0}));
}

TEST_F(ShotPoolTest, AShotTakesItsLayerAndTagsFromItsOwner) {
    struct Case {
        bool local;
        int ownerLayer;
        bool lobby;
        int layer;
        const char* tag;
        const char* notTag;
    };
    for (Case c : {Case{true, 10, false, 24, "PlayerTechnique", "OpponentTechnique"},
                   Case{false, 16, false, 25, "OpponentTechnique", "PlayerTechnique"},
                   Case{true, 12, false, 21, "PlayerTechnique", "OpponentTechnique"},
                   Case{true, 13, false, 22, "PlayerTechnique", "OpponentTechnique"},
                   Case{false, 13, false, 22, "OpponentTechnique", "PlayerTechnique"},
                   Case{true, 10, true, 18, "LobbyTechnique", nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.local << " " << c.ownerLayer << " " << c.lobby);
        StaticComponents::instance->networkClient->OnLobby = c.lobby;
        // The same pooled shot every time: tags of earlier launches must not linger.
        TechniqueComponent* shot = Launch(Record(101), c.local, c.ownerLayer);
        GameObject* head = shot->configuration->HeadTransform()->gameObject;
        EXPECT_EQ(head->Layer(), c.layer);
        EXPECT_EQ(shot->configuration->Collider()->Layer(), c.layer);
        // A fighter's hit detection finds the hub on the collider it touched.
        EXPECT_EQ(shot->configuration->Collider()->gameObject->GetComponent<TechniqueComponent>(),
                  shot);
        EXPECT_TRUE(head->HasTag(c.tag));
        if (c.notTag) {
            EXPECT_FALSE(head->HasTag(c.notTag));
        }
        pool->DisableTechnique(shot);
    }
    EXPECT_EQ(pool->CreatedCount(), 1u);
}

TEST_F(ShotPoolTest, ScaleRotationAndCollidersComeFromTheSettings) {
    // A ball to the left: mirrored, turned by its angle times its direction, circle on.
    auto aimed = Copy(101);
    aimed->techniqueRenderer.rotateTechnique = true;
    UserTechniqueData left({0, 0}, aimed, &aimed->techniqueRenderer.propertyData[0], 0, 0, {-1, 0},
                           -1, 30, {});
    TechniqueComponent* shot = Launch(left);
    TechniqueConfiguration* configuration = shot->configuration;
    EXPECT_EQ(configuration->ObjectScale(), (Vector2{-1, 1}));
    EXPECT_EQ(configuration->RootTransformation()->transform.LocalScale().x, -1);
    EXPECT_FLOAT_EQ(configuration->GetRotation().z, -30);
    EXPECT_EQ(configuration->Collider(), configuration->CircleCollider());
    EXPECT_TRUE(configuration->CircleCollider()->Enabled());
    EXPECT_FALSE(configuration->boxCollider->Enabled());
    EXPECT_FLOAT_EQ(configuration->CircleCollider()->Radius(), 0.25f);
    EXPECT_FLOAT_EQ(configuration->SpecialPower(), 2.5f);
    EXPECT_EQ(configuration->OwnerInstanceId(), 99);
    configuration->OverrideDirection(1);
    EXPECT_EQ(configuration->MoveDirection(), (Vector2{1, 0}));
    EXPECT_EQ(shot->movement->MoveDirection(), (Vector2{-1, 0}));  // its course is unchanged
    pool->DisableTechnique(shot);

    // The same shot, not aimed, with a fixed scale and a box: rotation back to 0.
    auto boxed = Copy(301);
    boxed->instantiateSettings.fixedScale = 2;
    UserTechniqueData plain({0, 0}, boxed, &boxed->techniqueRenderer.propertyData[0], 0, 0, {0, 0},
                            -1, 30, {});
    ASSERT_EQ(Launch(plain), shot);
    EXPECT_EQ(configuration->ObjectScale(), (Vector2{2, 1}));
    EXPECT_FLOAT_EQ(configuration->GetRotation().z, 0);
    EXPECT_EQ(configuration->Collider(), configuration->boxCollider);
    EXPECT_TRUE(configuration->boxCollider->Enabled());
    EXPECT_FALSE(configuration->CircleCollider()->Enabled());
    EXPECT_EQ(configuration->boxCollider->Size(), (Vector2{0.6f, 1.0f}));
    EXPECT_EQ(configuration->ColliderSize, (Vector2{0.6f, 1.0f}));
}

}  // namespace

namespace {

// An action set for one use of a pooled effect must not run again when a later use ends.
TEST_F(ShotPoolTest, AnEffectsEndActionBelongsToTheUseItWasSetFor) {
    auto* effects = GameObject::Create("effects")->AddComponent<EffectPooling>();
    EffectProperty spark;
    spark.data = {{"effects/cast-spark", "animators/cast-spark"}};
    spark.coolDown = 0.1f;
    int ran = 0;
    EffectConfiguration* first = effects->RequestEffect(spark, 0, 0, 1, 0);
    ASSERT_NE(first, nullptr);
    first->OnDisableEvent = [&ran] { ++ran; };
    engine().RunFor(0.2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(effects->RequestEffect(spark, 0, 0, 1, 0), first);
    engine().RunFor(0.2);
    EXPECT_EQ(ran, 1);
}

}  // namespace
