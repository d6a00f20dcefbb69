#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace standin {

// A request as the web backend's handlers see it.
struct WebRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the target without its query, as sent
    // Header names in lower case.
    std::map<std::string, std::string> headers;
    // The query's fields and, for a URL-encoded form, the body's, decoded; the first of a name.
    std::map<std::string, std::string> params;
    std::string body;
    // The groups of the route's pattern.
    std::vector<std::string> matches;
    // The address the request came from.
    std::string peer;

    // Empty when absent; `name` in lower case.
    std::string Header(const std::string& name) const;
    std::string Param(const std::string& name) const;
};

struct WebReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// What one client may hold of the server.
struct WebLimits {
    // Open connections from one address, and in all; a new one past either closes the oldest
    // that has not sent a whole request yet.
    size_t perAddress = 16;
    size_t total = 256;
    // Seconds from a connection's accept to the end of its request; then to write the reply.
    double requestSeconds = 5;
    double replySeconds = 5;
    size_t headBytes = 16 * 1024;
    size_t bodyBytes = 64 * 1024;
};

// A small HTTP/1.1 server on 127.0.0.1 for the stand-in's web backend: one request per
// connection, answered by the first route whose method and pattern match the path. One thread
// polls every connection, so a slow or silent client holds nothing but its own sockets: each is
// closed when its request is not whole in time, and an address that opens more than its share
// loses its oldest unfinished ones first. Handlers run on that thread.
class WebServer {
public:
    using Handler = std::function<WebReply(const WebRequest&)>;

    explicit WebServer(WebLimits limits = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // `pattern` must match the whole path.
    void Route(std::string method, const std::string& pattern, Handler handler);
    // Answers what no route takes (else a plain 404).
    void Otherwise(Handler handler) { otherwise_ = std::move(handler); }
    // Where the server's own notices go (refused connections).
    void OnNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }

    // Binds 127.0.0.1:port (0 picks a free port) and starts serving; false when the port is in
    // use or cannot be bound.
    bool Start(int port);
    void Stop();
    int Port() const { return port_; }

private:
    struct Connection;
    struct RouteEntry {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    void Run();
    void Accept(double now);
    void Read(Connection& c, double now);
    void Parse(Connection& c, double now);
    WebReply Dispatch(WebRequest& request);
    void Answer(Connection& c, const WebReply& reply, double now);
    void Write(Connection& c, double now);
    void Drain(Connection& c);
    // Closes the oldest connection still reading its request, of `peer` or (empty) of any
    // address; false when there is none.
    bool Evict(const std::string& peer);
    void CloseFinished();

    WebLimits limits_;
    std::vector<RouteEntry> routes_;
    Handler otherwise_;
    std::function<void(const std::string&)> notice_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::map<std::string, size_t> openByAddress_;
    // Addresses over their share, each noticed once until its connections are all gone.
    std::map<std::string, bool> refusing_;
};

}  // namespace standin
