#pragma once

#include <memory>
#include <string>

#include "tools/standin/Catalogue.h"
#include "tools/standin/WebServer.h"

namespace standin {

struct Account;
class Accounts;
class EventLog;

// The web backend's endpoints that the client uses, on 127.0.0.1 under "/api/", answered from the
// in-memory accounts and the catalogue: sign-in, start-up data and news, balances, the item, skin
// and technique offers, purchases that debit coins and grant what was bought, gift codes, advert
// credits and wheel debits, several rewards at once and the level-up table. It refuses what a real
// backend would: a missing or wrong bearer token (401), something unknown or not owned (404), a
// request it cannot take (422), a purchase the balance does not cover (402). It serves on a thread
// of its own; Stop (or the destructor) ends it.
class WebBackend {
public:
    static constexpr const char* kPrefix = "/api/";
    // The refusal of a purchase, debit or upgrade the balance does not cover.
    static constexpr int kInsufficientFunds = 402;

    // With the shipped sample catalogue (which must load).
    WebBackend(Accounts& accounts, EventLog& log, WebLimits limits = {});
    WebBackend(Accounts& accounts, Catalogue catalogue, EventLog& log, WebLimits limits = {});
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port) and starts serving; false when the port is in
    // use or cannot be bound.
    bool Start(int port);
    void Stop();
    int Port() const { return server_.Port(); }
    // "http://127.0.0.1:<port>/api/", the client's base address.
    std::string BaseURL() const;
    const Catalogue& Offers() const { return catalogue_; }

private:
    WebReply Login(const WebRequest& request);
    WebReply Register(const WebRequest& request);
    // The starting holdings of an account that has none yet.
    void Stock(Account& account) const;

    Accounts& accounts_;
    const Catalogue catalogue_;
    EventLog& log_;
    WebServer server_;
};

}  // namespace standin
