/*
 * Drives the login, inventory and generic services against a test backend and checks that each
 * reply reaches its own caller and that its data lands in the profile, inventory, offers or
 * settings reached through the hub. Most tests sign in first, then send table-driven requests one
 * at a time through Send, which pumps the engine until the callback arrives. The cases of a table
 * share one account and run in order, so balances and owned things carry over from one to the
 * next. The last test swaps in a scripted backend to return replies that cannot be read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/APIDatabase.h"
#include "core/APILevelUp.h"
#include "core/GameOptions.h"
#include "core/GameSettings.h"
#include "core/GenericService.h"
#include "core/InventoryService.h"
#include "core/LoginService.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "platform/content/Localization.h"
#include "platform/engine/GameObject.h"
#include "tests/core/StandinAccount.h"
#include "tests/support/LoopbackBackend.h"

using namespace platform;
using testing_support::Answer;
using testing_support::LoopbackBackend;
using testing_support::ScriptedReply;
using testing_support::StandinAccountTest;

namespace {

// Short names for the parts of the hub the tests use. They return references to the live objects,
// so a check sees whatever the latest reply stored.
class AccountServicesTest : public StandinAccountTest {
protected:
    UserProfile& Profile() { return *hub->UserProfile(); }
    UserInventory& Inventory() { return *hub->UserInventory(); }
    APIDatabase& Offers() { return *hub->APIDatabase(); }
    InventoryService& Items() { return *hub->InventoryService(); }
    GenericService& Generic() { return *hub->GenericService(); }
    // Reads the balance the client holds, not the backend's. A coin the profile does not list
    // gives -1, which keeps it apart from a balance of 0.
    int Coin(CoinType type) {
        const APICoin* coin = Profile().GetCoin(type);
        return coin ? coin->value : -1;
    }
    // Sends one request and waits for its one answer.
    Answer Send(const std::function<void(Answer&)>& send) {
        Answer answer;
        send(answer);
        // The callback must come from a later engine step, never from within the request call, so
        // callers can finish their own setup first.
        EXPECT_EQ(answer.calls, 0) << "called back inside the send";
        // EXPECT and not ASSERT: a fatal check returns without a value, which a function returning
        // an Answer cannot do.
        EXPECT_TRUE(RunUntil([&] { return answer.calls > 0; }));
        // One more step after the first callback gives a second one the chance to show up in the
        // count.
        engine().Tick();
        EXPECT_EQ(answer.calls, 1);
        return answer;
    }
};

TEST_F(AccountServicesTest, SignInFillsTheAccountAndASecondSignInDoesNotListItsCharactersTwice) {
    LoginService& login = *APIComponents::Instance()->LoginService;
    Answer unknown =
        Send([&](Answer& a) { login.RequestLogin("g-new", a.Sucess(), a.Fail(), hub); });
    EXPECT_EQ(unknown.code, 401) << "an unknown key is asked to register";
    EXPECT_FALSE(hub->ConnectedToAccount);
    // A nickname with angle brackets is refused, and the key stays free: the sign-in below still
    // uses it.
    EXPECT_EQ(Send([&](Answer& a) {
                  login.RequestRegister("g-new", "A<b>", a.Sucess(), a.Fail(), hub);
              }).code,
              422);

    SignIn("g-new", "Newcomer");
    EXPECT_TRUE(hub->ConnectedToAccount);
    EXPECT_EQ(Profile().Nickname(), "Newcomer");
    // Profile and PHP service must hold the same authorization text, the token with its "Bearer "
    // prefix, since later requests are sent under it.
    EXPECT_EQ(Profile().SessionToken(), "Bearer " + token);
    EXPECT_EQ(hub->PHPService->authorizationKey, "Bearer " + token);
    ASSERT_EQ(Profile().CharacterData().size(), 3u) << "the stand-in's default characters";
    EXPECT_EQ(Profile().CharacterData()[2].characterId, 3);
    EXPECT_EQ(Coin(CoinType::coin1), 500);

    // The login call only hands back the raw reply; the test passes it to Register itself. The
    // second registration has to replace the character list, leaving 3 entries and not 6.
    Answer again = Send([&](Answer& a) { login.RequestLogin("g-new", a.Sucess(), a.Fail(), hub); });
    ASSERT_EQ(again.code, 200);
    ASSERT_TRUE(Profile().Register(again.reply));
    EXPECT_EQ(Profile().CharacterData().size(), 3u);

    // Two different refusals: a key that already has an account gives 405, while a new key with a
    // nickname already taken gives 422.
    EXPECT_EQ(Send([&](Answer& a) {
                  login.RequestRegister("g-new", "Other", a.Sucess(), a.Fail(), hub);
              }).code,
              405);
    EXPECT_EQ(Send([&](Answer& a) {
                  login.RequestRegister("g-other", "Newcomer", a.Sucess(), a.Fail(), hub);
              }).code,
              422);

    // A reply without a token signs nothing in.
    hub->ConnectedToAccount = false;
    // The flag was cleared just above, so finding it still false at the end proves that none of
    // the bad replies set it. The first is valid JSON without a token, the second no JSON at all;
    // the nickname "X" must not replace the stored one either.
    EXPECT_FALSE(Profile().Register(R"({"data": {"user": {"nickname": "X"}}})"));
    EXPECT_FALSE(Profile().Register("<html>"));
    // A reply cut short inside the token: the refusal quotes nothing of it.
    auto cut = Profile().Register(R"({"data": {"token": {"accessToken": "tok-secret-123)");
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.ErrorMessage().find("secret"), std::string::npos) << cut.ErrorMessage();
    EXPECT_FALSE(hub->ConnectedToAccount);
    EXPECT_EQ(Profile().Nickname(), "Newcomer");

    // A token the backend did not give out opens nothing.
    hub->PHPService->Initialize("Bearer forged");
    // The request goes out with the forged key and is refused, and the inventory must not count as
    // downloaded after the refusal.
    EXPECT_EQ(
        Send([&](Answer& a) { Items().RequestInventoryItem(a.Sucess(), a.Fail(), hub); }).code,
        401);
    EXPECT_FALSE(Inventory().ItemDataDownloaded);
}

TEST_F(AccountServicesTest, InventoryCallsStoreWhatTheirRepliesBring) {
    SignIn();
    // Raises the balance on the backend only. The client learns of it from later replies, so the
    // sums below start from 5000.
    Backend([](standin::Account& account) { account.coins[1] = 5000; });
    // All of these carry an amount of 0, yet the purchase of two items below costs 200: the charge
    // follows the backend's price, not the figure the client sends.
    const APICoinStore coin1(CoinType::coin1, 0), coin2(CoinType::coin2, 0),
        grant(CoinType::coin3, 0);
    // One request with the status it must end in and a check of what was stored. The order of the
    // cases matters, because later checks count on earlier purchases.
    struct Case {
        const char* name;
        std::function<void(Answer&)> send;
        int code;
        std::function<void()> check;
    };
    // An item the inventory lacks counts as 0, so checks after a refused purchase need no separate
    // null test.
    auto owned = [&](int id) {
        const APIItemInventory* item = Inventory().GetItem(id);
        return item ? item->amount : 0;
    };
    const Case cases[] = {
        {"item catalogue",
         [&](Answer& a) { Items().RequestAvaiableItem(a.Sucess(), a.Fail(), hub); }, 200,
         [&] {
             EXPECT_TRUE(Offers().ItemDataDownloaded);
             ASSERT_NE(Offers().GetItem(1), nullptr);
             // Price is absent for an item that is not for sale, hence the separate check on item
             // 4; reading its first price would fail.
             EXPECT_EQ(Offers().GetItem(1)->price->at(0).price, 100);
             ASSERT_NE(Offers().GetItem(4), nullptr);
             EXPECT_FALSE(Offers().GetItem(4)->price) << "a reward, not for sale";
         }},
        {"owned items", [&](Answer& a) { Items().RequestInventoryItem(a.Sucess(), a.Fail(), hub); },
         200,
         [&] {
             EXPECT_TRUE(Inventory().ItemDataDownloaded);
             EXPECT_TRUE(Inventory().ItemInventory().empty());
         }},
        {"purchase of two",
         [&](Answer& a) { Items().RequestPurchaseItem(coin1, 1, 2, a.Sucess(), a.Fail(), hub); },
         200,
         [&] {
             EXPECT_EQ(owned(1), 2);
             // Reads the account at the backend itself: 5000 less 2 items at 100 each leaves 4800.
             EXPECT_EQ(Backend([](standin::Account& a) { return a.coins[1]; }), 4800);
         }},
        {"a grant of an item not for sale",
         [&](Answer& a) { Items().RequestPurchaseItem(grant, 4, 1, a.Sucess(), a.Fail(), hub); },
         200,
         [&] {
             // Item 4 has no price, so it comes through the coin3 grant. The reply's list replaces
             // the stored one and therefore has to name item 1 again.
             EXPECT_EQ(owned(4), 1);
             EXPECT_EQ(owned(1), 2) << "the whole list of the reply";
         }},
        {"a purchase the balance does not cover",
         [&](Answer& a) { Items().RequestPurchaseItem(coin1, 3, 99, a.Sucess(), a.Fail(), hub); },
         402, [&] { EXPECT_EQ(owned(3), 0); }},
        {"an item the catalogue lacks",
         [&](Answer& a) { Items().RequestPurchaseItem(coin1, 99, 1, a.Sucess(), a.Fail(), hub); },
         404, [] {}},
        {"an item not sold for that coin",
         [&](Answer& a) { Items().RequestPurchaseItem(coin2, 1, 1, a.Sucess(), a.Fail(), hub); },
         422, [&] { EXPECT_EQ(owned(1), 2); }},
        {"a gift code with a blank and a slash goes as one path segment",
         [&](Answer& a) { Items().RequestCode("TWO COINS/2", a.Sucess(), a.Fail(), hub); }, 200,
         [&] {
             // The code adds one coin to the 4800 left after the purchase. A slash sent unescaped
             // would split the path in two and the code would not be found; using it again must
             // leave 4801.
             EXPECT_EQ(Coin(CoinType::coin1), 4801);
             EXPECT_EQ(Coin(CoinType::coin2), 51);
         }},
        {"a gift code used already",
         [&](Answer& a) { Items().RequestCode("TWO COINS/2", a.Sucess(), a.Fail(), hub); }, 422,
         [&] { EXPECT_EQ(Coin(CoinType::coin1), 4801); }},
        {"an unknown gift code",
         [&](Answer& a) { Items().RequestCode("TWO", a.Sucess(), a.Fail(), hub); }, 404, [] {}},
        {"character data",
         [&](Answer& a) {
             // This call answers with the parsed character instead of the reply text, so the
             // lambda adapts it: Done() makes the callback and the second pair of parentheses runs
             // it, which records the success that Send waits for.
             Items().RequestCharacterData(
                 1,
                 [&a](const UserCharacter& c) {
                     a.Done()();
                     EXPECT_EQ(c.character_id, 1);
                 },
                 a.Fail(), hub);
         },
         200,
         [&] {
             // Later cases read character 1 from the inventory without a null check; this case is
             // what puts it there.
             ASSERT_NE(Inventory().GetCharacter(1), nullptr);
             EXPECT_EQ(Inventory().GetCharacter(1)->characterData.data.characterName, "Kaito");
             EXPECT_EQ(Inventory().GetCharacter(1)->GetMaxTransformation(), 3);
             EXPECT_EQ(Inventory().GetCharacter(1)->GetRace(), Race::Human);
         }},
        {"a character the account does not own",
         [&](Answer& a) { Items().RequestCharacterData(4, nullptr, a.Fail(), hub); }, 404,
         [&] { EXPECT_FALSE(Inventory().IsCharacterUnlocked(4)); }},
        {"skins on offer",
         [&](Answer& a) { Items().RequestCharacterSkinAvaiable(1, a.Sucess(), a.Fail(), hub); },
         200,
         [&] {
             ASSERT_NE(Offers().GetCharacterSkinData(1), nullptr);
             EXPECT_EQ(Offers().GetCharacterSkinData(1)->data.size(), 2u);
         }},
        {"skins owned",
         [&](Answer& a) { Items().RequestCharacterSkinInventory(1, a.Sucess(), a.Fail(), hub); },
         200,
         [&] {
             // Skin 1 is owned from the start and skin 2 is not, so the purchase that follows has
             // a visible effect.
             EXPECT_TRUE(Inventory().Contains(1, 1));
             EXPECT_FALSE(Inventory().Contains(1, 2));
         }},
        {"skin purchase",
         [&](Answer& a) { Items().RequestPurchaseSkin(coin2, 1, 2, a.Sucess(), a.Fail(), hub); },
         200, [&] { EXPECT_TRUE(Inventory().Contains(1, 2)); }},
        {"a skin owned already",
         [&](Answer& a) { Items().RequestPurchaseSkin(coin2, 1, 2, a.Sucess(), a.Fail(), hub); },
         422, [] {}},
        {"a skin of another character",
         [&](Answer& a) { Items().RequestPurchaseSkin(coin2, 1, 3, a.Sucess(), a.Fail(), hub); },
         404, [] {}},
        {"skin equip",
         [&](Answer& a) {
             // Comes after the purchase of skin 2. The equipped skin is then read from the stored
             // character, not from the callback's argument.
             Items().RequestEquipSkin(
                 1, 2, [&a](const UserCharacter&) { a.Done()(); }, a.Fail(), hub);
         },
         200, [&] { EXPECT_EQ(Inventory().GetCharacter(1)->character_skin_id, 2); }},
        {"next transformation: the raw reply, nothing stored",
         [&](Answer& a) { Items().RequestNextTransformation(1, a.Sucess(), a.Fail(), hub); }, 200,
         [&] { EXPECT_EQ(Inventory().GetCharacter(1)->GetTransformationIndex(), 0); }},
        {"transformation purchase",
         [&](Answer& a) {
             // The case before left the index at 0, because asking for the next transformation
             // only returns its data. Buying it moves the stored index to 1.
             Items().RequestPurchaseTransformation(
                 coin2, 1, [&a](const UserCharacter&) { a.Done()(); }, a.Fail(), hub);
         },
         200, [&] { EXPECT_EQ(Inventory().GetCharacter(1)->GetTransformationIndex(), 1); }},
        {"a character without transformations",
         [&](Answer& a) {
             // No success callback is given, as this request has to fail: character 2 has no
             // transformations to sell.
             Items().RequestPurchaseTransformation(coin2, 2, nullptr, a.Fail(), hub);
         },
         422, [] {}},
        {"upgrade purchase",
         [&](Answer& a) {
             // Takes the coin type itself and not an APICoinStore as the other purchases do.
             Items().RequestPurchaseUpgrade(
                 1, CoinType::coin1, AttributeType::Power,
                 [&a](const UserCharacter&) { a.Done()(); }, a.Fail(), hub);
         },
         200,
         [&] {
             // The level is looked up by attribute in the stored character; null would mean the
             // reply's upgrades were not kept.
             const APICharacterUpgrade* power =
                 Inventory().GetCharacter(1)->GetUpgrade(AttributeType::Power);
             ASSERT_NE(power, nullptr);
             EXPECT_EQ(power->CurrentUpgrade(), 1);
         }},
        {"techniques on offer for a character's skin",
         [&](Answer& a) { Items().RequestAvaiableTechnique(1, 1, a.Sucess(), a.Fail(), hub); }, 200,
         [&] {
             // Offers are kept under the pair of character and skin, both 1 here, so another skin
             // needs its own request.
             ASSERT_NE(Offers().GetTechniqueData(1, 1), nullptr);
             EXPECT_EQ(Offers().GetTechniqueData(1, 1)->size(), 2u);
         }},
        {"technique purchase",
         [&](Answer& a) {
             // Character first, then technique, then coin, unlike the item and skin purchases,
             // which take the coin first. The stored character must then list technique 2 after
             // the one it already had.
             Items().RequestPurchaseTechnique(
                 1, 2, coin1, [&a](const UserCharacter&) { a.Done()(); }, a.Fail(), hub);
         },
         200,
         [&] {
             const auto& techniques = Inventory().GetCharacter(1)->characterData.data.technique;
             ASSERT_EQ(techniques.size(), 2u);
             EXPECT_EQ(techniques[1].id, 2);
         }},
        {"a technique in a coin it is not sold for",
         [&](Answer& a) { Items().RequestPurchaseTechnique(3, 3, coin1, nullptr, a.Fail(), hub); },
         422, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fatal check inside c.check() leaves only that lambda, so the loop goes on with the
        // next case; the trace tells which case a failure belongs to.
        Answer answer = Send(c.send);
        EXPECT_EQ(answer.code, c.code);
        c.check();
    }
    // Only the skin and the transformation were paid for in coin2. Together they took 45 of the 51
    // left after the gift code, so 6 remain and the refused purchases cost nothing.
    EXPECT_EQ(Backend([](standin::Account& a) { return a.coins[2]; }), 51 - 20 - 25);
}

TEST_F(AccountServicesTest, GenericCallsStoreWhatTheirRepliesBring) {
    SignIn();
    // A reference to the hub's own settings, so each check sees what the replies have added so
    // far.
    GameSettings& settings = *hub->gameSettings;
    struct Case {
        const char* name;
        std::function<void(Answer&)> send;
        int code;
        std::function<void()> check;
    };
    // Balances run through the table in order: a change to one amount shifts the sums expected in
    // the cases after it.
    const Case cases[] = {
        {"start-up data", [&](Answer& a) { Generic().RequestPatcher(0, a.Done(), a.Fail(), hub); },
         200,
         [&] {
             // One start-up reply fills several parts of the settings: the patch, the news, the
             // video list and the advert coins. The news must be filed under the current language,
             // or the lookup by language in the next case would miss it.
             EXPECT_TRUE(settings.Initialized);
             EXPECT_EQ(settings.Patch().path, "1");
             ASSERT_EQ(settings.NoticeData().size(), 1u);
             EXPECT_EQ(settings.NoticeData()[0].data.size(), 3u)
                 << "the news of language 0, English";
             EXPECT_EQ(settings.NoticeData()[0].language, Localization::CurrentLanguage());
             EXPECT_EQ(settings.YoutubeData().size(), 3u);
             EXPECT_EQ(settings.AdvertisingCoinData().size(), 2u);
         }},
        {"news in another language are added, the first kept",
         [&](Answer& a) { Generic().RequestNotice(10, 1, a.Done(), a.Fail(), hub); }, 200,
         [&] {
             // News is kept per language. The second request appends an entry with 1 message, and
             // the entry of the current language keeps its 3.
             ASSERT_EQ(settings.NoticeData().size(), 2u);
             EXPECT_EQ(settings.NoticeData()[1].data.size(), 1u);
             EXPECT_EQ(settings.GetNoticeData(Localization::CurrentLanguage())->data.size(), 3u);
         }},
        {"advert coins",
         [&](Answer& a) { Generic().RequestAdvertisingCoin(a.Done(), a.Fail(), hub); }, 200,
         [&] { EXPECT_TRUE(settings.IsAdvertisingCoinDownloaded); }},
        {"advert credit",
         [&](Answer& a) {
             // The request names the coin but no amount; how much is credited is up to the
             // backend, and the profile takes the balance from the reply.
             Generic().RequestIncreaseCoinSucess(CoinType::coin1, a.Done(), a.Fail(), hub);
         },
         200, [&] { EXPECT_EQ(Coin(CoinType::coin1), 525); }},
        {"wheel debit",
         [&](Answer& a) { Generic().RequestReduceCoin(CoinType::coin2, a.Done(), a.Fail(), hub); },
         200, [&] { EXPECT_EQ(Coin(CoinType::coin2), 40); }},
        {"a wheel debit in a coin the wheel does not take",
         [&](Answer& a) { Generic().RequestReduceCoin(CoinType::coin1, a.Done(), a.Fail(), hub); },
         422, [&] { EXPECT_EQ(Coin(CoinType::coin1), 525); }},
        {"a wheel debit the balance does not cover",
         [&](Answer& a) {
             // Lowers the balance at the backend just before sending, so the request is refused
             // while the client still holds 40. The refusal must not touch that figure; the
             // account data case below brings the 9.
             Backend([](standin::Account& account) { account.coins[2] = 9; });
             Generic().RequestReduceCoin(CoinType::coin2, a.Done(), a.Fail(), hub);
         },
         402, [&] { EXPECT_EQ(Coin(CoinType::coin2), 40) << "the old balances stay"; }},
        {"account data",
         [&](Answer& a) {
             // Emptied first, so that the name found afterwards can only have come from the reply.
             Profile().userData.data.userData.userNickname.clear();
             Generic().RequestUserData(a.Sucess(), a.Fail(), hub);
         },
         200,
         [&] {
             EXPECT_EQ(Profile().userData.data.userData.userNickname, "Ann");
             EXPECT_EQ(Coin(CoinType::coin2), 9);
         }},
        {"several rewards",
         [&](Answer& a) {
             // Several coins go in one request. The balances add up from the earlier cases: 525 +
             // 5 = 530 for coin1 and 9 + 3 = 12 for coin2.
             APIMultipleRewardData rewards;
             rewards.coin = {APIInsertCoinData(1, 5), APIInsertCoinData(2, 3)};
             // Failures of this call arrive as an APIError record and not as a bare status, so the
             // lambda passes its code on to the Answer.
             Generic().RequestMultipleReward(
                 rewards, a.Sucess(), [&a](const APIError& e) { a.Fail()(e.code); }, hub);
         },
         200,
         [&] {
             EXPECT_EQ(Coin(CoinType::coin1), 530);
             EXPECT_EQ(Coin(CoinType::coin2), 12);
         }},
        {"several rewards naming no coin: the backend's error record",
         [&](Answer& a) {
             APIMultipleRewardData rewards;
             // An id that is no coin makes the backend refuse the request, and the 530 from the
             // case before has to stay.
             rewards.coin = {APIInsertCoinData(99, 5)};
             Generic().RequestMultipleReward(
                 rewards, a.Sucess(), [&a](const APIError& e) { a.Fail()(e.code); }, hub);
         },
         422, [&] { EXPECT_EQ(Coin(CoinType::coin1), 530); }},
        {"a level-up row",
         [&](Answer& a) { Generic().RequestLevelUpData(3, a.Sucess(), a.Fail(), hub); }, 200,
         [&] {
             // Only the level asked for is stored, so its neighbour 2 gives null.
             ASSERT_NE(hub->LevelUp()->GetData(3), nullptr);
             EXPECT_EQ(hub->LevelUp()->GetData(3)->rewardData.size(), 2u);
             EXPECT_EQ(hub->LevelUp()->GetData(2), nullptr);
         }},
        {"a level past the table",
         [&](Answer& a) { Generic().RequestLevelUpData(9, a.Sucess(), a.Fail(), hub); }, 200,
         [&] { EXPECT_TRUE(hub->LevelUp()->Data().empty()); }},
    };
    // Cases share the account as in the inventory test, so a failure early in the table can cause
    // others further down.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer = Send(c.send);
        EXPECT_EQ(answer.code, c.code);
        c.check();
    }
}

// The menu's options ask the generic service for the news of a newly chosen language.
TEST_F(AccountServicesTest, TheOptionsNewsOfANewLanguageComeFromTheBackend) {
    GameOptions* options = GameOptions::Instance.Get();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->requestNews) << "connected where the menu scene is built";
    // Switched before the request, as choosing a language in the menu would do; the lookup further
    // down then asks for that language by name.
    ASSERT_TRUE(Localization::SetLanguage("Portuguese"));
    // Stays empty until the callback runs, which lets the wait tell "no answer yet" from an answer
    // that reports failure.
    std::optional<std::pair<bool, int>> outcome;
    options->requestNews(10, GameOptions::LanguageId("Portuguese"), [&](bool ok, int code) {
        outcome = {ok, code};
    });
    ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->first);
    // The request is made with a number and the result found by name, so this also checks that
    // both stand for the same language.
    const APINoticeData* news = hub->gameSettings->GetNoticeData("Portuguese");
    ASSERT_NE(news, nullptr);
    ASSERT_EQ(news->data.size(), 1u);
    EXPECT_EQ(news->data[0].message, "Bem-vindo aos servidores de teste");
    // The language is shared by the whole process, and other tests expect the English news.
    Localization::SetLanguage("English");
}

// Each request answers its own caller, however close together two of one endpoint go out.
TEST_F(AccountServicesTest, EveryReplyReachesTheCallbackOfItsOwnRequest) {
    SignIn();
    // Send waits for one answer at a time, so this test issues its requests directly and keeps all
    // four answers alive until the end.
    Answer debit, credit, first, second;
    // Debit and credit go out without waiting in between, and so do two requests to the same
    // endpoint. A single stored callback per service or endpoint would be overwritten here,
    // leaving one answer at 0 calls and another at 2.
    Generic().RequestReduceCoin(CoinType::coin2, debit.Done(), debit.Fail(), hub);
    Generic().RequestIncreaseCoinSucess(CoinType::coin1, credit.Done(), credit.Fail(), hub);
    Items().RequestAvaiableItem(first.Sucess(), first.Fail(), hub);
    Items().RequestAvaiableItem(second.Sucess(), second.Fail(), hub);
    ASSERT_TRUE(
        RunUntil([&] { return debit.calls && credit.calls && first.calls && second.calls; }));
    // Time for a callback that fires twice to be noticed before the counts are checked.
    engine().RunFor(0.2);
    for (const Answer* answer : {&debit, &credit, &first, &second}) {
        EXPECT_EQ(answer->calls, 1);
        EXPECT_EQ(answer->code, 200);
    }
    // Packs both balances into one number so that a single read of the account covers them: 525
    // and 40 give 525040. Each change must have been applied exactly once.
    EXPECT_EQ(Backend([](standin::Account& a) { return a.coins[1] * 1000 + a.coins[2]; }),
              525 * 1000 + 40);
}

// The reply is stored though the screen that asked is gone; only its callback is dropped.
TEST_F(AccountServicesTest, AReplyForAScreenThatIsGoneIsStoredButCallsNothing) {
    SignIn();
    GameObject* screen = GameObject::Create("screen");
    Answer answer;
    // The last argument is the object the callbacks belong to; the other tests pass the hub, which
    // stays alive throughout.
    Items().RequestInventoryItem(answer.Sucess(), answer.Fail(), screen);
    GameObject::Destroy(screen);
    // Waits for the stored data, because the callback that other tests wait for must not come
    // here. The extra time after it would reveal a late one.
    ASSERT_TRUE(RunUntil([&] { return Inventory().ItemDataDownloaded; }));
    engine().RunFor(0.2);
    EXPECT_EQ(answer.calls, 0);
}

// A reply the service cannot read fails with the reply's status and stores nothing; before, a
// missing "data.inventario" or an error page had no reading at all.
TEST_F(AccountServicesTest, AReplyTheServiceCannotReadIsAFailureWithItsStatus) {
    LoopbackBackend backend;
    hub->PHPService->baseURL = backend.BaseURL() + "api/";
    // The item and the balance of 7 are put in place first, so that a bad reply that empties or
    // overwrites them shows; an inventory empty from the start would hide that.
    Inventory().RegisterInventory({{1, "Bean", "", 2, 1}});
    Profile().OverrideCoin({APICoin(CoinType::coin1, 7)});
    const APICoinStore coin1(CoinType::coin1, 100);
    // The scripted reply for one path and the status the caller must get. That status can be 200
    // or 201 although the reply is unusable, since it is taken from the response and not from the
    // outcome of reading it.
    struct Case {
        const char* name;
        const char* path;
        ScriptedReply reply;
        std::function<void(Answer&)> send;
        int code;
    };
    auto purchase = [&](Answer& a) {
        Items().RequestPurchaseItem(coin1, 1, 1, a.Sucess(), a.Fail(), hub);
    };
    // The empty reward list does not matter, as the scripted reply does not depend on what is
    // sent.
    auto rewards = [&](Answer& a) {
        Generic().RequestMultipleReward(
            {}, a.Sucess(), [&a](const APIError& e) { a.Fail()(e.code); }, hub);
    };
    // The bodies fail at different depths: no JSON, JSON without the needed part, and a list whose
    // amount is text. In the last one the item id is valid, so an entry stored halfway would
    // change the amount of item 1. The 503 shows that a failure with an unreadable error record
    // still passes on its status.
    const Case cases[] = {
        {"a purchase reply without the owned items", "/api/store/items/purchase",
         ScriptedReply(200, R"({"data": {"coin": []}})"), purchase, 200},
        {"owned items with an amount that is no number", "/api/store/items/purchase",
         ScriptedReply(201, R"({"data": {"inventario": [{"item_id": 1, "amount": "lots"}]}})"),
         purchase, 201},
        {"a purchase reply that is no JSON", "/api/store/items/purchase",
         ScriptedReply(200, "<html>maintenance</html>"), purchase, 200},
        {"a reward reply without the balances", "/api/rewards/multiple",
         ScriptedReply(200, R"({"data": {}})"), rewards, 200},
        {"a reward failure whose body is no JSON", "/api/rewards/multiple",
         ScriptedReply(503, "<html>busy</html>"), rewards, 503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted right before the send, because several cases use the same path with different
        // replies.
        backend.Answer("POST", c.path, c.reply);
        Answer answer = Send(c.send);
        EXPECT_EQ(answer.code, c.code);
        // Fatal, since the next line reads the first entry. The amount of 1 and the balance of 7
        // are the values set before the loop, so every case must leave both as they were.
        ASSERT_EQ(Inventory().ItemInventory().size(), 1u);
        EXPECT_EQ(Inventory().ItemInventory()[0].amount, 1);
        EXPECT_EQ(Coin(CoinType::coin1), 7);
    }
}

}  // namespace
