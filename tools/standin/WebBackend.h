#pragma once

#include <memory>
#include <string>

#include "tools/standin/WebServer.h"

namespace standin {

class Accounts;
class EventLog;

// The web backend's endpoints that the client uses, on 127.0.0.1 under "/api/", answered from the
// in-memory accounts. It serves on a thread of its own; Stop (or the destructor) ends it.
class WebBackend {
public:
    static constexpr const char* kPrefix = "/api/";

    WebBackend(Accounts& accounts, EventLog& log, WebLimits limits = {});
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

private:
    WebReply Login(const WebRequest& request);
    WebReply Register(const WebRequest& request);

    Accounts& accounts_;
    EventLog& log_;
    WebServer server_;
};

}  // namespace standin
