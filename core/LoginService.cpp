/*
 * Sends the sign-in and registration forms through the hub's web client, and finds the scene's
 * registry of web services. Both requests share Post, which wraps the caller's callbacks with
 * WebReply before the form goes out.
 */
#include "core/LoginService.h"

#include <vector>

#include "core/PHPServiceForm.h"
#include "core/StaticComponents.h"
#include "core/WebReply.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

// A missing web client is reported as code 0, the same as no response, so callers need only one
// failure path. `onFail` is copied into both wrappers, because the success wrapper takes a failure
// callback too; moving it into one could leave the other empty.
void Post(const std::string& path, std::vector<PHPServiceForm> fields,
          LoginService::OnRequestSucess onSucess, LoginService::OnRequestFail onFail,
          PHPService::Owner owner) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->PHPService) {
        platform::Log::Error("sign-in: the service hub has no web client");
        if (onFail) onFail(0);
        return;
    }
    hub->PHPService->PostRequest(
        path, fields,
        WebReply::Sucess("sign-in", nullptr, std::move(onSucess), WebReply::OnFail(onFail), owner),
        WebReply::Fail(WebReply::OnFail(onFail), owner), hub);
}

}  // namespace

void LoginService::RequestLogin(const std::string& userToken, OnRequestSucess onRequestSucess,
                                OnRequestFail onRequestFail, PHPService::Owner owner) {
    Post(loginURL, {{"token_google", userToken}}, std::move(onRequestSucess),
         std::move(onRequestFail), std::move(owner));
}

void LoginService::RequestRegister(const std::string& userToken, const std::string& nickname,
                                   OnRequestSucess onRequestSucess, OnRequestFail onRequestFail,
                                   PHPService::Owner owner) {
    Post(registerURL, {{"token_google", userToken}, {"nickname", nickname}},
         std::move(onRequestSucess), std::move(onRequestFail), std::move(owner));
}

platform::EngineHandle<APIComponents> APIComponents::instance;

// Searches again whenever the handle is empty, so a registry that appears later is still found.
APIComponents* APIComponents::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<APIComponents>();
    return instance.Get();
}
