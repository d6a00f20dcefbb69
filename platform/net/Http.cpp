/*
 * Runs HTTP requests over libcurl without blocking the main loop, and does the escaping and
 * redacting that requests and their log lines need. Send stores a Transfer under a new id, and
 * Start either hands it to curl or files its id in rejected_. Poll drops ownerless transfers,
 * gathers the ended ids from rejected_ and from curl, and runs their callbacks. transfers_ owns a
 * request until Poll takes it out for delivery or it is dropped, while active_ counts those
 * holding a curl handle. Curl keeps pointers into a Transfer, so Release has to run before one is
 * destroyed.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// This form of std::equal compares the lengths too, so "Accept" does not match "Accept-Language".
// The casts matter because std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

const char* MethodName(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

// Several clients may be made in one process, but curl's global set-up has to run once and before
// any handle exists. Nothing here can work without it, so a failure ends the process.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            std::fprintf(stderr, "fatal: the HTTP library could not be initialised\n");
            std::abort();
        }
    });
}

// Codes not listed count as Aborted, such as a receive error in the middle of a reply. Rejected
// can also come from here and not only from Reject: curl may refuse an address whose scheme passed
// the check in Start.
HttpFailure Classify(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TimedOut;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return HttpFailure::CannotConnect;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailure::Rejected;
        default:
            return HttpFailure::Aborted;
    }
}

// Curl takes any return value other than the byte count it passed as a write error and ends the
// transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// 304 is an answer of its own (the cached copy holds), not a pointer elsewhere.
bool IsRedirect(int status) {
    return status >= 300 && status <= 399 && status != 304;
}

// The host, with its port, of an absolute address, as a log may show it (a peer wrote it: no
// control characters, a name's length at most); empty when there is none.
std::string HostOf(std::string_view url) {
    constexpr size_t kLongest = 260;
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view authority = url.substr(scheme + 3);
    // The authority is cut off first, so an '@' in the path or query is not mistaken for the end
    // of a user part. "u@host:80/a@b" gives "u@host:80" here and "host:80" below.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string host(authority.substr(0, kLongest));
    for (char& c : host)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return host;
}

bool IsHttpScheme(std::string_view url) {
    // The text before "://" must be the whole scheme name, in any case: "HTTPS" passes, "ftp" and
    // an address without "://" do not.
    auto colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string_view scheme = url.substr(0, colon);
    return SameName(scheme, "http") || SameName(scheme, "https");
}

}  // namespace

// ---- requests ----------------------------------------------------------------------------------

void HttpRequest::SetHeader(std::string name, std::string value) {
    // A match keeps its place and the spelling of its name; only the value changes. If a name was
    // pushed into headers twice by hand, the first entry alone is replaced.
    for (auto& header : headers) {
        if (SameName(header.name, name)) {
            header.value = std::move(value);
            return;
        }
    }
    headers.push_back({std::move(name), std::move(value)});
}

// The pointer leads into headers, so a later SetHeader that grows the list can invalidate it. Null
// means no such header.
const std::string* HttpRequest::FindHeader(std::string_view name) const {
    for (const auto& header : headers)
        if (SameName(header.name, name)) return &header.value;
    return nullptr;
}

// The method stays as it was, so the caller still has to choose Post for the body to be sent.
void HttpRequest::SetForm(const std::vector<HttpField>& fields) {
    body = FormEncode(fields);
    SetHeader("Content-Type", "application/x-www-form-urlencoded");
}

// Works byte by byte, so a character of several UTF-8 bytes gets one escape for each: C3 A9
// becomes "%C3%A9". The high four bits pick the first digit and the low four the second.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// Names and values are escaped before joining, so a '&' or '=' inside one cannot be read as a
// separator: a="1&2" and an empty b give "a=1%262&b=".
std::string FormEncode(const std::vector<HttpField>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '&';
        out += PercentEncode(fields[i].name);
        out += '=';
        out += PercentEncode(fields[i].value);
    }
    return out;
}

// Copies the parts that may be shown and skips the rest. After the scheme, "u@host/p?a=1&b=2#f"
// loses "u@", then "#f", then each value, and ends as "host/p?a&b".
std::string RedactUrl(std::string_view url) {
    std::string_view rest = url;
    std::string out;
    if (auto scheme = rest.find("://"); scheme != std::string_view::npos) {
        out.append(rest.substr(0, scheme + 3));
        rest.remove_prefix(scheme + 3);
        auto authorityEnd = rest.find_first_of("/?#");
        auto at = rest.substr(0, authorityEnd).rfind('@');
        if (at != std::string_view::npos) rest.remove_prefix(at + 1);
    }
    // The fragment goes before the query is looked for; otherwise a '?' inside the fragment would
    // be taken for the start of a query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    auto question = rest.find('?');
    out.append(rest.substr(0, question));
    if (question == std::string_view::npos) return out;
    out += '?';
    std::string_view query = rest.substr(question + 1);
    bool first = true;
    while (!query.empty() || first) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        if (!first) out += '&';
        first = false;
        out.append(pair.substr(0, pair.find('=')));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

// ---- client ------------------------------------------------------------------------------------

struct HttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    Callback done;
    // Tests false once the object is gone, which is what OwnerGone relies on.
    Owner owner;
    // Null until Start obtains a handle and again after Release; Release uses this to tell whether
    // there is anything to count off.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // Taken in Send, so the reported seconds run up to delivery in Poll, not just to the end of
    // the transfer.
    Clock::time_point started;
    HttpResponse response;
    // Of a 3xx: the host of the address it pointed to, empty without one.
    std::string redirectHost;

    bool OwnerGone() const { return !owner; }
};

HttpClient::HttpClient() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) {
        std::fprintf(stderr, "fatal: the HTTP client could not be created\n");
        std::abort();
    }
}

// The easy handles must leave the multi handle and be freed before the multi handle itself is
// cleaned up. No callback runs for what was still pending.
HttpClient::~HttpClient() {
    for (auto& [id, transfer] : transfers_) Release(*transfer);
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::SetDefaultTimeout(double seconds) {
    if (seconds > 0) defaultTimeout_ = seconds;
}

HttpRequestId HttpClient::Download(std::string url, Callback done, Owner owner) {
    HttpRequest request;
    request.url = std::move(url);
    request.SetHeader("Accept", "image/*");
    return Send(std::move(request), std::move(done), std::move(owner));
}

HttpRequestId HttpClient::Send(HttpRequest request, Callback done, Owner owner) {
    if (!owner) {
        Log::Debug("HTTP ", MethodName(request.method), " ", RedactUrl(request.url),
                   " not sent: its owner is gone");
        return 0;
    }
    auto transfer = std::make_unique<Transfer>();
    // The reference stays good after the unique_ptr moves into the map, because only the pointer
    // moves and not the Transfer.
    Transfer& t = *transfer;
    // Counting up before use makes the first id 1, which leaves 0 free to mean that nothing was
    // sent.
    t.id = ++nextId_;
    t.request = std::move(request);
    t.done = std::move(done);
    t.owner = std::move(owner);
    t.started = Clock::now();
    // Stored before Start, because Start may reject the request and Poll must then find its id
    // here. A rejected request still returns a valid id.
    transfers_.emplace(t.id, std::move(transfer));
    Start(t);
    return t.id;
}

// Only records the outcome and queues the id. The callback waits for the next Poll, so it never
// runs inside Send.
void HttpClient::Reject(Transfer& t, std::string why) {
    t.response.failure = HttpFailure::Rejected;
    t.response.error = std::move(why);
    rejected_.push_back(t.id);
}

// The checks come before a curl handle exists, so a request refused by them has nothing to
// release.
void HttpClient::Start(Transfer& t) {
    const HttpRequest& r = t.request;
    if (!IsHttpScheme(r.url)) return Reject(t, "not an http or https address");
    if (HasLineBreak(r.url)) return Reject(t, "line break in the address");
    // A colon in a name would move the point where the name ends: name "A:b" with value "c" would
    // go out as header "A" with value "b: c".
    for (const auto& header : r.headers) {
        // A line break would let a value (a token from a reply, say) add headers of its own.
        if (header.name.empty() || HasLineBreak(header.name) || HasLineBreak(header.value) ||
            header.name.find(':') != std::string::npos)
            return Reject(t, "malformed header");
    }

    CURL* easy = curl_easy_init();
    if (!easy) return Reject(t, "out of transfer handles");
    t.easy = easy;
    // Zero or a negative number takes the client's default. The cap of 86400 seconds is 86,400,000
    // milliseconds, which still fits a 32-bit long in the conversion below.
    double timeout = std::min(r.timeoutSeconds > 0 ? r.timeoutSeconds : defaultTimeout_, 86400.0);
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // With 2, the certificate must also name the host that was asked for, not merely be valid.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t.response.body);
    // Collect gets only curl's handle back for an ended transfer and finds its Transfer through
    // this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&t));
    if (r.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets a body with zero bytes go out whole. Curl does not copy the body,
        // so t.request must stay unchanged until Release.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        // No "Expect: 100-continue" round trip before larger bodies.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& header : r.headers) {
        // "Name;" is how curl sends a header with an empty value.
        std::string line =
            header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);

    // Counted before the hand-over, because Release lowers the count whenever t.easy is set,
    // including on the failure path below.
    ++active_;  // Release counts it off again
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        Release(t);
        return Reject(t, "the transfer could not be started");
    }
}

// May be called again without harm: both pointers are cleared, so active_ drops once per handle.
// The header list is freed after the handle that refers to it. The entry in transfers_ is left to
// the caller.
void HttpClient::Release(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        --active_;
    }
    if (t.headerList) {
        curl_slist_free_all(t.headerList);
        t.headerList = nullptr;
    }
}

// An id that is unknown, finished or 0 does nothing. The id of a rejected request may stay behind
// in rejected_; Poll skips it when the look-up fails.
void HttpClient::Cancel(HttpRequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Log::Debug("HTTP ", MethodName(it->second->request.method), " ",
               RedactUrl(it->second->request.url), " cancelled");
    Release(*it->second);
    transfers_.erase(it);
}

void HttpClient::CancelAll() {
    for (auto& [id, transfer] : transfers_) Release(*transfer);
    transfers_.clear();
    rejected_.clear();
}

// Lets curl make progress, then turns each ended transfer into a response and appends its id in
// the order curl reports them. No callback runs here.
void HttpClient::Collect(std::vector<HttpRequestId>& finished) {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        auto* t = reinterpret_cast<Transfer*>(raw);
        if (!t) continue;
        // Copied now, because the message is no longer valid once Release removes its handle from
        // the multi handle.
        CURLcode code = message->data.result;
        // Success means a whole reply came, whatever its status: a 404 has received set to true
        // and failure left at None.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.received = true;
            t->response.status = static_cast<int>(status);
            if (IsRedirect(t->response.status)) {
                // Resolved against the request's address, even though it is not followed.
                char* location = nullptr;
                // The text belongs to the handle, so HostOf has to copy the host before Release
                // frees it.
                curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
                if (location) t->redirectHost = HostOf(location);
            }
        } else {
            t->response.received = false;
            t->response.status = 0;
            // Part of a reply may have arrived before the break; the caller is not shown it.
            t->response.body.clear();
            t->response.failure = Classify(code);
            t->response.error = curl_easy_strerror(code);
        }
        Release(*t);
        finished.push_back(t->id);
    }
}

void HttpClient::Poll() {
    if (transfers_.empty()) return;
    // A request whose owner is gone is dropped before it can finish.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (it->second->OwnerGone()) {
            Release(*it->second);
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<HttpRequestId> finished;
    // Taking the list over empties rejected_, so a request sent and rejected inside a callback
    // waits for the next Poll and does not extend this loop. Rejected requests are delivered ahead
    // of those curl ended.
    finished.swap(rejected_);
    if (active_ > 0) Collect(finished);

    for (HttpRequestId id : finished) {
        // A callback earlier in this poll may have cancelled this one or destroyed its owner.
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        // Taken out of the map before the callback, which may call Send, Cancel or CancelAll: the
        // response it is reading lives in t, beyond their reach.
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        t->response.seconds = std::chrono::duration<double>(Clock::now() - t->started).count();
        LogOutcome(*t);
        if (t->OwnerGone() || !t->done) continue;
        t->done(t->response);
    }
}

void HttpClient::WaitForIO(int milliseconds) {
    // Rejected requests are ready for delivery already, so sleeping would only delay them.
    if (active_ == 0 || !rejected_.empty() || milliseconds <= 0) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
}

void HttpClient::LogOutcome(const Transfer& t) const {
    // Never the headers (the bearer token), the form values or the bodies.
    long ms = std::lround(t.response.seconds * 1000.0);
    const char* method = MethodName(t.request.method);
    std::string url = RedactUrl(t.request.url);
    if (t.response.received && IsRedirect(t.response.status)) {
        // The host only: the query or the user part of the new address may carry a secret.
        if (t.redirectHost.empty())
            Log::Warning("HTTP ", method, " ", url, " -> ", t.response.status, " in ", ms,
                         " ms: redirect without a Location, not followed");
        else
            Log::Warning("HTTP ", method, " ", url, " -> ", t.response.status, " in ", ms,
                         " ms: redirect to host ", t.redirectHost, ", not followed");
    } else if (t.response.received) {
        // A 404 or 500 is logged here as well, since an answer came; judging the status is up to
        // the caller.
        Log::Info("HTTP ", method, " ", url, " -> ", t.response.status, " in ", ms, " ms");
    } else {
        Log::Warning("HTTP ", method, " ", url, " -> no response (", t.response.error, ") after ",
                     ms, " ms");
    }
}

HttpClient& Http::Client() {
    return *Engine::Require().GetOrAddSystem<HttpClient>();
}

}  // namespace platform
