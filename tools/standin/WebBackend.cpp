#include "tools/standin/WebBackend.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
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

void Reply(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, int status, const std::string& message) {
    Reply(response, status, json{{"data", {{"message", message}, {"code", status}}}});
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

WebBackend::WebBackend(Accounts& accounts, EventLog& log) : accounts_(accounts), log_(log) {}

WebBackend::~WebBackend() {
    Stop();
}

std::string WebBackend::BaseURL() const {
    return "http://127.0.0.1:" + std::to_string(port_) + kPrefix;
}

bool WebBackend::Start(int port) {
    // A write to a connection the client already dropped must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    server_ = std::make_unique<httplib::Server>();
    // One request per connection, so that stopping never waits for an idle keep-alive client.
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(5);
    server_->set_write_timeout(5);
    const std::string prefix = kPrefix;

    // Calls that need a signed-in account: the bearer token must be one the backend gave out.
    using Handler =
        std::function<void(const Account&, const httplib::Request&, httplib::Response&)>;
    auto authorised = [this](Handler handler) {
        return [this, handler](const httplib::Request& request, httplib::Response& response) {
            std::string header = request.get_header_value("Authorization");
            std::optional<Account> account;
            if (header.rfind(kBearer, 0) == 0)
                account =
                    accounts_.FindByToken(header.substr(std::char_traits<char>::length(kBearer)));
            if (!account) {
                log_.Write("web: " + request.path + " refused (401, no valid bearer token)");
                Fail(response, 401, "Unauthorized");
                return;
            }
            handler(*account, request, response);
        };
    };

    server_->Post(prefix + "login", [this](const auto& q, auto& r) { Login(q, r); });
    server_->Post(prefix + "register", [this](const auto& q, auto& r) { Register(q, r); });
    // Start-up data is read before sign-in.
    server_->Get(prefix + "startup", [](const httplib::Request&, httplib::Response& response) {
        Reply(response, 200,
              {{"data",
                {{"news", json::array()},
                 {"youtuber_videos", json::array()},
                 {"general_coins", json::array({{{"amount", 1}, {"coin_id", 1}, {"factor", 1}}})},
                 {"last_path", {{"path", "1"}, {"description", "stand-in servers"}}}}}});
    });
    server_->Get(prefix + "user/data", authorised([](const Account& account, const auto&, auto& r) {
                     Reply(r, 200, {{"data", {{"user", UserRecord(account)}, {"coin", Coins()}}}});
                 }));
    server_->Get(prefix + "user/coins", authorised([](const Account&, const auto&, auto& r) {
                     Reply(r, 200, {{"data", {{"coin", Coins()}}}});
                 }));
    server_->Get(prefix + "store/items", authorised([](const Account&, const auto&, auto& r) {
                     Reply(r, 200, {{"data", ItemCatalogue()}});
                 }));
    server_->Get(prefix + "inventory/items", authorised([](const Account&, const auto&, auto& r) {
                     Reply(r, 200, {{"data", json::array()}});
                 }));
    server_->Get(prefix + R"(inventory/character/(\d{1,2}))",
                 authorised([](const Account&, const httplib::Request& q, auto& r) {
                     int slot = std::stoi(q.matches[1].str());
                     if (slot < 1 || slot > 3) {
                         Fail(r, 404, "no such character");
                         return;
                     }
                     Reply(r, 200, {{"data", CharacterRecord(slot)}});
                 }));
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) Fail(response, response.status, "not served by the stand-in");
    });

    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

void WebBackend::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

void WebBackend::Login(const httplib::Request& request, httplib::Response& response) {
    std::string key = request.get_param_value("token_google");
    if (key.empty()) {
        Fail(response, 422, "token_google is missing");
        return;
    }
    auto account = accounts_.FindBySocialKey(key);
    if (!account) {
        log_.Write("web: login of an unregistered player (401)");
        Fail(response, 401, "Register not found");
        return;
    }
    log_.Write("web: login " + account->nickname);
    Reply(response, 200, AccountRecord(*account));
}

void WebBackend::Register(const httplib::Request& request, httplib::Response& response) {
    Account account;
    switch (accounts_.Register(request.get_param_value("token_google"),
                               request.get_param_value("nickname"), &account)) {
        case Accounts::RegisterResult::Created:
            log_.Write("web: registered " + account.nickname);
            Reply(response, 200, AccountRecord(account));
            return;
        case Accounts::RegisterResult::NicknameTaken:
            Fail(response, 422, "nickname already in use");
            return;
        case Accounts::RegisterResult::AlreadyRegistered:
            Fail(response, 405, "already registered");
            return;
        case Accounts::RegisterResult::BadNickname:
            Fail(response, 422, "a nickname is 3 to 16 plain characters");
            return;
    }
}

}  // namespace standin
