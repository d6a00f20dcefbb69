/*
 * Checks the component that raises and drains a fighter's energy, soul points and technique
 * charge, frame by frame, and switches the aura that goes with charging. Each kind of charge
 * registers an update when started and drops it when stopped or finished, so tests often run extra
 * frames after a stop to show that nothing still moves. Values also go to the HUD and the bar, and
 * notices to a call log, which Take returns and empties.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/OutfitComponent.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerStamina.h"
#include "fighters/PlayerCommand.h"
#include "match/GameplayHUD.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/fighters/LocalFighter.h"
#include "tests/support/GameTest.h"
#include "ui/BaseHUDBar.h"

using testing_support::GameTest;
using testing_support::LocalFighter;

namespace {

// Twenty frames make a second; the frame counts expected below follow from this.
constexpr double kFrame = 0.05;

class ControllerChargingTest : public GameTest {
protected:
    // `seconds` of frames of 50 ms.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.6 / 0.05 comes out just under 12 in doubles,
        // and a bare cast would run 11.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine().Tick(kFrame);
    }

    LocalFighter f;
    // Must stay declared after the fighter, because members are initialised in that order and this
    // one binds to the fighter's component.
    ControllerCharging& charging = *f.charging;
};

TEST_F(ControllerChargingTest, ChargingRaisesEnergyAtItsRateUpToTen) {
    f.attributes->attributeData[2].value = 2;  // energy per second
    f.fighter->Grounded = true;
    f.command->OnCharge();
    EXPECT_TRUE(f.fighter->Charging);
    Run(1);
    EXPECT_NEAR(f.fighter->ChargeEnergy, 2, 1e-4);
    // The HUD and the bar get energy as a share of 10, so 2 shows as 0.2.
    EXPECT_NEAR(f.hud->energy, 0.2, 1e-5);
    EXPECT_NEAR(f.bar->mp, 0.2, 1e-5);
    // Six seconds at 2 per second would make 12; the charge stops at 10.
    Run(5);
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, 10);
    EXPECT_FLOAT_EQ(charging._mp, 1);
    // Soul points do not rise without the transformation's leave.
    EXPECT_FLOAT_EQ(f.fighter->ChargeSP, 0);

    f.command->OnStopCharge();
    EXPECT_FALSE(f.fighter->Charging);
    // Were the update still registered, the next second would lift this 3 to 5.
    f.fighter->ChargeEnergy = 3;
    Run(1);
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, 3);
}

TEST_F(ControllerChargingTest, SoulPointsRiseAtTwiceTheSoulRateAndStopAtTenWithTheOffer) {
    f.attributes->soulRate = 2;
    charging.CanChargeST = true;
    charging.Charge();
    // One second at twice the rate of 2 gives 4. Unlike energy, soul points are shown as they are,
    // not as a share of 10.
    Run(1);
    EXPECT_NEAR(f.fighter->ChargeSP, 4, 1e-4);
    EXPECT_NEAR(f.hud->soul, 4, 1e-4);
    EXPECT_NEAR(f.bar->st, 4, 1e-4);
    EXPECT_FALSE(f.Called("OnSoulPointComplete"));
    Run(2);
    EXPECT_FLOAT_EQ(f.fighter->ChargeSP, 10);
    EXPECT_TRUE(f.Called("OnSoulPointComplete"));
    // Empties the log, so that the check below sees only notices sent after the maximum was
    // reached.
    f.Take();
    Run(1);
    EXPECT_FLOAT_EQ(f.fighter->ChargeSP, 10);
    EXPECT_FALSE(f.Called("OnSoulPointComplete")) << "no step past 10";
    // Both updates leave with the stop.
    charging.StopCharge();
    f.fighter->ChargeSP = 0;
    Run(1);
    EXPECT_FLOAT_EQ(f.fighter->ChargeSP, 0);
}

TEST_F(ControllerChargingTest, EnergyAddsClampOnlyAboveAndReceivedValuesAreShown) {
    f.fighter->ChargeEnergy = 9.95f;
    charging.OnMelee();
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, 10);
    // 10 - 11.8 = -1.8: a cost may push the energy below zero, and the debt is kept.
    charging.IncreaseEnergy(-11.8f);
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, -1.8f);
    charging.ExternalEnergy(15);
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, 10);
    // An override is stored as given, even above 10, so the displays receive 1.2.
    charging.OverrideEnergy(12);
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, 12);
    EXPECT_FLOAT_EQ(f.hud->energy, 1.2f);
    EXPECT_FLOAT_EQ(f.bar->mp, 1.2f);
    f.fighter->ChargeSP = 9;
    charging.ExternalSoulPoint(3);
    EXPECT_FLOAT_EQ(f.fighter->ChargeSP, 12) << "received soul points are not clamped";
    EXPECT_FLOAT_EQ(f.hud->soul, 12);
    // Received soul points pass 10 without making the offer, which here comes only from charging.
    EXPECT_FALSE(f.Called("OnSoulPointComplete"));
}

TEST_F(ControllerChargingTest, ChargingFromEnergyDebtStartsFromTheDebt) {
    f.attributes->attributeData[2].value = 1;
    f.fighter->ChargeEnergy = 0.2f;
    // 0.2 - 2 leaves -1.8, and one second at 1 per second brings it to -0.8; a start from zero
    // would have ended at 1.
    charging.IncreaseEnergy(-2);
    charging.Charge();
    Run(1);
    EXPECT_NEAR(f.fighter->ChargeEnergy, -0.8, 1e-4);
}

TEST_F(ControllerChargingTest, TheAuraSwitchesOnWithTheChargeAndOffWithEitherStop) {
    f.fighter->Grounded = true;
    charging.Charge();
    EXPECT_TRUE(charging.AuraEnabled());
    EXPECT_TRUE(f.aura->Active());
    EXPECT_TRUE(f.auraFloor->Active());
    EXPECT_EQ(f.animation->LastAnimation(), "E");
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"MovementEvent 1", "EnableAura 1",
                                                  "EnableCameraMovement 1"}));

    // A second start within 0.1 s is ignored.
    f.fighter->Charging = false;
    charging.Charge();
    EXPECT_FALSE(f.fighter->Charging);
    f.fighter->Charging = true;

    charging.StopCharge();
    EXPECT_FALSE(charging.AuraEnabled());
    EXPECT_FALSE(f.aura->Active());
    EXPECT_FALSE(f.auraFloor->Active());
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"MovementEvent 0", "EnableAura 0",
                                                  "EnableCameraMovement 0"}));
    EXPECT_EQ(f.animation->LastAnimation(), "I") << "idle on the ground without held input";

    // Held input walks on instead; an external stop does not move at all.
    Run(0.1);
    charging.Charge();
    f.fighter->RightButtonPressed = true;
    charging.StopCharge();
    EXPECT_EQ(f.Walking(), 1);
    Run(0.1);
    f.fighter->RightButtonPressed = false;
    f.movement->StopMovement();
    charging.Charge();
    f.fighter->RightButtonPressed = true;
    f.Take();
    // The right button is held as before, so the walking direction of 0 comes from the kind of
    // stop, not from missing input. The aura still goes off.
    charging.ExternalStopCharge();
    EXPECT_FALSE(f.fighter->Charging);
    EXPECT_EQ(f.Walking(), 0);
    EXPECT_TRUE(f.Called("EnableAura 0"));
}

TEST_F(ControllerChargingTest, ChargingStopsWalkingAndADashAndTheShakeFollowsTheSetting) {
    platform::PlayerPrefs::SetBool("trembleWhenEnergize", false);
    // Run again after the setting is stored, so that the component works with the new value.
    charging.Initialize();
    f.fighter->RightButtonPressed = true;
    f.movement->DoMovement(1, false);
    f.fighter->OnDash(true);
    charging.Charge();
    EXPECT_EQ(f.Walking(), 0);
    std::vector<std::string> calls = f.Take();
    // The dash is ended before any of the charge's own notices go out.
    EXPECT_EQ(calls.at(0), "StopDashInstantly 0");
    EXPECT_FALSE(f.Called("EnableCameraMovement 1"));
    for (const std::string& call : calls) EXPECT_NE(call, "EnableCameraMovement 1");
}

// A dead fighter's aura goes, and so does its charging: its energy stops rising and a later
// release or landing does not find it still charging.
TEST_F(ControllerChargingTest, DeathEndsTheChargeAndTheEnergyStopsRising) {
    f.attributes->attributeData[2].value = 2;
    // Both energy and soul points are set to rise, so an update left behind in either would show
    // in the frames after the death.
    charging.CanChargeST = true;
    f.attributes->soulRate = 1;
    charging.Charge();
    Run(0.5);
    f.Take();
    f.fighter->Dead = true;
    charging.OnDeath();
    EXPECT_FALSE(charging.AuraEnabled());
    EXPECT_FALSE(f.aura->Active());
    EXPECT_FALSE(f.fighter->Charging);
    EXPECT_TRUE(f.Called("EnableAura 0"));
    const float energy = f.fighter->ChargeEnergy;
    const float soul = f.fighter->ChargeSP;
    Run(1);
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, energy);
    EXPECT_FLOAT_EQ(f.fighter->ChargeSP, soul);
    // Not charging: nothing to end.
    f.Take();
    charging.OnDeath();
    EXPECT_TRUE(f.Take().empty());
}

TEST_F(ControllerChargingTest, TheDeathFreezeEndsTheCharge) {
    // Goes in through the death component instead of calling OnDeath directly, so this covers the
    // link between the two.
    ControllerDeath* death = f.fighter->_controllerDeath;
    charging.Charge();
    death->DestroyInstance();
    EXPECT_TRUE(f.fighter->Dead);
    EXPECT_FALSE(f.fighter->Charging);
    EXPECT_FALSE(charging.AuraEnabled());
}

TEST_F(ControllerChargingTest, AutomaticChargingDrainsToZeroAndFinishes) {
    f.fighter->ChargeEnergy = 1;
    charging.StartAutomaticCharging(-2);
    EXPECT_TRUE(charging.automaticChargingRegistred);
    // Five frames at -2 per second take off 0.5.
    Run(0.25);
    EXPECT_NEAR(f.fighter->ChargeEnergy, 0.5, 1e-4);
    Run(0.5);
    // The default finish stops it at the first frame at 0 or below.
    EXPECT_FALSE(charging.automaticChargingRegistred);
    const float left = f.fighter->ChargeEnergy;
    EXPECT_LE(left, 0);
    // Each frame takes 0.1, and the finish is tested only after a step, so the energy may end up
    // to one step below zero.
    EXPECT_GT(left, -0.11);
    Run(0.5);
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, left);

    // A finish of its own fires every frame while the energy stays there; an added one fires too.
    int finished = 0, added = 0;
    charging.StartAutomaticCharging(-1, [&] { ++finished; });
    charging.InsertChargeEvent([&] { ++added; });
    Run(0.2);
    // 0.2 s is four frames, and the energy is at or below zero in each of them.
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(added, 4);
    // A finish passed in takes the place of the default one, which would have stopped the charge,
    // so here the stop has to be called.
    charging.StopAutomaticCharging();
    // An automatic charge stops at 10.
    f.fighter->ChargeEnergy = 9.5f;
    charging.StartAutomaticCharging(2);
    charging.StartAutomaticCharging(2);
    Run(0.1);
    // 9.5 plus two frames of 0.1; a second registration would have doubled the step and given 9.9.
    EXPECT_NEAR(f.fighter->ChargeEnergy, 9.7, 1e-4) << "registered once";
    Run(1);
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, 10);
}

TEST_F(ControllerChargingTest, TechniqueChargeFillsAndKeepsFiringAndTheDrainEndsOnce) {
    int full = 0;
    charging.InitializeChargeTechnique([&] { ++full; });
    EXPECT_TRUE(charging.OnChargingTechnique);
    Run(1);
    // The technique charge rises by 3 a second, so it is full after about 3.4 s of the 4 s run
    // here.
    EXPECT_NEAR(f.fighter->ChargeTechnique, 3, 1e-4);
    Run(3);
    EXPECT_GE(full, 1);
    EXPECT_FLOAT_EQ(f.fighter->ChargeTechnique, 10);
    const int before = full;
    Run(0.5);
    // Half a second is ten frames, each with one call.
    EXPECT_EQ(full, before + 10) << "every frame while full";
    charging.StopChargeTechnique();
    EXPECT_FALSE(charging.OnChargingTechnique);
    Run(0.5);
    EXPECT_EQ(full, before + 10);

    int over = 0;
    f.fighter->ChargeTechnique = 3;
    // The drain takes 1.5 a second, so 3 lasts two seconds. The run goes on for another half
    // second, yet the callback fires once, because the consumption ends itself at zero.
    charging.InitializeTechniqueConsumption([&] { ++over; });
    Run(1);
    EXPECT_NEAR(f.fighter->ChargeTechnique, 1.5, 1e-4);
    EXPECT_TRUE(charging.OnConsumptionTechnique);
    Run(1.5);
    EXPECT_EQ(over, 1);
    EXPECT_FLOAT_EQ(f.fighter->ChargeTechnique, 0);
    EXPECT_FALSE(charging.OnConsumptionTechnique);
}

TEST_F(ControllerChargingTest, TheTimedTrainingAuraEndsAfterItsTimeAndARestartReplacesIt) {
    // The flag decides whether the notice is sent. Only the body aura comes on, without the floor
    // effect of a real charge.
    charging.EnablePlayerAura(1.0f, true);
    EXPECT_TRUE(f.aura->Active());
    EXPECT_FALSE(f.auraFloor->Active());
    EXPECT_EQ(f.Take(), std::vector<std::string>{"EnableAuraOnly 1"});
    Run(0.6);
    charging.EnablePlayerAura(1.0f, false);
    Run(0.6);
    // At 1.2 s the first timer would have ended the aura at 1.0 s; the restart at 0.6 s moves the
    // end to 1.6 s.
    EXPECT_TRUE(f.aura->Active()) << "the first timer was cancelled";
    EXPECT_TRUE(f.Take().empty()) << "and the restart sends nothing";
    Run(0.5);
    EXPECT_FALSE(f.aura->Active());
    EXPECT_TRUE(f.Take().empty());
    // The timer's handle is cleared once it has run out.
    EXPECT_FALSE(charging.enableAuraCoolDown.Valid());
}

}  // namespace
