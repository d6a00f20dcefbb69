#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace standin {

// A server character an account owns.
struct OwnedCharacter {
    int characterId = 0;
    // The equipped skin, and every skin owned.
    int skinId = 0;
    std::set<int> skins;
    std::set<int> techniques;
    // Attribute upgrade levels by attribute.
    std::map<int, int> upgrades;
    // Transformation levels bought.
    int transformationIndex = 0;
};

// An account of the in-memory world.
struct Account {
    int userId = 0;
    std::string socialKey;  // the sign-in key it was registered with
    std::string nickname;
    std::string accessToken;
    int score = 0;
    // The account's level: the web backend reports it, the game server's rooms check it.
    int level = 1;
    int kill = 0;
    int death = 0;
    // Experience from matches; every `kExperiencePerLevel` of it is a level above the first, and
    // crediting it raises `level` to match (never lowers it).
    int experience = 0;
    static constexpr int kExperiencePerLevel = 100;
    void GainExperience(int amount) {
        experience += amount;
        level = std::max(level, 1 + experience / kExperiencePerLevel);
    }
    // What the web backend keeps: given its starting holdings on its first web call.
    bool stocked = false;
    std::map<int, int> coins;
    std::map<int, int> items;
    std::vector<OwnedCharacter> characters;
    std::set<std::string> redeemedCodes;

    OwnedCharacter* Character(int id) {
        for (OwnedCharacter& character : characters)
            if (character.characterId == id) return &character;
        return nullptr;
    }
};

// The accounts the web backend registers and the game server checks logins against. The web
// backend answers on its own thread, so every access takes the lock; copies go out, never
// references.
class Accounts {
public:
    enum class RegisterResult { Created, NicknameTaken, AlreadyRegistered, BadNickname };

    std::optional<Account> FindBySocialKey(const std::string& socialKey) const;
    // The account whose access token this is; none for an empty or unknown token.
    std::optional<Account> FindByToken(const std::string& accessToken) const;
    RegisterResult Register(const std::string& socialKey, const std::string& nickname,
                            Account* created);
    // A nickname is 3 to 16 printable ASCII characters without markup or quotes.
    static bool ValidNickname(const std::string& nickname);

    // Runs `use` on the account of that access token (or sign-in key) under the lock and gives
    // what it returns; none when no account has it. `use` must not call back into Accounts.
    template <class F>
    auto WithToken(const std::string& accessToken, F&& use) {
        std::lock_guard lock(mutex_);
        return Use(FindToken(accessToken), use);
    }
    template <class F>
    auto WithUserId(int userId, F&& use) {
        std::lock_guard lock(mutex_);
        Account* found = nullptr;
        for (auto& [key, account] : bySocialKey_)
            if (account.userId == userId) found = &account;
        return Use(found, use);
    }
    template <class F>
    auto WithSocialKey(const std::string& socialKey, F&& use) {
        std::lock_guard lock(mutex_);
        auto it = bySocialKey_.find(socialKey);
        return Use(it == bySocialKey_.end() ? nullptr : &it->second, use);
    }

private:
    Account* FindToken(const std::string& accessToken);
    template <class F>
    static auto Use(Account* account, F& use) {
        using R = std::invoke_result_t<F&, Account&>;
        if constexpr (std::is_void_v<R>) {
            if (account) use(*account);
            return account != nullptr;
        } else {
            if (!account) return std::optional<R>();
            return std::optional<R>(use(*account));
        }
    }

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Account> bySocialKey_;
    std::unordered_map<std::string, std::string> socialKeyByToken_;
    int nextUserId_ = 1;
};

}  // namespace standin
