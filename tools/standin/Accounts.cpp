/*
 * Registers accounts and finds them again by sign-in key or access token. The accounts live in one
 * map under their sign-in key, and a second map leads from token to key, so Register must write
 * both under one lock.
 */
#include "tools/standin/Accounts.h"

#include <random>

namespace standin {

namespace {

// 32 random bytes as hex; the token is the only credential of an account.
std::string NewToken() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i) {
        uint32_t word = device();
        // Each 32-bit word gives eight digits, lowest four bits first, so the token is 64
        // characters long.
        for (int j = 0; j < 8; ++j, word >>= 4) token += kHex[word & 0xf];
    }
    return token;
}

}  // namespace

std::optional<Account> Accounts::FindBySocialKey(const std::string& socialKey) const {
    std::lock_guard lock(mutex_);
    auto it = bySocialKey_.find(socialKey);
    if (it == bySocialKey_.end()) return std::nullopt;
    return it->second;
}

std::optional<Account> Accounts::FindByToken(const std::string& accessToken) const {
    std::lock_guard lock(mutex_);
    if (accessToken.empty()) return std::nullopt;
    auto key = socialKeyByToken_.find(accessToken);
    if (key == socialKeyByToken_.end()) return std::nullopt;
    // Tokens are stored together with their account and never erased, so at() finds the key.
    return bySocialKey_.at(key->second);
}

// Takes no lock, because WithToken already holds it and std::mutex is not recursive.
Account* Accounts::FindToken(const std::string& accessToken) {
    if (accessToken.empty()) return nullptr;
    auto key = socialKeyByToken_.find(accessToken);
    return key == socialKeyByToken_.end() ? nullptr : &bySocialKey_.at(key->second);
}

bool Accounts::ValidNickname(const std::string& nickname) {
    if (nickname.size() < 3 || nickname.size() > 16) return false;
    for (char c : nickname) {
        // Where char is signed, bytes above 0x7f are negative and fail the first test.
        if (c < 0x20 || c > 0x7e || c == '<' || c == '>' || c == '"' || c == '\\') return false;
    }
    return true;
}

Accounts::RegisterResult Accounts::Register(const std::string& socialKey,
                                            const std::string& nickname, Account* created) {
    // An empty sign-in key is reported as BadNickname too.
    if (!ValidNickname(nickname) || socialKey.empty()) return RegisterResult::BadNickname;
    std::lock_guard lock(mutex_);
    // Checks and insertion share one lock, so two callers cannot both get a nickname.
    if (bySocialKey_.count(socialKey)) return RegisterResult::AlreadyRegistered;
    for (const auto& [key, account] : bySocialKey_)
        if (account.nickname == nickname) return RegisterResult::NicknameTaken;
    Account account;
    account.userId = nextUserId_++;
    account.socialKey = socialKey;
    account.nickname = nickname;
    account.accessToken = NewToken();
    socialKeyByToken_[account.accessToken] = socialKey;
    bySocialKey_[socialKey] = account;
    if (created) *created = account;
    return RegisterResult::Created;
}

}  // namespace standin
