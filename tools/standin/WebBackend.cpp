#include "tools/standin/WebBackend.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"

namespace standin {

using nlohmann::json;

namespace {

constexpr const char* kBearer = "Bearer ";

// Balances every account starts with (coin id, value); the stand-in spends nothing.
const std::vector<std::pair<int, int>> kStartingCoins = {{1, 500}, {2, 50}, {3, 0}};

WebReply Reply(int status, const json& body) {
    return {status, body.dump(), "application/json"};
}

WebReply Fail(int status, const std::string& message) {
    return Reply(status, json{{"data", {{"message", message}, {"code", status}}}});
}

json Coins() {
    json coins = json::array();
    for (auto [id, value] : kStartingCoins) coins.push_back({{"coin_id", id}, {"value", value}});
    return coins;
}

json UserRecord(const Account& account) {
    return {{"nickname", account.nickname},
            {"game_id", std::to_string(account.userId)},
            {"score", account.score},
            {"kill", account.kill},
            {"death", account.death},
            {"xp", 0},
            {"level", 1},
            {"enable", 1},
            {"patent", {{"id", 1}, {"name", "Rookie"}, {"min", 0}, {"max", 100}}}};
}

json AccountRecord(const Account& account) {
    return {{"data",
             {{"user", UserRecord(account)},
              {"guild", {{"guild_member", json::object()}, {"guild_name", ""}, {"guild_id", 0}}},
              {"token",
               {{"accessToken", account.accessToken}, {"token", {{"user_id", account.userId}}}}},
              {"coin", Coins()},
              {"personagens", {{"data", json::array()}}},
              {"daily_gift_coins", json::array()}}}};
}

// The item catalogue: two recovery items, priced in the first two coins.
json ItemCatalogue() {
    return json::array({{{"id", 1},
                         {"name", "Bean"},
                         {"description", "Restores health"},
                         {"type", 0},
                         {"consumable", true},
                         {"price", json::array({{{"coin_id", 1}, {"price", 100}}})}},
                        {{"id", 2},
                         {"name", "Big Bean"},
                         {"description", "Restores health and energy"},
                         {"type", 0},
                         {"consumable", true},
                         {"price", json::array({{{"coin_id", 2}, {"price", 5}}})}}});
}

// A character record of a slot (1 to 3) with the stock look and no purchases.
json CharacterRecord(int slot) {
    return {{"character_id", slot},
            {"skin_id", 1},
            {"score", 0},
            {"xp", 0},
            {"kill", 0},
            {"death", 0},
            {"transformation_settings", json::array()},
            {"inventory_upgrade", json::array()},
            {"transformation_inventory", json::array()},
            {"character",
             {{"data",
               {{"id", slot},
                {"name", "Fighter"},
                {"description", ""},
                {"skin_count", 1},
                {"default", 1},
                {"race", 0},
                {"alignment", 0},
                {"outfit_hair", 0},
                {"outfit_body", 0},
                {"technique", json::array()},
                {"attributes", {{"data", json::array()}}}}}}},
            {"skin",
             {{"data",
               {{"id", 1},
                {"character_id", slot},
                {"name", "Stock"},
                {"description", ""},
                {"anim_idle_id", 0},
                {"anim_charge_id", 0},
                {"anim_run_id", 0},
                {"dash_property_id", 0},
                {"teleport_property_id", 0},
                {"vocation", 0},
                {"skin_outfit", {{"outfit", ""}}},
                {"price", json::array()}}}}}};
}

}  // namespace

WebBackend::WebBackend(Accounts& accounts, EventLog& log, WebLimits limits)
    : accounts_(accounts), log_(log), server_(limits) {}

WebBackend::~WebBackend() {
    Stop();
}

std::string WebBackend::BaseURL() const {
    return "http://127.0.0.1:" + std::to_string(Port()) + kPrefix;
}

bool WebBackend::Start(int port) {
    const std::string prefix = kPrefix;

    // Calls that need a signed-in account: the bearer token must be one the backend gave out.
    using Handler = std::function<WebReply(const Account&, const WebRequest&)>;
    auto authorised = [this](Handler handler) {
        return [this, handler](const WebRequest& request) {
            std::string header = request.Header("authorization");
            std::optional<Account> account;
            if (header.rfind(kBearer, 0) == 0)
                account =
                    accounts_.FindByToken(header.substr(std::char_traits<char>::length(kBearer)));
            if (!account) {
                log_.Write("web: " + request.path + " refused (401, no valid bearer token)");
                return Fail(401, "Unauthorized");
            }
            return handler(*account, request);
        };
    };

    server_.Route("POST", prefix + "login", [this](const WebRequest& q) { return Login(q); });
    server_.Route("POST", prefix + "register", [this](const WebRequest& q) { return Register(q); });
    // Start-up data is read before sign-in.
    server_.Route("GET", prefix + "startup", [](const WebRequest&) {
        return Reply(
            200,
            {{"data",
              {{"news", json::array()},
               {"youtuber_videos", json::array()},
               {"general_coins", json::array({{{"amount", 1}, {"coin_id", 1}, {"factor", 1}}})},
               {"last_path", {{"path", "1"}, {"description", "stand-in servers"}}}}}});
    });
    server_.Route(
        "GET", prefix + "user/data", authorised([](const Account& account, const auto&) {
            return Reply(200, {{"data", {{"user", UserRecord(account)}, {"coin", Coins()}}}});
        }));
    server_.Route("GET", prefix + "user/coins", authorised([](const Account&, const auto&) {
                      return Reply(200, {{"data", {{"coin", Coins()}}}});
                  }));
    server_.Route("GET", prefix + "store/items", authorised([](const Account&, const auto&) {
                      return Reply(200, {{"data", ItemCatalogue()}});
                  }));
    server_.Route("GET", prefix + "inventory/items", authorised([](const Account&, const auto&) {
                      return Reply(200, {{"data", json::array()}});
                  }));
    server_.Route("GET", prefix + R"(inventory/character/(\d{1,2}))",
                  authorised([](const Account&, const WebRequest& q) {
                      int slot = std::stoi(q.matches[0]);
                      if (slot < 1 || slot > 3) return Fail(404, "no such character");
                      return Reply(200, {{"data", CharacterRecord(slot)}});
                  }));
    server_.Otherwise([](const WebRequest&) { return Fail(404, "not served by the stand-in"); });
    server_.OnNotice([this](const std::string& line) { log_.Write(line); });
    return server_.Start(port);
}

void WebBackend::Stop() {
    server_.Stop();
}

WebReply WebBackend::Login(const WebRequest& request) {
    std::string key = request.Param("token_google");
    if (key.empty()) return Fail(422, "token_google is missing");
    auto account = accounts_.FindBySocialKey(key);
    if (!account) {
        log_.Write("web: login of an unregistered player (401)");
        return Fail(401, "Register not found");
    }
    log_.Write("web: login " + account->nickname);
    return Reply(200, AccountRecord(*account));
}

WebReply WebBackend::Register(const WebRequest& request) {
    Account account;
    switch (
        accounts_.Register(request.Param("token_google"), request.Param("nickname"), &account)) {
        case Accounts::RegisterResult::Created:
            log_.Write("web: registered " + account.nickname);
            return Reply(200, AccountRecord(account));
        case Accounts::RegisterResult::NicknameTaken:
            return Fail(422, "nickname already in use");
        case Accounts::RegisterResult::AlreadyRegistered:
            return Fail(405, "already registered");
        case Accounts::RegisterResult::BadNickname:
            break;
    }
    return Fail(422, "a nickname is 3 to 16 plain characters");
}

}  // namespace standin
