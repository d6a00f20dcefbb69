#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace standin {

// An account of the in-memory world.
struct Account {
    int userId = 0;
    std::string socialKey;  // the sign-in key it was registered with
    std::string nickname;
    std::string accessToken;
    int score = 0;
    int kill = 0;
    int death = 0;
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

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Account> bySocialKey_;
    std::unordered_map<std::string, std::string> socialKeyByToken_;
    int nextUserId_ = 1;
};

}  // namespace standin
