/*
 * Checks what the game settings answer once the start scene is loaded: which vocations the
 * player's items open up, how upgrades are worked out, and how start-up data is kept. The tests
 * write their input straight into the inventory or hand it to the settings, then read the result
 * back through the settings' own getters. Everything is reached through the shared
 * StaticComponents instance, so the scene has to be loaded first. The last test covers two helpers
 * outside the settings, the aspect class of a screen and the privacy notice, whose link comes from
 * the settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameContent.h"
#include "core/GameSettings.h"
#include "core/GameUtils.h"
#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "platform/content/Localization.h"
#include "platform/engine/Screen.h"
#include "platform/net/Links.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/GameTest.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::GameTest;

namespace {

// Each test starts from a newly loaded start scene, so news or coins registered by one are not
// meant to reach another.
class GameSettingsTest : public GameTest {
protected:
    GameSettingsTest() {
        LoadScene(kStartScene);
        settings = StaticComponents::instance->gameSettings;
    }
    // Keeps the order of the settings' list, so the comparisons check order too: Ninja comes
    // before AlienHunter even though item 31 is put in the inventory ahead of item 30.
    std::vector<Vocation> Vocations() {
        std::vector<Vocation> found;
        for (const auto& v : settings->GetAvaiableVocations()) found.push_back(v.vocation);
        return found;
    }
    GameSettings* settings = nullptr;
};

// The shipped vocations: Human and Warrior for everyone, Ninja by item 30, the hunter by item 31.
TEST_F(GameSettingsTest, AVocationIsAvailableByDefaultOrByItsItemOwnedAtLeastOnce) {
    ASSERT_NE(settings, nullptr);
    UserInventory* owned = StaticComponents::instance->UserInventory();
    // The last number of an item is the amount owned. The second row holds a record for item 31
    // with amount 0, which must not unlock anything.
    struct Case {
        const char* name;
        std::vector<APIItemInventory> items;
        std::vector<Vocation> available;
    } cases[] = {
        {"nothing owned", {}, {Vocation::Human, Vocation::Warrior}},
        {"the hunter's item, none left",
         {{31, "", "", 0, 0}},
         {Vocation::Human, Vocation::Warrior}},
        {"both items",
         {{31, "", "", 0, 1}, {30, "", "", 0, 2}},
         {Vocation::Human, Vocation::Warrior, Vocation::Ninja, Vocation::AlienHunter}},
    };
    for (const Case& c : cases) {
        // The whole inventory is replaced for each row, so items do not add up, and the answer has
        // to follow the inventory as it is at the call.
        owned->itemInventory = c.items;
        EXPECT_EQ(Vocations(), c.available) << c.name;
    }
    ASSERT_NE(settings->GetVocation(Vocation::Ninja), nullptr);
    EXPECT_EQ(settings->GetVocation(Vocation::Ninja)->inventoryId, 30);
    // A vocation without a record gives null, so callers must check before reading from it.
    EXPECT_EQ(settings->GetVocation(Vocation::None), nullptr);

    EXPECT_TRUE(settings->isTransformationAvaiable(Vocation::Warrior));
    // Both items are still owned from the last row, so this is false because Ninja has no
    // transformation, not because its item is missing.
    EXPECT_FALSE(settings->isTransformationAvaiable(Vocation::Ninja));
    ASSERT_EQ(settings->GetTransformations(Vocation::Warrior).size(), 1u);
    EXPECT_EQ(settings->GetTransformations(Vocation::Warrior)[0].transformationData.size(), 2u);
    EXPECT_TRUE(settings->GetTransformations(Vocation::Human).empty());

    // Three upgrades giving 1.5 fits a factor of 0.5 for each: 3 x 0.5 = 1.5, and 0 x 0.5 = 0.
    EXPECT_FLOAT_EQ(settings->CalculeUpgrade(AttributeType::Power, 3), 1.5f);
    EXPECT_FLOAT_EQ(settings->CalculeUpgrade(AttributeType::Power, 0), 0);
    EXPECT_FLOAT_EQ(settings->CalculeUpgrade(AttributeType::FlySpeed, 7), 0) << "no factor";
    EXPECT_EQ(settings->MaxCustomSlot(), 3);
    EXPECT_EQ(settings->Patch().path, StaticComponents::instance->Version())
        << "the authored version record lets the build in before the start-up data arrives";
}

TEST_F(GameSettingsTest, StartUpDataKeepsNewsUnderThePlayersLanguage) {
    EXPECT_FALSE(settings->Initialized);
    // The arguments are the news, the videos, the advertising coins and the version record; the
    // last one takes the place of the authored version.
    settings->Initialize({{"first", "2024-01-01", ""}}, {{"abc", "A video", {}, false}},
                         {{5, CoinType::coin1, 2}}, {"7", "update"});
    EXPECT_TRUE(settings->Initialized);
    EXPECT_EQ(settings->Patch().path, "7");
    ASSERT_EQ(settings->AdvertisingCoinData().size(), 1u);
    EXPECT_EQ(settings->AdvertisingCoinData()[0].Amount(), 5);
    EXPECT_EQ(settings->YoutubeData()[0].Url(), "abc");

    // Read from the game instead of written out, so the test holds whichever language it starts
    // in.
    const std::string language = Localization::CurrentLanguage();
    ASSERT_NE(settings->GetNoticeData(language), nullptr);
    EXPECT_EQ(settings->GetNoticeData(language)->data[0].message, "first");
    // A second registration for the language does not replace the first.
    settings->RegisterNews(language, {{"second", "", ""}});
    // The list holds 2 entries by now, yet the lookup by language still gives the one registered
    // first.
    EXPECT_EQ(settings->NoticeData().size(), 2u);
    EXPECT_EQ(settings->GetNoticeData(language)->data[0].message, "first");
    // News asked for in another language is kept under that one, whatever the player reads now.
    settings->RegisterNews("Portuguese", {{"notícia", "", ""}});
    ASSERT_NE(settings->GetNoticeData("Portuguese"), nullptr);
    EXPECT_EQ(settings->GetNoticeData("Portuguese")->data[0].message, "notícia");
    EXPECT_EQ(settings->GetNoticeData(language)->data[0].message, "first");

    EXPECT_TRUE(
        settings->RegisterAdvertisingCoinData(R"({"data":[{"amount":3,"coin_id":2,"factor":1}]})"));
    EXPECT_TRUE(settings->IsAdvertisingCoinDownloaded);
    ASSERT_EQ(settings->AdvertisingCoinData().size(), 1u);
    // The reply replaces the list instead of adding to it: 5 of coin1 went out, 3 of coin2 came
    // in, and the size is still 1.
    EXPECT_EQ(settings->AdvertisingCoinData()[0].Type(), CoinType::coin2);
    // Started only here, so that the count of 2 below means one logged line for each of the two
    // bad replies.
    testing_support::LogCapture log;
    EXPECT_FALSE(settings->RegisterAdvertisingCoinData("not json"));
    // This reply is valid JSON, but its data is an object where a list is needed.
    EXPECT_FALSE(settings->RegisterAdvertisingCoinData(R"({"data":{"amount":1}})"));
    EXPECT_EQ(settings->AdvertisingCoinData()[0].Amount(), 3) << "a bad reply changes nothing";
    EXPECT_EQ(log.lines.size(), 2u) << log.All();
}

TEST_F(GameSettingsTest, AspectClassAndPrivacyNotice) {
    struct Case {
        // The class is ten times width over height with the fraction cut off, not rounded:
        // 1920/1080 is 1.777, giving 17 and not 18; 2340/1080 is 2.166, giving 21; 1024/768 is
        // 1.333, giving 13.
        int width, height, aspectClass;
    } cases[] = {{1920, 1080, 17}, {2340, 1080, 21}, {1024, 768, 13}, {2000, 1000, 20}};
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        EXPECT_EQ(GameUtils::GetAspectRatio(), c.aspectClass) << c.width << "x" << c.height;
    }

    int closed = 0;
    GameUtils::OpenPrivacyPolicy([&] { ++closed; });
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    // The footer is searched only once the dialog has finished opening.
    ASSERT_TRUE(engine().RunUntil([&] { return dialog->IsOpenned && !dialog->OnAnimation; }, 5));
    GameObject* row = UI::Find(dialog->gameObject, "Window/Background/Buttons/Viewport/Content");
    ASSERT_NE(row, nullptr);
    GameObject* check = nullptr;
    for (int i = 0; i < row->transform.ChildCount(); ++i) {
        GameObject* button = row->transform.GetChild(i)->gameObject;
        GameObject* label = UI::Find(button, "Text");
        // A child without a "Text" object is skipped before its label is read, and inactive
        // buttons do not count.
        if (button->ActiveInHierarchy() && label && label->GetComponent<Text>()->text == "Check")
            check = button;
    }
    ASSERT_NE(check, nullptr) << "the notice's one footer button";
    ASSERT_TRUE(UI::Click(check));
    // The whole list is compared, so exactly one link may have been opened.
    EXPECT_EQ(engine().GetOrAddSystem<LinkService>()->opened,
              std::vector<std::string>{settings->privacyPolicyURL});
    // Following the link is not closing the notice, so the callback must not have run.
    EXPECT_EQ(closed, 0);
}

}  // namespace
