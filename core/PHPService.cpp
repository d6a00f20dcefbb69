/*
 * Builds GET and POST requests for the backend and reports each outcome through a success or a
 * failure callback. The public methods compose the address and body, NewRequest adds the method,
 * timeout and headers, and one of the two Send overloads passes the request to the HTTP client.
 * The overloads differ in what a failure delivers: a bare code, or an APIError that ReadError
 * extracts from the reply. baseURL, authorizationKey and timeout are read as each request is
 * built, so changing them does not affect requests already sent.
 */
#include "core/PHPService.h"

#include "core/APIError.h"
#include "core/APIUtils.h"
#include "core/PHPServiceForm.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"

using platform::Http;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::Log;

namespace {

// Goes with code 0, while kUnreadable goes with the real status of a reply that did arrive.
constexpr const char* kNoResponse = "no response from the server";
constexpr const char* kUnreadable = "unreadable error reply";

// Gives one name=value text per field, in order. A field "id" with the value "a&b" becomes
// "id=a%26b", which stays a single pair.
std::vector<std::string> QueryPairs(const std::vector<PHPServiceForm>& parameters) {
    std::vector<std::string> pairs;
    pairs.reserve(parameters.size());
    // Escaped so that a value cannot add pairs of its own; digits and "-" stay as they are.
    for (const auto& p : parameters)
        pairs.push_back(platform::PercentEncode(p.FieldName) + "=" +
                        platform::PercentEncode(p.FieldValue));
    return pairs;
}

// Copies names and values unescaped, unlike QueryPairs, because SetForm takes the plain fields.
std::vector<platform::HttpField> FormFields(const std::vector<PHPServiceForm>& parameters) {
    std::vector<platform::HttpField> fields;
    fields.reserve(parameters.size());
    for (const auto& p : parameters) fields.push_back({p.FieldName, p.FieldValue});
    return fields;
}

}  // namespace

// The JSON content type is set here for every POST, so PostRawRequest needs to add only its body.
HttpRequest PHPService::NewRequest(bool post, std::string url) const {
    HttpRequest request;
    request.method = post ? platform::HttpMethod::Post : platform::HttpMethod::Get;
    request.url = std::move(url);
    request.timeoutSeconds = timeout;
    if (post)
        request.SetHeader("Content-Type", "application/json");
    else
        request.SetHeader("Accept", "application/json");
    // Read at send time: requests made before sign-in carry none.
    if (!authorizationKey.empty()) request.SetHeader("Authorization", authorizationKey);
    return request;
}

// The parameter is joined on as part of the path, with no separator added, so targetFolder has to
// bring its own trailing slash where one is needed. The list of query pairs is therefore empty.
void PHPService::GetRequest(const std::string& targetFolder, const std::string& parameter,
                            OnSucess OnRequestSucess, OnFailCode OnRequestFail, Owner owner) {
    std::string url = APIUtils::GenerateURL(baseURL + targetFolder + parameter, {}, true);
    Send(NewRequest(false, std::move(url)), std::move(OnRequestSucess), std::move(OnRequestFail),
         std::move(owner));
}

void PHPService::GetRequest(const std::string& targetFolder,
                            const std::vector<PHPServiceForm>& parameters, OnSucess OnRequestSucess,
                            OnFailCode OnRequestFail, Owner owner) {
    std::string url = APIUtils::GenerateURL(baseURL + targetFolder, QueryPairs(parameters), false);
    Send(NewRequest(false, std::move(url)), std::move(OnRequestSucess), std::move(OnRequestFail),
         std::move(owner));
}

void PHPService::PostRequest(const std::string& targetFolder,
                             const std::vector<PHPServiceForm>& parameters,
                             OnSucess OnRequestSucess, OnFailCode OnRequestFail, Owner owner) {
    HttpRequest request = NewRequest(true, baseURL + targetFolder);
    request.SetForm(FormFields(parameters));
    Send(std::move(request), std::move(OnRequestSucess), std::move(OnRequestFail),
         std::move(owner));
}

// Differs from the overload above only in the failure callback's type, which is how the compiler
// picks one. A bare nullptr for that argument fits both and does not compile.
void PHPService::PostRequest(const std::string& targetFolder,
                             const std::vector<PHPServiceForm>& parameters,
                             OnSucess OnRequestSucess, OnFailError OnRequestFail, Owner owner) {
    HttpRequest request = NewRequest(true, baseURL + targetFolder);
    request.SetForm(FormFields(parameters));
    Send(std::move(request), std::move(OnRequestSucess), std::move(OnRequestFail),
         std::move(owner));
}

void PHPService::PostRequest(const std::string& targetFolder, const std::string& parameter,
                             OnSucess OnRequestSucess, OnFailError OnRequestFail, Owner owner) {
    std::string url = APIUtils::GenerateURL(baseURL + targetFolder + parameter, {}, true);
    // Has to come before the move below, after which url no longer holds the address.
    Log::Info(platform::RedactUrl(url));
    Send(NewRequest(true, std::move(url)), std::move(OnRequestSucess), std::move(OnRequestFail),
         std::move(owner));
}

void PHPService::PostRawRequest(const std::string& targetFolder, const std::string& parameter,
                                OnSucess OnRequestSucess, OnFailError OnRequestFail, Owner owner) {
    HttpRequest request = NewRequest(true, baseURL + targetFolder);
    request.body = parameter;
    Send(std::move(request), std::move(OnRequestSucess), std::move(OnRequestFail),
         std::move(owner));
}

void PHPService::Send(HttpRequest request, OnSucess onSucess, OnFailCode onFail, Owner owner) {
    // The client drops the reply once the owner is gone; this one's own end is checked here.
    platform::Handle<PHPService> self(this);
    Http::Client().Send(
        std::move(request),
        [self, onSucess = std::move(onSucess),
         onFail = std::move(onFail)](const HttpResponse& response) {
            // Checked before either callback, so a reply that arrives after this service is
            // destroyed reports neither success nor failure.
            if (!self) return;
            if (response.IsSuccess()) {
                if (onSucess) onSucess(response.body, response.status);
            } else if (onFail) {
                // 0 is not an HTTP status, so the caller can tell a missing response from a
                // refusal such as 500.
                onFail(response.received ? response.status : 0);
            }
        },
        std::move(owner));
}

void PHPService::Send(HttpRequest request, OnSucess onSucess, OnFailError onFail, Owner owner) {
    platform::Handle<PHPService> self(this);
    Http::Client().Send(
        std::move(request),
        [self, onSucess = std::move(onSucess),
         onFail = std::move(onFail)](const HttpResponse& response) {
            if (!self) return;
            if (response.IsSuccess()) {
                if (onSucess) onSucess(response.body, response.status);
                return;
            }
            if (!onFail) return;
            // Without a response there is no body to parse, so the record is made here and
            // ReadError sees only replies that arrived.
            if (!response.received)
                onFail(APIError{kNoResponse, 0});
            else
                onFail(ReadError(response.status, response.body));
        },
        std::move(owner));
}

APIError PHPService::ReadError(int status, const std::string& reply) {
    // Decided before parsing, so the body of a 404 is ignored even when it holds an error record.
    if (status == 404) return APIError{"404", 404};
    // Shared result of the early returns below. A 500 whose body is not JSON, or has no object
    // under "data", comes back with code 500 and this text.
    APIError unreadable{kUnreadable, status};
    auto parsed = platform::ParseJson(reply, "error reply");
    if (!parsed) return unreadable;
    const platform::Json& root = parsed.Value();
    const platform::Json* data = root.is_object() ? platform::SelectPath(root, "data") : nullptr;
    if (!data || !data->is_object()) return unreadable;
    auto error = platform::FromJson<APIError>(*data, "error reply");
    if (!error) return unreadable;
    // Without a code of its own the record would read as "no connection" (0).
    auto code = data->find("code");
    // With status 400, a record whose code is missing or null gets 400, while a record with code 7
    // keeps 7.
    if (code == data->end() || code->is_null()) error->code = status;
    return std::move(error.Value());
}
