/*
 * Serves the client's web calls from a catalogue of offers and a store of player accounts, through
 * an HTTP server. Start registers the routes and then starts the server; routes that touch an
 * account pass through a wrapper that finds it by bearer token, stocks it on first use and runs
 * the handler on it. A purchase reads its parameters, looks up the offer, debits the coins and
 * then changes the account, so a refusal costs nothing. The free functions build the JSON records
 * and the refusals, while Login and Register answer with the whole account record.
 */
#include "tools/standin/WebBackend.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"

namespace standin {

using nlohmann::json;

namespace {

// The blank belongs to the prefix: the length of this text is what gets cut off the header to
// leave the bare token.
constexpr const char* kBearer = "Bearer ";
// The most of one item a purchase may ask for.
constexpr int kMostPerPurchase = 99;
// The most a coin reward, a coin line or a balance may reach.
constexpr int kMostCoins = 100'000'000;

WebReply Reply(int status, const json& body) {
    return {status, body.dump(), "application/json"};
}

// The error record the client reads from "data".
WebReply Fail(int status, const std::string& message) {
    // The status goes out twice, as the HTTP status and as `code` in the body.
    return Reply(status, json{{"data", {{"message", message}, {"code", status}}}});
}

WebReply Data(const json& data) {
    return Reply(200, json{{"data", data}});
}

// A whole decimal number of the request, or none.
std::optional<int> Number(const WebRequest& request, const std::string& name) {
    std::string text = request.Param(name);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "12" gives 12 and "-3" gives -3, while "12a", "+5", " 7"
    // and a number beyond the range of int give none. Negative values pass, so callers that need a
    // range check it themselves.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

WebReply NotANumber(const std::string& name) {
    return Fail(422, "\"" + name + "\" must be a whole number");
}

// The -1 for other characters lets DecodeSegment test a digit and convert it with the same
// function.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A path segment as the client escaped it ("%20" a blank; "+" stays "+").
// A 32 x 18 picture in one colour taken from the id, as an uncompressed 24-bit BMP.
std::string Thumbnail(const std::string& id) {
    // A width whose row is no multiple of 4 bytes would need padding, which the code below does
    // not write.
    constexpr int kWidth = 32, kHeight = 18;
    constexpr int kRow = kWidth * 3;  // a multiple of 4: no padding
    uint32_t hash = 2166136261u;
    // Mixes in the id byte by byte, by xor and then multiply, in the manner of FNV-1a. The
    // unsigned product wraps around by definition, and the same id gives the same colour on each
    // run.
    for (unsigned char c : id) hash = (hash ^ c) * 16777619u;
    std::string file;
    // Appends the low byte first, as BMP wants it, whatever the byte order of the machine: put(54,
    // 4) writes the bytes 54, 0, 0, 0.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const uint32_t pixels = kRow * kHeight;
    file += "BM";
    // The two headers take 14 + 40 = 54 bytes and the pixels 96 * 18 = 1728, so the file is 1782
    // bytes long and its pixels start at offset 54. These fields must agree with what is really
    // written.
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(kWidth, 4);
    put(kHeight, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // 1728 / 3 = 576 pixels, each the low 24 bits of the hash. Since they are all alike, the row
    // order of the format does not matter.
    for (uint32_t i = 0; i < pixels / 3; ++i) put(hash & 0xffffff, 3);
    return file;
}

std::string DecodeSegment(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters: in "%20" the test is 2 < 3 and holds, while in
        // "50%2" the escape is cut short and is copied as it stands. The same goes for "%zz",
        // whose digits are not hexadecimal.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- records ------------------------------------------------------------------------------------

json Prices(const std::vector<Price>& prices) {
    json list = json::array();
    for (const Price& p : prices) list.push_back({{"coin_id", p.coin_id}, {"price", p.price}});
    return list;
}

json Coins(const Account& account) {
    json coins = json::array();
    for (auto [id, value] : account.coins) coins.push_back({{"coin_id", id}, {"value", value}});
    return coins;
}

json UserRecord(const Account& account) {
    // `game_id` is the user id as text, while AccountRecord sends the same id as a number under
    // `token`. The `patent` block is the same for each account.
    return {{"nickname", account.nickname},
            {"game_id", std::to_string(account.userId)},
            {"score", account.score},
            {"kill", account.kill},
            {"death", account.death},
            {"xp", account.experience},
            {"level", account.level},
            {"enable", 1},
            {"patent", {{"id", 1}, {"name", "Rookie"}, {"min", 0}, {"max", 100}}}};
}

json ItemRecord(const ItemOffer& item) {
    json record = {{"id", item.id},
                   {"name", item.name},
                   {"description", item.description},
                   {"type", item.type},
                   {"consumable", item.consumable}};
    // An item not for sale has no price list at all.
    if (item.price) record["price"] = Prices(*item.price);
    return record;
}

json OwnedItems(const Catalogue& catalogue, const Account& account) {
    json items = json::array();
    for (auto [id, amount] : account.items) {
        const ItemOffer* item = catalogue.Item(id);
        // An owned id that the catalogue does not list is left out of the answer but stays in the
        // account.
        if (!item) continue;
        items.push_back({{"item_id", id},
                         {"name", item->name},
                         {"description", item->description},
                         {"type", item->type},
                         {"amount", amount}});
    }
    return items;
}

json SkinRecord(const SkinOffer& skin) {
    return {{"id", skin.id},
            {"character_id", skin.character_id},
            {"name", skin.name},
            {"description", skin.description},
            {"anim_idle_id", skin.anim_idle_id},
            {"anim_charge_id", skin.anim_charge_id},
            {"anim_run_id", skin.anim_run_id},
            {"dash_property_id", skin.dash_property_id},
            {"teleport_property_id", skin.teleport_property_id},
            {"vocation", skin.vocation},
            {"skin_outfit", {{"outfit", skin.outfit}}},
            {"price", Prices(skin.price)}};
}

// `owned` may be null, and the technique list is then empty. Otherwise the list holds what the
// account has learned for this character, not what is on offer.
json CharacterRecord(const Catalogue& catalogue, const CharacterOffer& character,
                     const OwnedCharacter* owned) {
    json techniques = json::array();
    if (owned)
        for (int id : owned->techniques) {
            const TechniqueOffer* offer = catalogue.Technique(character.id, id);
            // A learned technique that the catalogue lacks is still listed, with colour and skin
            // 0, so the list stays as long as the account's own.
            techniques.push_back({{"technique_id", id},
                                  {"color_id", offer ? offer->color_id : 0},
                                  {"skin_id", offer ? offer->skin_id : 0}});
        }
    json attributes = json::array();
    for (const AttributeValue& a : character.attributes)
        attributes.push_back({{"attribute_id", a.attribute_id}, {"value", a.value}});
    int skins = 0;
    // The comparison adds 0 or 1, which counts the skins the catalogue has for this character,
    // owned or not.
    for (const SkinOffer& skin : catalogue.skins) skins += skin.character_id == character.id;
    return {{"id", character.id},
            {"name", character.name},
            {"description", character.description},
            {"skin_count", skins},
            {"default", character.isDefault},
            {"race", character.race},
            {"alignment", character.alignment},
            {"outfit_hair", character.outfit_hair},
            {"outfit_body", character.outfit_body},
            {"technique", techniques},
            {"attributes", {{"data", attributes}}}};
}

// The owned character as the client's `UserCharacter` reads it.
json UserCharacterRecord(const Catalogue& catalogue, const Account& account,
                         const OwnedCharacter& owned) {
    // Either lookup can come back empty when the account holds an id the catalogue lacks. The
    // record then carries an empty object in that place instead of failing the request.
    const CharacterOffer* character = catalogue.Character(owned.characterId);
    const SkinOffer* skin = catalogue.Skin(owned.skinId);
    json settings = json::array(), bought = json::array(), upgrades = json::array();
    // `settings` tells how far the character can go, `bought` how far this account has come. With
    // a maximum of 3 and nothing bought there is one settings entry and an empty
    // transformation_inventory; after the first purchase the latter holds index 1.
    if (character && character->max_transformation > 0) {
        settings.push_back({{"transformation_type", character->transformation_type},
                            {"max_transformation", character->max_transformation}});
        if (owned.transformationIndex > 0)
            bought.push_back({{"transformation_id", character->transformation_type},
                              {"transformation_index", owned.transformationIndex},
                              {"max_transformation", character->max_transformation}});
    }
    for (auto [type, level] : owned.upgrades)
        upgrades.push_back({{"upgrade_id", type}, {"index", level}});
    // Score, kills and deaths are the account's totals, repeated for each of its characters, and
    // `xp` is fixed at 0.
    return {
        {"character_id", owned.characterId},
        {"skin_id", owned.skinId},
        {"score", account.score},
        {"xp", 0},
        {"kill", account.kill},
        {"death", account.death},
        {"transformation_settings", settings},
        {"inventory_upgrade", upgrades},
        {"transformation_inventory", bought},
        {"character",
         {{"data", character ? CharacterRecord(catalogue, *character, &owned) : json::object()}}},
        {"skin", {{"data", skin ? SkinRecord(*skin) : json::object()}}}};
}

json OwnedSkins(const Catalogue& catalogue, const OwnedCharacter& owned) {
    json skins = json::array();
    for (int id : owned.skins)
        if (const SkinOffer* skin = catalogue.Skin(id))
            skins.push_back({{"skin", SkinRecord(*skin)}});
    // The result already has its "data" wrapper, so callers send it with Reply; handing it to Data
    // would wrap it twice.
    return {{"data", skins}};
}

json AccountRecord(const Catalogue& catalogue, const Account& account) {
    json characters = json::array();
    for (const OwnedCharacter& owned : account.characters)
        characters.push_back(UserCharacterRecord(catalogue, account, owned));
    // Wrapped in "data" here, which is why Login and Register send it with Reply and not with
    // Data.
    return {{"data",
             {{"user", UserRecord(account)},
              {"guild", {{"guild_member", json::object()}, {"guild_name", ""}, {"guild_id", 0}}},
              {"token",
               {{"accessToken", account.accessToken}, {"token", {{"user_id", account.userId}}}}},
              {"coin", Coins(account)},
              {"personagens", {{"data", characters}}},
              {"daily_gift_coins", json::array()}}}};
}

json TechniqueRecord(const TechniqueOffer& t) {
    return {{"technique_id", t.technique_id},
            {"color_id", t.color_id},
            {"character_id", t.character_id},
            {"skin_id", t.skin_id},
            {"price", Prices(t.price)},
            {"technique",
             {{"id", t.technique_id},
              {"name", t.name},
              {"description", t.description},
              {"rarity", t.rarity}}}};
}

// ---- coins --------------------------------------------------------------------------------------

// Takes `cost` of a coin when the balance covers it.
bool Debit(Account& account, int coin, long long cost) {
    // Looks the coin up with find so that the test itself creates no entry. An account without an
    // entry for the coin is refused even at a cost of 0.
    auto it = account.coins.find(coin);
    if (it == account.coins.end() || it->second < cost) return false;
    // The narrowing loses nothing, because the cost was just found to be no more than the balance,
    // which is an int.
    it->second -= static_cast<int>(cost);
    return true;
}

void Credit(Account& account, int coin, int amount) {
    // Adding in 64 bits keeps the sum from overflowing before it is capped. A balance of
    // 99,999,990 plus 50 makes 100,000,040 and is stored as 100,000,000. A coin the account did
    // not hold starts from 0.
    long long total = static_cast<long long>(account.coins[coin]) + amount;
    account.coins[coin] = static_cast<int>(std::min<long long>(total, kMostCoins));
}

WebReply TooFewCoins(int coin) {
    return Fail(WebBackend::kInsufficientFunds, "insufficient coins: the balance of coin " +
                                                    std::to_string(coin) +
                                                    " does not cover the price");
}

// The price in the coin the request names, or the refusal.
struct Charge {
    // Coin and price count only while `refusal` is empty; a refused charge leaves both at 0, so
    // callers must test `refusal` first.
    int coin = 0;
    int price = 0;
    std::optional<WebReply> refusal;
};

// Looks the price up and leaves the balance alone. The caller still has to run Debit with the
// result, which is where a short balance is noticed.
Charge PriceOf(const WebRequest& request, const std::vector<Price>& prices) {
    Charge charge;
    auto coin = Number(request, "coin_id");
    if (!coin) {
        charge.refusal = NotANumber("coin_id");
        return charge;
    }
    const Price* price = PriceIn(prices, *coin);
    if (!price) {
        charge.refusal = Fail(422, "not sold for coin " + std::to_string(*coin));
        return charge;
    }
    charge.coin = *coin;
    charge.price = price->price;
    return charge;
}

// The owned character the request names ("character_id"), or the refusal.
OwnedCharacter* OwnedOf(Account& account, const WebRequest& request,
                        std::optional<WebReply>& refusal) {
    // Ends in one of two ways: a pointer with `refusal` untouched, or null with `refusal` filled.
    // The handlers rely on this when they dereference `refusal` after a null result.
    auto id = Number(request, "character_id");
    if (!id) {
        refusal = NotANumber("character_id");
        return nullptr;
    }
    // The pointer leads into the account itself, so what a handler changes through it is changed
    // in the store. It is meant for use within that handler.
    OwnedCharacter* owned = account.Character(*id);
    if (!owned) refusal = Fail(404, "the account owns no character " + std::to_string(*id));
    return owned;
}

// The refusal of a request for a character's next transformation level, if it has none left.
std::optional<WebReply> NoNextTransformation(const CharacterOffer* character,
                                             const OwnedCharacter& owned) {
    // Null is refused first, so once this function returns empty its callers may dereference
    // `character` without a test of their own.
    if (!character || character->max_transformation == 0)
        return Fail(422, "the character has no transformations");
    // The index counts the levels bought so far: with a maximum of 3, the indexes 0, 1 and 2 may
    // go on and 3 is refused.
    if (owned.transformationIndex >= character->max_transformation)
        return Fail(422, "the character is at its last transformation");
    return std::nullopt;
}

}  // namespace

WebBackend::WebBackend(Accounts& accounts, EventLog& log, WebLimits limits)
    : WebBackend(
          accounts,
          [] {
              // The function is called on the spot, because the other constructor needs a finished
              // catalogue. If the shipped file does not load, the exception leaves the constructor
              // and no backend comes into being.
              std::string error;
              auto shipped = Catalogue::Load(Catalogue::ShippedFile(), &error);
              if (!shipped) throw std::runtime_error(error);
              return std::move(*shipped);
          }(),
          log, limits) {}

WebBackend::WebBackend(Accounts& accounts, Catalogue catalogue, EventLog& log, WebLimits limits)
    : accounts_(accounts), catalogue_(std::move(catalogue)), log_(log), server_(limits) {}

WebBackend::~WebBackend() {
    // The handlers capture `this` and refer to the catalogue, so the server is stopped here,
    // before the members are destroyed.
    Stop();
}

std::string WebBackend::BaseURL() const {
    // Start builds its routes on the same kPrefix, so the two have to change together or a client
    // using this address would miss them.
    return "http://127.0.0.1:" + std::to_string(Port()) + kPrefix;
}

void WebBackend::Stock(Account& account) const {
    // The flag makes stocking happen once per account. Login, Register and the token wrapper can
    // therefore call this each time without handing the starting coins out again after they were
    // spent.
    if (account.stocked) return;
    account.stocked = true;
    // Assigns and does not add: the starting amount replaces whatever balance the coin had.
    for (const CoinAmount& coin : catalogue_.starting_coins)
        account.coins[coin.coin_id] = coin.amount;
    for (const CharacterOffer& character : catalogue_.characters) {
        if (!character.isDefault) continue;
        OwnedCharacter owned;
        owned.characterId = character.id;
        owned.skinId = character.default_skin;
        // The skin goes into the owned set as well as being worn, because equipping checks that
        // set. Without this a player who changed skins could not go back to the first one.
        owned.skins.insert(character.default_skin);
        // The techniques that come with the skin (those without a price).
        for (const TechniqueOffer& t : catalogue_.techniques)
            if (t.character_id == character.id && t.skin_id == character.default_skin &&
                t.price.empty())
                owned.techniques.insert(t.technique_id);
        account.characters.push_back(std::move(owned));
    }
}

bool WebBackend::Start(int port) {
    const std::string prefix = kPrefix;
    // The handlers capture `offers` by reference, which binds to catalogue_ itself and not to this
    // local name. They stay usable after Start returns, for as long as the backend lives.
    const Catalogue& offers = catalogue_;

    // Calls that need a signed-in account: the bearer token must be one the backend gave out.
    // The handler runs with the account under the accounts' lock.
    using Handler = std::function<WebReply(Account&, const WebRequest&)>;
    auto authorised = [this](Handler handler) {
        // The handler is captured by value, because the wrapper is kept by the server and outlives
        // this call.
        return [this, handler](const WebRequest& request) {
            std::string header = request.Header("authorization");
            std::optional<WebReply> reply;
            // The prefix must stand at the very start and is matched with its case. `reply` stays
            // empty both for a header without it and for a token that matches no account, so the
            // two end in the same 401.
            if (header.rfind(kBearer, 0) == 0)
                reply = accounts_.WithToken(header.substr(std::char_traits<char>::length(kBearer)),
                                            [&](Account& account) {
                                                // Stocking comes before the handler, so even the
                                                // first call for an account sees its starting coins
                                                // and characters.
                                                Stock(account);
                                                return handler(account, request);
                                            });
            if (!reply) {
                log_.Write("web: " + request.path + " refused (401, no valid bearer token)");
                return Fail(401, "Unauthorized");
            }
            return *reply;
        };
    };
    auto get = [&](const std::string& path, Handler handler) {
        server_.Route("GET", prefix + path, authorised(std::move(handler)));
    };
    auto post = [&](const std::string& path, Handler handler) {
        server_.Route("POST", prefix + path, authorised(std::move(handler)));
    };

    // ---- before sign-in -------------------------------------------------------------------------
    server_.Route("POST", prefix + "login", [this](const WebRequest& q) { return Login(q); });
    server_.Route("POST", prefix + "register", [this](const WebRequest& q) { return Register(q); });
    // News of a language ("language_id"), at most `limit` of them.
    auto news = [&offers](const WebRequest& request, const std::string& limitName) {
        // A missing or unreadable number is no error here, unlike in the account routes: without a
        // language the news of every language is listed, and without a limit the list is not cut.
        auto language = Number(request, "language_id");
        auto limit = Number(request, limitName);
        json list = json::array();
        for (const NewsItem& item : offers.news) {
            // The limit counts the items listed, not those looked at. A limit of 2 stops after two
            // matching items, and 0 or a negative number gives an empty list.
            if (limit && static_cast<int>(list.size()) >= *limit) break;
            if (language && item.language_id != *language) continue;
            list.push_back({{"message", item.message},
                            {"created_at", item.created_at},
                            {"insert_t", item.insert_t}});
        }
        return list;
    };
    // `news` is copied into the handler because it is a local of Start; a reference to it would
    // dangle once Start returns.
    server_.Route("GET", prefix + "startup", [&offers, news](const WebRequest& request) {
        auto videoLimit = Number(request, "youtube_limit");
        json videos = json::array(), coins = json::array();
        for (const Video& video : offers.videos) {
            // Follows the same rule as the news limit: an unreadable youtube_limit lists the
            // videos in full.
            if (videoLimit && static_cast<int>(videos.size()) >= *videoLimit) break;
            videos.push_back({{"url", video.url}, {"name", video.name}});
        }
        for (const AdvertCoin& coin : offers.advert_coins)
            coins.push_back(
                {{"amount", coin.amount}, {"coin_id", coin.coin_id}, {"factor", coin.factor}});
        return Data({{"news", news(request, "news_limit")},
                     {"youtuber_videos", videos},
                     {"general_coins", coins},
                     {"last_path",
                      {{"path", offers.patch.path}, {"description", offers.patch.description}}}});
    });
    // The featured videos' thumbnails, as the video service would serve them: a small picture of
    // the video's own colour (an uncompressed BMP), for the videos the catalogue features.
    server_.Route("GET", prefix + "videos/thumbnail/([^/]+)", [&offers](const WebRequest& q) {
        // The segment is unescaped before the comparison, because the catalogue's text is compared
        // exactly as it stands. The picture is computed from the id on each request; nothing is
        // stored.
        const std::string id = DecodeSegment(q.matches[0]);
        for (const Video& video : offers.videos)
            if (video.url == id) return WebReply{200, Thumbnail(id), "image/bmp"};
        return Fail(404, "no such video");
    });
    // The same selection as in the startup answer, except that the limit arrives under the name
    // "perPage".
    server_.Route("GET", prefix + "news",
                  [news](const WebRequest& request) { return Data(news(request, "perPage")); });
    server_.Route("GET", prefix + "adverts/coins", [&offers](const WebRequest&) {
        json coins = json::array();
        for (const AdvertCoin& coin : offers.advert_coins)
            coins.push_back(
                {{"amount", coin.amount}, {"coin_id", coin.coin_id}, {"factor", coin.factor}});
        return Data(coins);
    });

    // ---- the account and its coins --------------------------------------------------------------
    get("user/data", [](Account& account, const WebRequest&) {
        return Data({{"user", UserRecord(account)}, {"coin", Coins(account)}});
    });
    get("user/coins", [](Account& account, const WebRequest&) {
        return Data({{"coin", Coins(account)}});
    });
    // A rewarded advert credits its coin's amount.
    post("adverts/credit", [this, &offers](Account& account, const WebRequest& request) {
        // `type` is a coin id. The amount comes from the first catalogue entry for that coin and
        // not from the request.
        auto type = Number(request, "type");
        if (!type) return NotANumber("type");
        for (const AdvertCoin& coin : offers.advert_coins)
            if (coin.coin_id == *type) {
                Credit(account, coin.coin_id, coin.amount);
                log_.Write("web: " + account.nickname + " watched an advert for " +
                           std::to_string(coin.amount) + " of coin " + std::to_string(*type));
                return Data({{"coin", Coins(account)}});
            }
        return Fail(422, "no advert pays coin " + std::to_string(*type));
    });
    // A fortune-wheel spin debits its cost.
    post("coins/reduce", [this, &offers](Account& account, const WebRequest& request) {
        auto type = Number(request, "type");
        if (!type) return NotANumber("type");
        // The cost of a spin comes from the catalogue, so the request chooses the coin and nothing
        // else. A coin without a wheel price is refused before the balance is looked at.
        const Price* cost = PriceIn(offers.wheel_cost, *type);
        if (!cost) return Fail(422, "the wheel takes no coin " + std::to_string(*type));
        if (!Debit(account, *type, cost->price)) return TooFewCoins(*type);
        log_.Write("web: " + account.nickname + " paid " + std::to_string(cost->price) +
                   " of coin " + std::to_string(*type) + " for a spin");
        return Data({{"coin", Coins(account)}});
    });
    // Several rewards at once, as a JSON body {"items": [...], "coin": [{"coin_id", "amount"}]}.
    post("rewards/multiple", [this, &offers](Account& account, const WebRequest& request) {
        json body = json::parse(request.body, nullptr, false);
        // The object test has to stand before the calls of value(), which throw on other kinds of
        // JSON. "coin" is required, since its default of null is no array; "items" may be left
        // out, since its default is an empty one.
        if (body.is_discarded() || !body.is_object() || !body.value("coin", json()).is_array() ||
            !body.value("items", json::array()).is_array())
            return Fail(422, "the body is not {\"items\": [...], \"coin\": [...]}");
        // Rewards are gathered first and applied after the whole body has been checked, so a bad
        // third entry does not leave the first two credited.
        std::vector<std::pair<int, int>> coins;
        for (const json& entry : body["coin"]) {
            if (!entry.is_object() || !entry.value("coin_id", json()).is_number_integer() ||
                !entry.value("amount", json()).is_number_integer())
                return Fail(422, "a coin reward is {\"coin_id\", \"amount\"}");
            int coin = entry["coin_id"].get<int>();
            int amount = entry["amount"].get<int>();
            // Coin ids run from 1 to 11. Refusing negative amounts means a reward cannot lower a
            // balance.
            if (coin < 1 || coin > 11 || amount < 0 || amount > kMostCoins)
                return Fail(422, "a coin reward names a coin and an amount from 0");
            coins.emplace_back(coin, amount);
        }
        std::vector<int> items;
        for (const json& entry : body.value("items", json::array())) {
            // An entry without an integer id is given id 0 and goes through the same lookup as the
            // others, so it is answered with 404 unless the catalogue has an item 0.
            int id = entry.is_object() && entry.value("id", json()).is_number_integer()
                         ? entry["id"].get<int>()
                         : 0;
            if (!offers.Item(id)) return Fail(404, "a reward names no item");
            items.push_back(id);
        }
        // From here on nothing is refused. Repeats add up: two lines of 50 for one coin credit
        // 100, and an item id listed twice adds two of that item.
        for (auto [coin, amount] : coins) Credit(account, coin, amount);
        for (int id : items) ++account.items[id];
        log_.Write("web: " + account.nickname + " was rewarded " + std::to_string(coins.size()) +
                   " coin line(s) and " + std::to_string(items.size()) + " item(s)");
        return Data({{"coin", Coins(account)}});
    });
    get("levelup", [&offers](Account&, const WebRequest& request) {
        auto page = Number(request, "page");
        if (!page) return NotANumber("page");
        json rows = json::array();
        for (const LevelRow& row : offers.level_up) {
            // `page` is compared with the row's id and is no offset into the table. A page that
            // matches no row gives an empty list, not an error.
            if (row.id != *page) continue;
            json rewards = json::array();
            for (const CoinAmount& reward : row.level_up_reward)
                rewards.push_back({{"coin_id", reward.coin_id}, {"amount", reward.amount}});
            rows.push_back({{"id", row.id}, {"level_up_reward", rewards}});
        }
        return Data(rows);
    });
    server_.Route("GET", prefix + "code/([^/]+)",
                  authorised([this, &offers](Account& account, const WebRequest& q) {
                      std::string code = DecodeSegment(q.matches[0]);
                      const GiftCode* gift = offers.Code(code);
                      if (!gift) return Fail(404, "no such code");
                      // One insert both tests and records the code: `second` is false when the
                      // code was in the set already. Unknown codes were turned away above, so the
                      // set holds catalogue codes, and marking the code before crediting makes it
                      // pay once per account.
                      if (!account.redeemedCodes.insert(code).second)
                          return Fail(422, "the code was used already");
                      for (const CoinAmount& coin : gift->coin)
                          Credit(account, coin.coin_id, coin.amount);
                      log_.Write("web: " + account.nickname + " redeemed a gift code");
                      return Data({{"coin", Coins(account)}});
                  }));

    // ---- items ----------------------------------------------------------------------------------
    get("store/items", [&offers](Account&, const WebRequest&) {
        json items = json::array();
        for (const ItemOffer& item : offers.items) items.push_back(ItemRecord(item));
        return Data(items);
    });
    get("inventory/items", [&offers](Account& account, const WebRequest&) {
        return Data(OwnedItems(offers, account));
    });
    // A purchase debits the price in the named coin times the amount; the grant coin costs
    // nothing (rewards grant items through it).
    post("store/items/purchase", [this, &offers](Account& account, const WebRequest& request) {
        auto coin = Number(request, "coin_id");
        auto itemId = Number(request, "item_id");
        auto amount = Number(request, "amount");
        if (!coin) return NotANumber("coin_id");
        if (!itemId) return NotANumber("item_id");
        if (!amount) return NotANumber("amount");
        // The checks run from item to amount to price and balance, and the account is first
        // touched by Debit, so each refusal here leaves coins and items as they were.
        const ItemOffer* item = offers.Item(*itemId);
        if (!item) return Fail(404, "no such item");
        if (*amount < 1 || *amount > kMostPerPurchase)
            return Fail(422, "an amount is 1 to " + std::to_string(kMostPerPurchase));
        long long cost = 0;
        // For the grant coin neither the price list nor the balance is looked at, so an item
        // without a price can be handed out too, and `cost` stays 0.
        if (*coin != offers.grant_coin) {
            const Price* price = item->price ? PriceIn(*item->price, *coin) : nullptr;
            if (!price) return Fail(422, "the item is not sold for coin " + std::to_string(*coin));
            // Multiplied in 64 bits because the product can pass the range of int: a price of
            // 50,000,000 times 99 is 4,950,000,000.
            cost = static_cast<long long>(price->price) * *amount;
            if (!Debit(account, *coin, cost)) {
                log_.Write("web: " + account.nickname + " cannot pay for item " +
                           std::to_string(*itemId) + " (" + std::to_string(kInsufficientFunds) +
                           ")");
                return TooFewCoins(*coin);
            }
        }
        // An item not owned before starts from 0. The stored count is held to the same ceiling as
        // a balance.
        account.items[*itemId] = std::min(account.items[*itemId] + *amount, kMostCoins);
        log_.Write("web: " + account.nickname + " bought " + std::to_string(*amount) + " of item " +
                   std::to_string(*itemId) + " for " + std::to_string(cost) + " of coin " +
                   std::to_string(*coin));
        return Data({{"inventario", OwnedItems(offers, account)}});
    });

    // ---- server characters, skins, transformations, upgrades, techniques
    // -------------------------
    server_.Route("GET", prefix + R"(inventory/character/(\d{1,9}))",
                  authorised([&offers](Account& account, const WebRequest& q) {
                      // The route lets one to nine digits through, at most 999,999,999. That fits
                      // an int, so the conversion neither overflows nor meets anything but digits.
                      OwnedCharacter* owned = account.Character(std::stoi(q.matches[0]));
                      if (!owned) return Fail(404, "the account owns no such character");
                      return Data(UserCharacterRecord(offers, account, *owned));
                  }));
    get("store/skins", [&offers](Account&, const WebRequest& request) {
        auto id = Number(request, "character_id");
        if (!id) return NotANumber("character_id");
        // An unknown character is an error, while a known one without skins gives an empty list.
        if (!offers.Character(*id)) return Fail(404, "no such character");
        json skins = json::array();
        for (const SkinOffer& skin : offers.skins)
            if (skin.character_id == *id) skins.push_back(SkinRecord(skin));
        return Reply(200, json{{"data", skins}});
    });
    get("inventory/skins", [&offers](Account& account, const WebRequest& request) {
        std::optional<WebReply> refusal;
        OwnedCharacter* owned = OwnedOf(account, request, refusal);
        if (!owned) return *refusal;
        return Reply(200, OwnedSkins(offers, *owned));
    });
    post("store/skins/purchase", [this, &offers](Account& account, const WebRequest& request) {
        std::optional<WebReply> refusal;
        OwnedCharacter* owned = OwnedOf(account, request, refusal);
        if (!owned) return *refusal;
        auto skinId = Number(request, "skin_id");
        if (!skinId) return NotANumber("skin_id");
        const SkinOffer* skin = offers.Skin(*skinId);
        // The second test keeps a skin of another character out of this one's set, from which the
        // equip route later picks without asking the catalogue.
        if (!skin || skin->character_id != owned->characterId)
            return Fail(404, "no such skin for this character");
        // Tested before the charge, so a player does not pay again for a skin already owned.
        if (owned->skins.count(*skinId)) return Fail(422, "the skin is owned already");
        Charge charge = PriceOf(request, skin->price);
        if (charge.refusal) return *charge.refusal;
        // Debit is the last step that can refuse, and the skin is added right after it, so payment
        // and skin go together.
        if (!Debit(account, charge.coin, charge.price)) return TooFewCoins(charge.coin);
        owned->skins.insert(*skinId);
        log_.Write("web: " + account.nickname + " bought skin " + std::to_string(*skinId));
        return Reply(200, OwnedSkins(offers, *owned));
    });
    post("inventory/skins/equip", [&offers](Account& account, const WebRequest& request) {
        std::optional<WebReply> refusal;
        OwnedCharacter* owned = OwnedOf(account, request, refusal);
        if (!owned) return *refusal;
        auto skinId = Number(request, "skin_id");
        if (!skinId) return NotANumber("skin_id");
        // The owned set is enough of a test: it is filled by Stock and by the purchase route, and
        // the latter checks that the skin fits the character.
        if (!owned->skins.count(*skinId)) return Fail(422, "the skin is not owned");
        owned->skinId = *skinId;
        return Data(UserCharacterRecord(offers, account, *owned));
    });
    // The price of the next transformation level, one entry per coin.
    get("store/transformation/next", [&offers](Account& account, const WebRequest& request) {
        std::optional<WebReply> refusal;
        OwnedCharacter* owned = OwnedOf(account, request, refusal);
        if (!owned) return *refusal;
        const CharacterOffer* character = offers.Character(owned->characterId);
        // Besides the level limit this rules out a null `character`, which the loop below
        // dereferences.
        if (auto refused = NoNextTransformation(character, *owned)) return *refused;
        json prices = json::array();
        // The price list does not depend on the level. A character with 1 level bought is quoted
        // index 2, at the same prices as index 1 before it.
        for (const Price& p : offers.transformation_price)
            prices.push_back({{"transformation_id", character->transformation_type},
                              {"index", owned->transformationIndex + 1},
                              {"coin_id", p.coin_id},
                              {"price", p.price}});
        return Data(prices);
    });
    post("store/transformation/purchase",
         [this, &offers](Account& account, const WebRequest& request) {
             std::optional<WebReply> refusal;
             OwnedCharacter* owned = OwnedOf(account, request, refusal);
             if (!owned) return *refusal;
             const CharacterOffer* character = offers.Character(owned->characterId);
             // The limit is tested again at the purchase, because nothing obliges a client to ask
             // for the next level first.
             if (auto refused = NoNextTransformation(character, *owned)) return *refused;
             Charge charge = PriceOf(request, offers.transformation_price);
             if (charge.refusal) return *charge.refusal;
             if (!Debit(account, charge.coin, charge.price)) return TooFewCoins(charge.coin);
             // One call buys one level, and the increment waits until the debit has gone through.
             // The limit test above keeps the index from passing max_transformation.
             ++owned->transformationIndex;
             log_.Write("web: " + account.nickname + " bought transformation level " +
                        std::to_string(owned->transformationIndex));
             return Data(UserCharacterRecord(offers, account, *owned));
         });
    post("store/upgrade/purchase", [this, &offers](Account& account, const WebRequest& request) {
        std::optional<WebReply> refusal;
        OwnedCharacter* owned = OwnedOf(account, request, refusal);
        if (!owned) return *refusal;
        auto type = Number(request, "upgrade_id");
        if (!type) return NotANumber("upgrade_id");
        const UpgradeLine* line = offers.Upgrade(*type);
        if (!line) return Fail(404, "no such upgrade");
        // A reference into the account, so the increment below is the purchase itself. An upgrade
        // not bought before starts at level 0.
        int& level = owned->upgrades[*type];
        // With max_upgrade 5, level 4 can still buy and reaches 5, after which further purchases
        // are refused.
        if (level >= line->max_upgrade) return Fail(422, "the upgrade is at its last level");
        Charge charge = PriceOf(request, line->price);
        if (charge.refusal) return *charge.refusal;
        if (!Debit(account, charge.coin, charge.price)) return TooFewCoins(charge.coin);
        ++level;
        log_.Write("web: " + account.nickname + " bought upgrade " + std::to_string(*type) +
                   " level " + std::to_string(level));
        return Data(UserCharacterRecord(offers, account, *owned));
    });
    get("store/techniques", [&offers](Account&, const WebRequest& request) {
        auto id = Number(request, "character_id");
        auto skin = Number(request, "skin_id");
        if (!id) return NotANumber("character_id");
        if (!skin) return NotANumber("skin_id");
        // The character is checked but the skin is not, so an unknown skin gives an empty list
        // where an unknown character gives 404.
        if (!offers.Character(*id)) return Fail(404, "no such character");
        json list = json::array();
        for (const TechniqueOffer& t : offers.techniques)
            if (t.character_id == *id && t.skin_id == *skin) list.push_back(TechniqueRecord(t));
        return Data(list);
    });
    post("store/techniques/purchase", [this, &offers](Account& account, const WebRequest& request) {
        std::optional<WebReply> refusal;
        OwnedCharacter* owned = OwnedOf(account, request, refusal);
        if (!owned) return *refusal;
        auto id = Number(request, "technique_id");
        if (!id) return NotANumber("technique_id");
        // The lookup takes character and technique together, so a technique offered for another
        // character is answered with 404.
        const TechniqueOffer* technique = offers.Technique(owned->characterId, *id);
        if (!technique) return Fail(404, "no such technique for this character");
        // As with skins, ownership is tested before the charge and the technique is added after
        // it, so the player pays once and gets what was paid for.
        if (owned->techniques.count(*id)) return Fail(422, "the technique is owned already");
        Charge charge = PriceOf(request, technique->price);
        if (charge.refusal) return *charge.refusal;
        if (!Debit(account, charge.coin, charge.price)) return TooFewCoins(charge.coin);
        owned->techniques.insert(*id);
        log_.Write("web: " + account.nickname + " bought technique " + std::to_string(*id));
        return Data(UserCharacterRecord(offers, account, *owned));
    });

    // Paths without a route get the same kind of error record as the refusals above.
    server_.Otherwise([](const WebRequest&) { return Fail(404, "not served by the stand-in"); });
    server_.OnNotice([this](const std::string& line) { log_.Write(line); });
    // Starting comes last, so the server does not take a request before the routes, the fallback
    // and the notice hook are in place.
    return server_.Start(port);
}

void WebBackend::Stop() {
    server_.Stop();
}

WebReply WebBackend::Login(const WebRequest& request) {
    std::string key = request.Param("token_google");
    if (key.empty()) return Fail(422, "token_google is missing");
    // The record is built inside the callback, after stocking, so a first login already shows the
    // starting coins and characters. The result stays empty for an unknown key, which leads to the
    // 401 below.
    auto reply = accounts_.WithSocialKey(key, [this](Account& account) {
        Stock(account);
        log_.Write("web: login " + account.nickname);
        return Reply(200, AccountRecord(catalogue_, account));
    });
    if (reply) return *reply;
    log_.Write("web: login of an unregistered player (401)");
    return Fail(401, "Register not found");
}

WebReply WebBackend::Register(const WebRequest& request) {
    // `created` serves the log line. The answer comes from a second lookup by the same key, so
    // that Stock changes the stored account.
    Account created;
    const std::string key = request.Param("token_google");
    switch (accounts_.Register(key, request.Param("nickname"), &created)) {
        case Accounts::RegisterResult::Created: {
            log_.Write("web: registered " + created.nickname);
            auto reply = accounts_.WithSocialKey(key, [this](Account& account) {
                Stock(account);
                return Reply(200, AccountRecord(catalogue_, account));
            });
            // Covers an account that can no longer be found between being registered and being
            // looked up.
            return reply ? *reply : Fail(500, "the account went away");
        }
        case Accounts::RegisterResult::NicknameTaken:
            return Fail(422, "nickname already in use");
        case Accounts::RegisterResult::AlreadyRegistered:
            return Fail(405, "already registered");
        // A bad nickname leaves the switch for the final return, which also gives the function a
        // value on every path.
        case Accounts::RegisterResult::BadNickname:
            break;
    }
    return Fail(422, "a nickname is 3 to 16 plain characters");
}

}  // namespace standin
