/*
 * Checks three HUD widgets by calling their methods directly and reading back the fills, colours
 * and scales they leave. The bar tests depend on time: the fixture wires one bar with two filled
 * images, and a test mixes value changes with stepped engine time, so the order of hits, waits and
 * checks is what is being tested. The button and name bar tests need no stepping, because their
 * results are read straight after the call. Widgets get only the parts a test needs, which also
 * covers a part left unset.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestEngine.h"
#include "ui/BaseHUDBar.h"
#include "ui/ButtonConfiguration.h"
#include "ui/DynamicBar.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

// A health bar waiting 0.5 s after a hit, its damage fill then sinking one full bar per second.
class DynamicBarTest : public EngineTest {
protected:
    DynamicBarTest() {
        RectTransform* root = RectTransform::Create("Canvas");
        root->gameObject->AddComponent<Canvas>();
        RectTransform* rect = RectTransform::Create("Health Bar", root);
        bar = rect->gameObject->AddComponent<DynamicBar>();
        bar->damageEffectStartTime = 0.5f;
        bar->damageEffectSpeed = 1;
        // The loop runs over the addresses of the two members, so each new image is stored in the
        // fixture itself and not in a loop copy.
        for (auto* image : {&damage, &health}) {
            *image = RectTransform::Create("Fill", rect)->gameObject->AddComponent<Image>();
            (*image)->type = Image::Type::Filled;
        }
        bar->damageBar_image = damage;
        bar->healthBar_image = health;
    }

    DynamicBar* bar = nullptr;
    Image* damage = nullptr;
    Image* health = nullptr;
};

// Decrease takes the new value, not the amount lost. The check at 0.65 s is past 0.5 s from the
// first hit but only 0.45 s from the second, so the damage fill must still be full. At 0.55 s from
// the second hit it has begun to sink, and the 0.4 down to 0.6 takes about 0.4 s, well inside the
// last second.
TEST_F(DynamicBarTest, TheDamageBarSinksAfterTheWaitFromTheLastHit) {
    bar->Decrease(0.8f);
    EXPECT_FLOAT_EQ(health->FillAmount(), 0.8f);
    engine().RunFor(0.2);
    bar->Decrease(0.6f);
    EXPECT_FLOAT_EQ(health->FillAmount(), 0.6f);
    engine().RunFor(0.45);
    EXPECT_FLOAT_EQ(damage->FillAmount(), 1) << "the second hit restarted the wait";
    EXPECT_FALSE(bar->IsRunning());
    engine().RunFor(0.1);
    EXPECT_TRUE(bar->IsRunning());
    EXPECT_LT(damage->FillAmount(), 1);
    engine().RunFor(1);
    EXPECT_FALSE(bar->IsRunning());
    // It may end up to one frame's step below the health fill.
    EXPECT_NEAR(damage->FillAmount(), 0.6f, 1.0f / 60 + 1e-4f);
    EXPECT_LE(damage->FillAmount(), 0.6f + 1e-6f);
}

TEST_F(DynamicBarTest, AHealFillsBothAtOnceAndLeavesNothingToSink) {
    // The value is capped at 1 before it is divided by the factor: 1.4 becomes 1, and 1 / 2 fills
    // half. Dividing first would give 0.7.
    bar->factor = 2;
    bar->Increase(1.4f);
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 1);
    EXPECT_FLOAT_EQ(health->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(damage->FillAmount(), 0.5f);

    bar->factor = 1;
    bar->Decrease(0.5f);
    engine().RunFor(0.2);
    bar->Increase(0.9f);
    EXPECT_FLOAT_EQ(health->FillAmount(), 0.9f);
    EXPECT_FLOAT_EQ(damage->FillAmount(), 0.9f);
    engine().RunFor(0.5);  // the wait ends, the sinking finds the fills equal and stops
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_FLOAT_EQ(damage->FillAmount(), 0.9f);

    // The reset comes while the wait from this hit is still pending. A full second later both
    // fills must still be 1, so the old wait may not pull the damage fill down.
    bar->Decrease(0.3f);
    bar->ResetComponent();
    engine().RunFor(1);
    EXPECT_FLOAT_EQ(health->FillAmount(), 1);
    EXPECT_FLOAT_EQ(damage->FillAmount(), 1);
    EXPECT_FALSE(bar->IsRunning());
}

TEST_F(DynamicBarTest, ColourFadeAndReverseDirection) {
    bar->useColorFade = true;
    bar->initialColor = {0, 1, 0, 1};
    bar->targetColor = {1, 0, 0, 1};
    bar->reverseDirection = true;
    bar->Initialize();
    EXPECT_EQ(health->fillOrigin, 1);
    EXPECT_EQ(damage->fillOrigin, 1);
    // A quarter full means a quarter of the initial colour and three quarters of the target: red
    // 0.75, green 0.25.
    bar->Decrease(0.25f);
    EXPECT_EQ(health->color, (Color{0.75f, 0.25f, 0, 1}));
}

class ButtonConfigurationTest : public EngineTest {};

TEST_F(ButtonConfigurationTest, AlphaWhitensEveryImageAndNoFramePictureHidesTheFrame) {
    RectTransform* root = RectTransform::Create("Canvas");
    root->gameObject->AddComponent<Canvas>();
    RectTransform* rect = RectTransform::Create("Button", root);
    auto* button = rect->gameObject->AddComponent<ButtonConfiguration>();
    button->background_image = rect->gameObject->AddComponent<Image>();
    button->icon_image = RectTransform::Create("Icon", rect)->gameObject->AddComponent<Image>();
    Image* frame = RectTransform::Create("Frame", rect)->gameObject->AddComponent<Image>();
    button->trave_image = frame;
    button->background_image->color = {0.2f, 0.4f, 0.6f, 1};
    button->icon_image->color = {1, 0, 0, 0.3f};

    // SetAlpha replaces the whole colour, so the tints set above and the icon's own 0.3 alpha are
    // both lost.
    button->SetAlpha(0.5f);
    for (Image* image : {button->background_image.Get(), button->icon_image.Get(), frame})
        EXPECT_EQ(image->color, (Color{1, 1, 1, 0.5f}));

    button->SetFrameBackground({});
    EXPECT_FALSE(frame->gameObject->ActiveSelf());
    button->SetFrameBackground(Sprite("frame"));
    EXPECT_EQ(frame->sprite, Sprite("frame"));
    EXPECT_FALSE(frame->gameObject->ActiveSelf()) << "a later picture leaves the frame hidden";
}

class BaseHUDBarTest : public EngineTest {};

TEST_F(BaseHUDBarTest, TheNameBarScalesTheBarsItHasAndKeepsTheOthersValues) {
    GameObject* fighter = GameObject::Create("fighter");
    auto* bar = fighter->AddComponent<BaseHUDBar>();
    bar->MPTransform = &GameObject::Create("MP", &fighter->transform)->transform;
    bar->STTransform = &GameObject::Create("ST", &fighter->transform)->transform;
    // This bar scales by the value as given, while the next one divides by 10 first, so 5 becomes
    // 0.5. Only x changes; y and z stay 1.
    bar->OnChangeMP(0.25f);
    bar->OnChangeST(5);
    bar->OnChangeHealth(0.4f);
    EXPECT_EQ(bar->MPTransform->LocalScale(), (Vector3{0.25f, 1, 1}));
    EXPECT_EQ(bar->STTransform->LocalScale(), (Vector3{0.5f, 1, 1})) << "soul points run to 10";
    EXPECT_FLOAT_EQ(bar->health, 0.4f) << "no health bar: the value is kept";
}

}  // namespace
