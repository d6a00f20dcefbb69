// The arena's message box and defeat announcer, and the menu's currency strip, as the shipped
// scenes build them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LobbyManager.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "core/WebRecords.h"
#include "economy/CurrencyHUD.h"
#include "match/GameplayComponents.h"
#include "match/GameplayMessage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {

class ArenaMessagesTest : public testing_support::GameTest {
protected:
    // Ticks `seconds`, keeping each new text the box shows while it is open.
    template <class Box>
    std::vector<std::string> Shown(Box& box, double seconds) {
        std::vector<std::string> shown;
        bool wasRunning = false;
        for (double t = 0; t < seconds; t += 0.02) {
            engine().Tick(0.02);
            if (box.IsRunning() &&
                (!wasRunning || shown.empty() || shown.back() != box.message_text->text))
                shown.push_back(box.message_text->text);
            wasRunning = box.IsRunning();
        }
        return shown;
    }
};

TEST_F(ArenaMessagesTest, MessagesAskedForWhileOneShowsFollowItInOrder) {
    LoadScene("Multiplayer");
    GameplayAnnouncer* announcer = GameplayComponents::instance->GameplayAnnouncer.Get();
    ASSERT_NE(announcer, nullptr);
    GameplayMessage& box = *announcer->GameplayMessage();
    // Two loot lines at once: the second shows once the first has closed; the plain font is the
    // first one's only.
    box.OverrideFont();
    box.RequestWindow("3x coinGold ");
    box.RequestWindow("1x coinCrystal ");
    EXPECT_EQ(box.message_text->fontSize, box.defaultFontSize);
    double firstClosed = -1;
    std::vector<std::string> shown;
    for (double t = 0; t < 3; t += 0.02) {
        engine().Tick(0.02);
        if (box.IsRunning() && (shown.empty() || shown.back() != box.message_text->text))
            shown.push_back(box.message_text->text);
        if (firstClosed < 0 && shown.size() == 2) {
            firstClosed = t;
            EXPECT_EQ(box.message_text->fontSize, box.tittleFontSize);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3x coinGold ", "1x coinCrystal "}));
    // Opened (0.2 s), held 0.5 s, closed (0.2 s) and 0.2 s after.
    EXPECT_NEAR(firstClosed, 1.1, 0.1);
    EXPECT_FALSE(box.IsRunning());

    // The banners by defeat count: past the table's end the last one, below 1 none.
    std::vector<std::string> banners;
    for (int index : {1, 0, 7}) announcer->RequestWindow(index);
    banners = Shown(*announcer, 3);
    ASSERT_GE(announcer->announcerData.size(), 2u);
    EXPECT_EQ(banners, (std::vector<std::string>{announcer->announcerData.front().hash,
                                                 announcer->announcerData.back().hash}));
}

TEST_F(ArenaMessagesTest, TheLobbysStripShowsEachCoinsLastBalanceAndKeepsTheOthers) {
    LoadScene("Main");
    const Template* lobby = Resources::Load(LobbyManager::kTemplateName);
    ASSERT_NE(lobby, nullptr);
    GameObject::Instantiate(*lobby);
    CurrencyHUD* strip = CurrencyHUD::instance.Get();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->currencySlotData.size(), 3u);
    auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& slot : strip->currencySlotData) out.push_back(slot->value_text->text);
        return out;
    };
    UserProfile& profile = *StaticComponents::instance->UserProfile();
    profile.OverrideCoin({{CoinType::coin1, 500}, {CoinType::coin3, 7}});
    profile.UpdateCurrencySlots();
    EXPECT_EQ(texts(), (std::vector<std::string>{"500", "0", "7"}));
    // A coin listed twice shows its later balance; a coin without one keeps its text.
    profile.OverrideCoin({{CoinType::coin2, 4}, {CoinType::coin2, 9}});
    profile.UpdateCurrencySlots();
    EXPECT_EQ(texts(), (std::vector<std::string>{"500", "9", "7"}));
}

}  // namespace
