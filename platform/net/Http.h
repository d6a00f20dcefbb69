#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace platform {

// A header or a form field.
struct HttpField {
    std::string name;
    std::string value;
};

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpField> headers;
    // Sent unchanged with a POST (possibly empty); ignored for a GET.
    std::string body;
    // Seconds before the request gives up; 0 takes the client's default.
    double timeoutSeconds = 0;

    // Sets a header, replacing one of the same name (names compare without case).
    void SetHeader(std::string name, std::string value);
    const std::string* FindHeader(std::string_view name) const;
    // The fields as a URL-encoded form body, with its content type in place of any other.
    void SetForm(const std::vector<HttpField>& fields);
};

// Why a request ended without a response.
enum class HttpFailure {
    None,
    CannotConnect,  // refused, unreachable, unknown host, or a TLS peer that failed verification
    TimedOut,
    Aborted,   // the connection broke or closed before a whole response came
    Rejected,  // never sent: a malformed address, an unsupported scheme or a bad header
};

struct HttpResponse {
    // False when nothing came back; `failure` says why.
    bool received = false;
    int status = 0;
    // The reply body as it came: text for the web backend, bytes for images.
    std::string body;
    HttpFailure failure = HttpFailure::None;
    std::string error;
    double seconds = 0;

    // A status from 200 to 299, or 304.
    bool IsSuccess() const {
        return received && ((status >= 200 && status <= 299) || status == 304);
    }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

using HttpRequestId = std::uint64_t;

// Non-blocking HTTP over libcurl's multi interface. Requests run while the engine polls; each
// completes exactly once through its callback on the main loop, in the order the transfers end,
// and never inside the call that sent it. Redirects are not followed: a 3xx reaches the caller as
// its status, with a logged warning naming the host it pointed to. TLS peers are verified.
// Every request has an owner, the object its reply is for (a screen, a fighter, a service): once
// the owner is destroyed the request is dropped without a callback, so a callback may use its
// owner without checking. So is every request still in flight when the client goes.
class HttpClient : public System {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using Owner = Handle<const Object>;
    static constexpr double kDefaultTimeoutSeconds = 15;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // An owner that is already gone sends nothing and gives 0, which no request has.
    HttpRequestId Send(HttpRequest request, Callback done, Owner owner);
    // A GET of an image (a thumbnail, say); the response's bytes are the file.
    HttpRequestId Download(std::string url, Callback done, Owner owner);
    // Drops a pending request; its callback is not called.
    void Cancel(HttpRequestId id);
    void CancelAll();
    size_t Pending() const { return transfers_.size(); }

    double DefaultTimeout() const { return defaultTimeout_; }
    // A non-positive value is ignored.
    void SetDefaultTimeout(double seconds);

    void Poll() override;
    void WaitForIO(int milliseconds) override;

private:
    struct Transfer;

    void Start(Transfer& transfer);
    void Reject(Transfer& transfer, std::string why);
    void Collect(std::vector<HttpRequestId>& finished);
    void Release(Transfer& transfer);
    void LogOutcome(const Transfer& transfer) const;

    void* multi_ = nullptr;
    HttpRequestId nextId_ = 0;
    double defaultTimeout_ = kDefaultTimeoutSeconds;
    size_t active_ = 0;  // transfers handed to curl
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    std::vector<HttpRequestId>
        rejected_;  // ended before they were sent; delivered at the next poll
};

class Http {
public:
    // The running engine's client, created on first use.
    static HttpClient& Client();
};

// Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~"),
// so a blank becomes "%20".
std::string PercentEncode(std::string_view text);
// name=value pairs in order, both escaped, joined by "&".
std::string FormEncode(const std::vector<HttpField>& fields);
// The address as logs may show it: no user information, query names without their values.
std::string RedactUrl(std::string_view url);

}  // namespace platform
