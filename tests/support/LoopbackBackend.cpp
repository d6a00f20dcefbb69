/*
 * Runs an HTTP or HTTPS server on the loopback address in its own thread, records what clients
 * send and answers from a script. A request passes through Handle, which records it, picks a
 * reply, waits out any hold or delay, then answers or cuts the connection. Handlers and the test's
 * thread share the script, the records and the stop flag under `mutex_`, and `wake_` signals a
 * release or a stop to waiting handlers.
 */
#include "tests/support/LoopbackBackend.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <netinet/in.h>
#include <algorithm>
#include <cctype>
#include <csignal>

namespace testing_support {
namespace {

// Names of different length compare unequal. The casts are needed because tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The server adds these to the request's headers itself; they never came over the wire.
bool IsServerNote(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    // Matches no real port, so other socket families are passed over.
    return -1;
}

// The server hands handlers no socket, so the connection of a request is found by its two ports.
void DropConnection(int localPort, int remotePort) {
    // The cap keeps the scan short where the descriptor limit is very large.
    long limit = std::min(sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 3; fd < limit; ++fd) {
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Fails for descriptors that are not sockets; the peer lookup below also fails for the
        // listening socket.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        // Both ports are needed, since accepted connections share the server's port. With server
        // port 5000 and client port 40000, the client's own socket in this process has them the
        // other way round and is left alone. The socket is shut down, not closed, because the
        // server still owns the descriptor.
        if (PortOf(local) == localPort && PortOf(peer) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// A throw-away self-signed certificate for 127.0.0.1, which no client should trust.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    SelfSigned() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) return;
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid for 3600 seconds, one hour from now.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject is what makes it self-signed. Signing comes last because the
        // signature covers the fields set above.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

}  // namespace

// Tells a header sent with an empty value from one not sent, which Header cannot.
bool RecordedRequest::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return SameName(h.first, name); });
}

// With repeated headers the first one wins.
std::string RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

LoopbackBackend::LoopbackBackend(bool tls) : tls_(tls) {
    // A write to a connection the client already dropped must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (tls) {
        // Lives only for this block; OpenSSL counts references, so the server's context keeps the
        // key and certificate after it is gone.
        SelfSigned identity;
        server_ = std::make_unique<httplib::SSLServer>(identity.cert, identity.key);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    if (!server_->is_valid()) {
        ADD_FAILURE() << "the loopback backend could not be set up";
        return;
    }
    // One request per connection, so dropping a connection affects no other request.
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(2);
    server_->set_write_timeout(2);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // Binding happens before the thread starts, so the port is known once the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        ADD_FAILURE() << "the loopback backend found no free port";
        return;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits for the accept loop, for at most five seconds, so that a test's first request finds it
    // running.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    running_ = server_->is_running();
    if (!running_) ADD_FAILURE() << "the loopback backend did not start listening";
}

LoopbackBackend::~LoopbackBackend() {
    Stop();
}

// The flag is set and handlers are woken before the join, because the server waits for its running
// handlers and a held one would block it. A second call finds no joinable thread and skips the
// shutdown, so the destructor can follow an explicit Stop.
void LoopbackBackend::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
    running_ = false;
}

std::string LoopbackBackend::BaseURL() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

// The path is matched without its query; a second answer for the same method and path replaces the
// first.
void LoopbackBackend::Answer(const std::string& method, const std::string& path,
                             ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    script_[{method, path}] = std::move(reply);
}

// Used only where no exact method and path is scripted.
void LoopbackBackend::AnswerAll(ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    fallback_ = std::make_unique<ScriptedReply>(std::move(reply));
}

// The path stays released, so this may come before the request, and later held replies on that
// path no longer wait either.
void LoopbackBackend::Release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        released_.insert(path);
    }
    wake_.notify_all();
}

// Returns a copy, which handlers cannot change while the test reads it.
std::vector<RecordedRequest> LoopbackBackend::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t LoopbackBackend::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// Counts requests past their hold and delay, which can be slightly before the client has its
// answer.
size_t LoopbackBackend::FinishedCount() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void LoopbackBackend::Handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    // "/a?x=1" gives path "/a" and query "x=1". "/a?" has a query that is empty, which is why
    // `hasQuery` is kept apart; without a question mark the whole target is the path.
    auto question = request.target.find('?');
    recorded.hasQuery = question != std::string::npos;
    recorded.path = request.target.substr(0, question);
    if (recorded.hasQuery) recorded.query = request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers)
        if (!IsServerNote(name)) recorded.headers.emplace_back(name, value);
    recorded.body = request.body;

    ScriptedReply reply;
    std::unique_lock lock(mutex_);
    // Recorded before any waiting, so a test can see that a held request has arrived.
    requests_.push_back(recorded);
    if (auto it = script_.find({recorded.method, recorded.path}); it != script_.end()) {
        reply = it->second;
    } else if (fallback_) {
        reply = *fallback_;
    } else {
        reply.status = 404;
        reply.body = "not scripted";
        reply.contentType = "text/plain";
    }
    // Waiting gives up the mutex, so other requests and Release can go on meanwhile.
    if (reply.held)
        wake_.wait(lock, [&] { return stopping_ || released_.count(recorded.path) > 0; });
    // Returns the condition's value: false when the delay simply ran out, true when the server is
    // stopping, even with no delay.
    bool stopped = wake_.wait_for(lock, reply.delay, [this] { return stopping_; });
    ++finished_;
    // The reply is a local copy, so the rest needs no lock and does not hold up other handlers.
    lock.unlock();

    if (stopped || reply.closeWithoutAnswer) {
        DropConnection(request.local_port, request.remote_port);
        return;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
}

}  // namespace testing_support
