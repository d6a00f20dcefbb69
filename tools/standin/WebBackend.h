#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

class Accounts;
class EventLog;

// The web backend's endpoints that the client uses, on 127.0.0.1 under "/api/", answered from the
// in-memory accounts. It serves on a thread of its own; Stop (or the destructor) ends it.
class WebBackend {
public:
    static constexpr const char* kPrefix = "/api/";

    WebBackend(Accounts& accounts, EventLog& log);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port) and starts serving; false when it cannot bind.
    bool Start(int port);
    void Stop();
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/api/", the client's base address.
    std::string BaseURL() const;

private:
    void Login(const httplib::Request& request, httplib::Response& response);
    void Register(const httplib::Request& request, httplib::Response& response);

    Accounts& accounts_;
    EventLog& log_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace standin
