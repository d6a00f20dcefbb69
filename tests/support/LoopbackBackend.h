#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

// One request exactly as it came off the wire.
struct RecordedRequest {
    std::string method;
    std::string target;     // path and query as sent, undecoded
    std::string path;       // the target up to "?"
    std::string query;      // after "?", undecoded; see hasQuery
    bool hasQuery = false;  // a "?" was present, even with nothing after it
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    bool HasHeader(std::string_view name) const;
    // The first value of a header (names compare without case); empty when absent.
    std::string Header(std::string_view name) const;
};

// How the backend answers a request: ScriptedReply(201, "{}").After(300ms), say.
struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // Real time before the answer (or the close) goes out.
    std::chrono::milliseconds delay{0};
    // Drops the connection without writing a byte of a response.
    bool closeWithoutAnswer = false;
    // Waits until the test releases the path (or the backend stops), so that an order of
    // events is set by the test rather than by real time.
    bool held = false;

    ScriptedReply(int status = 200, std::string body = {})
        : status(status), body(std::move(body)) {}
    static ScriptedReply Close() {
        ScriptedReply reply;
        reply.closeWithoutAnswer = true;
        return reply;
    }
    ScriptedReply& Held() {
        held = true;
        return *this;
    }
    ScriptedReply& After(std::chrono::milliseconds wait) {
        delay = wait;
        return *this;
    }
    ScriptedReply& Type(std::string type) {
        contentType = std::move(type);
        return *this;
    }
    ScriptedReply& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

// An HTTP server on 127.0.0.1 with an ephemeral port, run on its own thread inside the test
// process. It records every request and answers from a script keyed by method and path (the path
// as it arrived, without the query); unscripted requests get 404 "not scripted". Each connection
// carries one request, so stopping never waits for idle keep-alive connections.
class LoopbackBackend {
public:
    // With `tls` the server speaks HTTPS with a fresh self-signed certificate.
    explicit LoopbackBackend(bool tls = false);
    ~LoopbackBackend();
    LoopbackBackend(const LoopbackBackend&) = delete;
    LoopbackBackend& operator=(const LoopbackBackend&) = delete;

    bool Running() const { return running_; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/" (or https).
    std::string BaseURL() const;

    void Answer(const std::string& method, const std::string& path, ScriptedReply reply);
    void AnswerAll(ScriptedReply reply);  // the reply for anything not scripted by path
    // Lets the held replies of a path go out, now and from then on.
    void Release(const std::string& path);

    std::vector<RecordedRequest> Requests() const;
    size_t RequestCount() const;
    // Requests whose handling has ended (answered or dropped).
    size_t FinishedCount() const;

    void Stop();

private:
    void Handle(const httplib::Request& request, httplib::Response& response);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool running_ = false;
    bool tls_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::set<std::string> released_;
    std::map<std::pair<std::string, std::string>, ScriptedReply> script_;
    std::unique_ptr<ScriptedReply> fallback_;
    std::vector<RecordedRequest> requests_;
    size_t finished_ = 0;
};

}  // namespace testing_support
