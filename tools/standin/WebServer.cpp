/*
 * Serves HTTP/1 on the loopback address from one thread that waits in poll, so sockets never block
 * and connection state needs no lock. Run accepts connections and moves each from Reading to
 * Writing to Draining to Done, or straight to Done on an error or a missed deadline. Read gathers
 * bytes until Parse has a whole request, Dispatch picks the handler, and Answer builds the reply
 * that Write sends. Each connection carries one request. Stop joins the thread before it touches
 * the sockets, since both use the same list.
 */
#include "tools/standin/WebServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <exception>
#include <string_view>

namespace standin {

namespace {

// The longest wait between two looks at the deadlines: on a quiet server a late client is dropped
// up to about this much after its time.
constexpr int kPollMilliseconds = 50;
// After the reply, the rest of what the client sent is read and dropped for a moment, so that
// closing with unread bytes does not reset the connection before the reply is read.
constexpr double kLingerSeconds = 1;

// Seconds on a clock that is never set back or forward, so deadlines hold when the system time
// changes. Only differences between two values mean anything.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: tolower on a negative char, which bytes above 127 can be, is undefined.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result points into the argument's characters, so it must not outlive them.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// -1 marks a character that is no hex digit, which Decode needs to tell apart from the digit 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding with "+" as a space; a "%" not followed by two hex digits stays as it is.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, a slash. Skipping two more characters keeps the digits
            // from being copied as text.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at "&" and "=" before decoding, so an escaped "%26" inside a value stays part of it.
// "a=1&a=2&b" gives a the value 1 and b an empty one.
void AddFields(std::string_view text, std::map<std::string, std::string>& params) {
    while (!text.empty()) {
        size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string name = Decode(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1));
        // emplace keeps the value already there. As the query is read before a form body, a name
        // in both keeps the query's value.
        params.emplace(std::move(name), std::move(value));
    }
}

const char* Reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 422:
            return "Unprocessable Entity";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        // Any other status still goes out with its number, as in "402 Status"; the word is only
        // for people to read.
        default:
            return "Status";
    }
}

WebReply Plain(int status, std::string text) {
    return {status, std::move(text) + "\n", "text/plain"};
}

}  // namespace

// Parse stores header names in lower case, so the name asked for must be lower case too. An absent
// header and an empty one both give an empty string.
std::string WebRequest::Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// Names are matched exactly, case included, after decoding. A missing parameter looks the same as
// an empty one.
std::string WebRequest::Param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// What one client has sent and is still owed. The deadline is on the clock of Now() and is set
// anew for each stage: the request, the reply, then the linger. The descriptor is not closed by a
// destructor, so CloseFinished or Stop must do it before the object goes.
struct WebServer::Connection {
    enum class State { Reading, Writing, Draining, Done };
    int fd = -1;
    std::string peer;
    State state = State::Reading;
    double deadline = 0;
    std::string in;
    // 0 means the head is still incomplete, which is how Parse knows whether to read it.
    size_t headEnd = 0;  // past the blank line, once the head is read
    size_t bodyLength = 0;
    WebRequest request;
    std::string out;
    size_t sent = 0;
};

WebServer::WebServer(WebLimits limits) : limits_(limits) {}

WebServer::~WebServer() {
    Stop();
}

// Add routes before Start, as the serving thread reads the list without a lock. They are tried in
// the order added, and a malformed pattern throws here rather than at the first request.
void WebServer::Route(std::string method, const std::string& pattern, Handler handler) {
    routes_.push_back({std::move(method), std::regex(pattern), std::move(handler)});
}

bool WebServer::Start(int port) {
    // A server already started stays as it is; it must be stopped before it can start again.
    if (listen_ >= 0) return false;
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return false;
    // Lets a restarted stand-in bind while the last run's connections wait out their close; on
    // Linux it never lets two servers listen on one port (only SO_REUSEPORT would).
    int yes = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname replaces the requested port with the bound one, which is how port 0 turns into a
    // real number. The pipe comes last, so on a failure here only the listening socket needs
    // closing.
    if (bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listen_, SOMAXCONN) != 0 ||
        getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) {
        close(listen_);
        listen_ = -1;
        return false;
    }
    port_ = ntohs(address.sin_port);
    // Must be cleared before the thread starts, or after an earlier Stop the new loop would end at
    // once.
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Can be called twice or without a Start: the thread is then not joinable and the descriptors are
// already -1.
void WebServer::Stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        char byte = 0;
        // Wakes poll at once instead of at the end of its wait. The flag is set first, so the
        // woken loop sees it.
        [[maybe_unused]] auto written = write(wake_[1], &byte, 1);
        thread_.join();
    }
    // Only after the join, as until then the serving thread may be using these sockets. Replies
    // not fully sent are cut off.
    for (auto& c : connections_) close(c->fd);
    connections_.clear();
    openByAddress_.clear();
    for (int* fd : {&listen_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void WebServer::Run() {
    std::vector<pollfd> polled;
    while (!stopping_) {
        polled.clear();
        polled.push_back({listen_, POLLIN, 0});
        polled.push_back({wake_[0], POLLIN, 0});
        // Connection i sits at polled[i + 2], after the listener and the pipe. The list must
        // therefore not grow or shrink until the loop below is done, which is why connections are
        // only marked Done there.
        for (const auto& c : connections_)
            polled.push_back(
                {c->fd,
                 static_cast<short>(c->state == Connection::State::Writing ? POLLOUT : POLLIN), 0});
        // An interrupted wait leaves the events at zero, so the pass goes on and still checks
        // deadlines.
        if (poll(polled.data(), polled.size(), kPollMilliseconds) < 0 && errno != EINTR) break;
        const double now = Now();
        for (size_t i = 0; i < connections_.size(); ++i) {
            Connection& c = *connections_[i];
            short events = polled[i + 2].revents;
            // A hang-up or error also leads to a read, since recv is what reports the end or the
            // failure.
            if (events & (POLLIN | POLLHUP | POLLERR)) {
                if (c.state == Connection::State::Reading)
                    Read(c, now);
                else if (c.state == Connection::State::Draining)
                    Drain(c);
            }
            if (c.state == Connection::State::Writing && (events & (POLLOUT | POLLERR | POLLHUP)))
                Write(c, now);
            if (events & POLLNVAL) c.state = Connection::State::Done;
            // A client too slow with its request, or with reading the reply, is let go.
            if (c.state != Connection::State::Done && now > c.deadline)
                c.state = Connection::State::Done;
        }
        // Before Accept, so that places freed in this pass count for the newcomers.
        CloseFinished();
        if (polled[0].revents & POLLIN) Accept(now);
        if (polled[1].revents & POLLIN) {
            char bytes[16];
            // Empties the pipe, as a byte left in it would make every later poll return at once.
            while (read(wake_[0], bytes, sizeof bytes) > 0) {
            }
        }
    }
}

void WebServer::Accept(double now) {
    for (;;) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&address), &length,
                         SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // none left (or a connection already gone)
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
        std::string peer = text;
        // Over its share, an address loses its oldest connection that has not sent a whole
        // request yet: one that says nothing cannot keep a newer one out.
        bool full =
            openByAddress_[peer] >= limits_.perAddress || connections_.size() >= limits_.total;
        if (full) {
            // One notice per spell of crowding: the flag stays set until the address's last
            // connection closes.
            if (!refusing_[peer] && notice_)
                notice_("web: " + peer + " holds " + std::to_string(openByAddress_[peer]) +
                        " connections (" + std::to_string(connections_.size()) +
                        " in all): its oldest unfinished ones are closed");
            refusing_[peer] = true;
            // An address over its own share loses one of its own connections. If only the total is
            // reached, the empty string lets the oldest unfinished one of any address go. With
            // nothing to evict, the new connection is closed.
            full = !Evict(openByAddress_[peer] >= limits_.perAddress ? peer : std::string());
        }
        if (full) {
            close(fd);
            if (openByAddress_[peer] == 0) openByAddress_.erase(peer);
            continue;
        }
        ++openByAddress_[peer];
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->peer = std::move(peer);
        c->deadline = now + limits_.requestSeconds;
        connections_.push_back(std::move(c));
    }
}

// New connections are added at the back, so the first match is the oldest. Those already being
// answered are spared. It changes the list, so it must not be called while looping over it.
bool WebServer::Evict(const std::string& peer) {
    for (auto& c : connections_) {
        if (c->state != Connection::State::Reading || (!peer.empty() && c->peer != peer)) continue;
        c->state = Connection::State::Done;
        CloseFinished();
        return true;
    }
    return false;
}

void WebServer::Read(Connection& c, double now) {
    char buffer[16 * 1024];
    bool ended = false;
    for (;;) {
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            c.in.append(buffer, static_cast<size_t>(n));
            // Enough to decide on: with more than both limits together, Parse finds either a head
            // too large, a body too large or a whole request, so the connection cannot stay in
            // Reading.
            if (c.in.size() > limits_.headBytes + limits_.bodyBytes) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // 0 means the client closed its sending side; an error other than "nothing more for now"
        // also ends the reading.
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Parsed even when the client has ended its side, since a whole request may have come just
    // before and still gets its reply.
    Parse(c, now);
    // Gone before its request was whole.
    if (ended && c.state == Connection::State::Reading) c.state = Connection::State::Done;
}

// Called after each read with all bytes so far. It returns without a state change while more are
// needed; otherwise it ends in Answer, which leaves Reading, so a request is answered once.
void WebServer::Parse(Connection& c, double now) {
    if (c.headEnd == 0) {
        size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos || end + 4 > limits_.headBytes) {
            // Without a blank line yet, a head still within the limit just waits for more.
            if (c.in.size() > limits_.headBytes || end != std::string::npos)
                Answer(c, Plain(431, "request head too large"), now);
            return;
        }
        // For "GET / HTTP/1.1" and no headers, the blank line is found at 14 and the body starts
        // at 18. Setting this makes later calls skip the head.
        c.headEnd = end + 4;
        std::string_view head(c.in.data(), end);
        size_t lineEnd = head.find("\r\n");
        std::string_view line = head.substr(0, lineEnd);
        // In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
        // from 4, split into path "/a" and x = 1. One space or none is refused.
        size_t a = line.find(' '), b = line.rfind(' ');
        if (a == std::string_view::npos || a == b || !line.substr(b + 1).starts_with("HTTP/1."))
            return Answer(c, Plain(400, "not an HTTP/1 request line"), now);
        c.request.method = std::string(line.substr(0, a));
        std::string_view target = line.substr(a + 1, b - a - 1);
        size_t query = target.find('?');
        // The path is kept as sent, without percent-decoding, so route patterns see the escapes.
        c.request.path = std::string(target.substr(0, query));
        if (query != std::string_view::npos) AddFields(target.substr(query + 1), c.request.params);
        head = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
        while (!head.empty()) {
            size_t next = head.find("\r\n");
            std::string_view field = head.substr(0, next);
            head = next == std::string_view::npos ? std::string_view{} : head.substr(next + 2);
            size_t colon = field.find(':');
            if (colon == 0 || colon == std::string_view::npos)
                return Answer(c, Plain(400, "a header line without a name"), now);
            std::string name = Lower(field.substr(0, colon));
            std::string value(Trim(field.substr(colon + 1)));
            auto [it, fresh] = c.request.headers.emplace(name, value);
            // A repeated header keeps its first value, but lengths that differ would leave the end
            // of the body unclear. They are compared as text, so "5" and "05" are refused too.
            if (!fresh && name == "content-length" && it->second != value)
                return Answer(c, Plain(400, "two different content lengths"), now);
        }
        if (c.request.headers.count("transfer-encoding"))
            return Answer(c, Plain(501, "only bodies of a given length are read"), now);
        if (auto it = c.request.headers.find("content-length"); it != c.request.headers.end()) {
            const std::string& text = it->second;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), c.bodyLength);
            // The whole text must be digits: "12x" stops early, and a number too big for the type
            // gives an error code.
            if (ec != std::errc{} || ptr != text.data() + text.size() || text.empty())
                return Answer(c, Plain(400, "a content length that is not a number"), now);
            if (c.bodyLength > limits_.bodyBytes)
                return Answer(c, Plain(413, "body too large"), now);
        }
        // Such a client holds its body back until told to go on. This comes after the length
        // checks, so a body too large gets its 413 instead.
        if (c.bodyLength > 0 && Lower(c.request.Header("expect")) == "100-continue") {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] auto written =
                send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
        }
    }
    // The sum cannot overflow in practice, as both parts were held to their limits. Bytes after
    // the body are ignored.
    if (c.in.size() < c.headEnd + c.bodyLength) return;
    c.request.body = c.in.substr(c.headEnd, c.bodyLength);
    // Compares only the start, so a charset after the type does no harm.
    if (Lower(c.request.Header("content-type")).starts_with("application/x-www-form-urlencoded"))
        AddFields(c.request.body, c.request.params);
    c.request.peer = c.peer;
    Answer(c, Dispatch(c.request), now);
}

// Runs on the serving thread, so a slow handler holds up every connection. The first route with
// the same method and a pattern matching the whole path wins; a known path with another method
// falls through to the fallback or the 404.
WebReply WebServer::Dispatch(WebRequest& request) {
    try {
        for (const RouteEntry& route : routes_) {
            std::smatch match;
            if (route.method != request.method ||
                !std::regex_match(request.path, match, route.pattern))
                continue;
            // Group 0 is the whole path and is left out, so matches[0] is the pattern's first
            // group. A group that took no part gives an empty string.
            request.matches.clear();
            for (size_t i = 1; i < match.size(); ++i) request.matches.push_back(match[i].str());
            return route.handler(request);
        }
        if (otherwise_) return otherwise_(request);
        return Plain(404, "not found");
    } catch (const std::exception&) {
        return Plain(500, "the handler failed");
    }
}

void WebServer::Answer(Connection& c, const WebReply& reply, double now) {
    c.out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
            "\r\nContent-Type: " + reply.contentType +
            "\r\nContent-Length: " + std::to_string(reply.body.size()) +
            "\r\nConnection: close\r\n\r\n" + reply.body;
    c.sent = 0;
    c.state = Connection::State::Writing;
    c.deadline = now + limits_.replySeconds;
    // Tried at once, since a short reply usually fits the socket's buffer; what does not fit goes
    // out when poll reports room.
    Write(c, now);
}

void WebServer::Write(Connection& c, double now) {
    while (c.sent < c.out.size()) {
        // MSG_NOSIGNAL turns a send to a closed connection into an error here instead of a signal
        // that would end the process.
        ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        c.state = Connection::State::Done;
        return;
    }
    // Ends only the sending side, so the client sees the end of the reply while its leftover bytes
    // can still be read.
    shutdown(c.fd, SHUT_WR);
    c.state = Connection::State::Draining;
    // The smaller of the two, so lingering can shorten the time left for the reply but never
    // lengthen it.
    c.deadline = std::min(c.deadline, now + kLingerSeconds);
}

void WebServer::Drain(Connection& c) {
    char buffer[4096];
    for (;;) {
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        // The client has closed its side, or the connection failed: nothing is left to wait for.
        c.state = Connection::State::Done;
        return;
    }
}

// Keeps the count per address in step with the open connections, so outside Stop it is the one
// place that removes them. Sockets are closed and counted down first, while the entries still
// exist, and the list is shortened last.
void WebServer::CloseFinished() {
    auto finished = [](const std::unique_ptr<Connection>& c) {
        return c->state == Connection::State::Done;
    };
    for (auto& c : connections_) {
        if (!finished(c)) continue;
        close(c->fd);
        if (auto open = openByAddress_.find(c->peer);
            open != openByAddress_.end() && --open->second == 0) {
            openByAddress_.erase(open);
            // Its connections all gone: a later flood is noticed anew.
            refusing_.erase(c->peer);
        }
    }
    std::erase_if(connections_, finished);
}

}  // namespace standin
