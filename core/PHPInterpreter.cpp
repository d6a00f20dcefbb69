/*
 * Turns an address, or an address and a form, into an HTTP request and passes the reply text to
 * the caller's callback. Both Request overloads send with this component as the owner, the form
 * one by way of PostForm.
 */
#include "core/PHPInterpreter.h"

#include "platform/engine/Log.h"
#include "platform/net/Http.h"
#include "platform/net/Links.h"

namespace {

// Adapts a text callback to the client's response callback. The status is not passed on: an error
// reply that did arrive hands over its body just as a success does.
platform::HttpClient::Callback ReplyText(PHPInterpreter::OnReply onReply) {
    return [onReply = std::move(onReply)](const platform::HttpResponse& response) {
        if (onReply) onReply(response.received ? response.body : std::string());
    };
}

}  // namespace

// The pointer leads into params, so a later Insert may invalidate it.
PHPFormParam* PHPForm::GetData(const std::string& param) {
    for (auto& p : params)
        if (p.Param == param) return &p;
    return nullptr;
}

void PHPForm::OverrideValue(const std::string& param, const std::string& value) {
    if (PHPFormParam* p = GetData(param)) {
        p->Value = value;
        return;
    }
    platform::Log::Info("param not found");
}

void PHPInterpreter::Request(const std::string& url, OnReply onReply) {
    platform::HttpRequest request;
    request.url = url;
    platform::Http::Client().Send(std::move(request), ReplyText(std::move(onReply)), this);
}

void PHPInterpreter::Request(const std::string& url, const PHPForm& form, OnReply onReply) {
    PostForm(url, form, std::move(onReply), this);
}

void PHPInterpreter::PostForm(const std::string& url, const PHPForm& form, OnReply onReply,
                              const platform::Object* owner) {
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = url;
    std::vector<platform::HttpField> fields;
    fields.reserve(form.params.size());
    // Copies the fields in order, repeated names included, so the form need not outlive the call.
    for (const auto& p : form.params) fields.push_back({p.Param, p.Value});
    request.SetForm(fields);
    platform::Http::Client().Send(std::move(request), ReplyText(std::move(onReply)), owner);
}

void PHPInterpreter::OpenURL(const std::string& url) {
    platform::Links::OpenURL(url);
}
