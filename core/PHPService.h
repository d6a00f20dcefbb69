#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Behaviour.h"

struct APIError;
struct PHPServiceForm;

namespace platform {
struct HttpRequest;
struct HttpResponse;
}  // namespace platform

// The one client of the web backend. Each request calls exactly one of its two callbacks later,
// on the main loop; a none callback is skipped. Success is a status from 200 to 299 or 304 and
// hands over the reply text unparsed. A request that gets no response within `timeout` seconds
// fails with code 0. Every request names its owner, the screen or part that asked (`this` for
// most callers): once the owner is destroyed the reply is dropped, so the callbacks may use it
// freely. Requests still pending when the client is destroyed call nothing either.
class PHPService : public platform::Behaviour {
public:
    // The success callback: the reply text, and the status when the callback takes it (a
    // service that cannot read a successful reply fails with it).
    class OnSucess {
    public:
        OnSucess() = default;
        OnSucess(std::nullptr_t) {}
        template <class F>
        requires std::is_invocable_v<F&, const std::string&, int> OnSucess(F f)
            : f_(std::move(f)) {}
        template <class F>
        requires(std::is_invocable_v<F&, const std::string&> &&
                 !std::is_invocable_v<F&, const std::string&, int>) OnSucess(F f) {
            // An empty function stays none, so it is skipped rather than called.
            if constexpr (std::is_constructible_v<bool, F&>)
                if (!static_cast<bool>(f)) return;
            f_ = [f = std::move(f)](const std::string& reply, int) mutable { f(reply); };
        }

        explicit operator bool() const { return static_cast<bool>(f_); }
        void operator()(const std::string& reply, int status) const { f_(reply, status); }

    private:
        std::function<void(const std::string&, int)> f_;
    };
    using OnFailCode = std::function<void(int code)>;
    using OnFailError = std::function<void(const APIError& error)>;
    using Owner = platform::Handle<const platform::Object>;

    // Every address begins with it; endpoint paths are appended unchanged.
    std::string baseURL;
    // Empty until sign-in, then "Bearer " and the access token; sent as "Authorization".
    std::string authorizationKey;
    // Seconds a request may take before it fails as having no response.
    float timeout = 15;

    template <class V>
    void Fields(V& v) {
        v("baseURL", baseURL);
        v("timeout", timeout);
        if constexpr (requires { v.Fail(std::string()); }) {
            if (!(timeout > 0)) {
                v.path += ".timeout";
                v.Fail("must be a positive number of seconds");
            }
        }
    }

    // GET baseURL + targetFolder + parameter (an id).
    void GetRequest(const std::string& targetFolder, const std::string& parameter,
                    OnSucess OnRequestSucess, OnFailCode OnRequestFail, Owner owner);
    // GET baseURL + targetFolder + "?" + name=value pairs joined by "&", names and values escaped.
    void GetRequest(const std::string& targetFolder, const std::vector<PHPServiceForm>& parameters,
                    OnSucess OnRequestSucess, OnFailCode OnRequestFail, Owner owner);
    // POST the fields as a URL-encoded form.
    void PostRequest(const std::string& targetFolder, const std::vector<PHPServiceForm>& parameters,
                     OnSucess OnRequestSucess, OnFailCode OnRequestFail, Owner owner);
    void PostRequest(const std::string& targetFolder, const std::vector<PHPServiceForm>& parameters,
                     OnSucess OnRequestSucess, OnFailError OnRequestFail, Owner owner);
    // POST with an empty body to baseURL + targetFolder + parameter (an id, may be empty).
    void PostRequest(const std::string& targetFolder, const std::string& parameter,
                     OnSucess OnRequestSucess, OnFailError OnRequestFail, Owner owner);
    // POST `parameter` (a JSON text) as the body, byte for byte.
    void PostRawRequest(const std::string& targetFolder, const std::string& parameter,
                        OnSucess OnRequestSucess, OnFailError OnRequestFail, Owner owner);

    std::string GetURL(const std::string& targetFolder) const { return baseURL + targetFolder; }
    void Initialize(const std::string& key) { authorizationKey = key; }

    // The error record of a failure reply: ("404", 404) for a 404, else the record under "data";
    // a body that holds none gives the status as the code.
    static APIError ReadError(int status, const std::string& reply);

private:
    platform::HttpRequest NewRequest(bool post, std::string url) const;
    void Send(platform::HttpRequest request, OnSucess onSucess, OnFailCode onFail, Owner owner);
    void Send(platform::HttpRequest request, OnSucess onSucess, OnFailError onFail, Owner owner);
};
