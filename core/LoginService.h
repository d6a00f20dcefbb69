#pragma once

#include <functional>
#include <string>

#include "core/PHPService.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"

// The account's sign-in requests, through the hub's web client. Both answer the account record
// as text (for `UserProfile.Register`); a failure gives the status code, 0 without a response.
class LoginService : public platform::Behaviour {
public:
    using OnRequestSucess = std::function<void(const std::string& reply)>;
    using OnRequestFail = std::function<void(int code)>;

    std::string loginURL;
    std::string registerURL;

    template <class V>
    void Fields(V& v) {
        v("loginURL", loginURL);
        v("registerURL", registerURL);
    }

    // "token_google" = the account key.
    void RequestLogin(const std::string& userToken, OnRequestSucess onRequestSucess,
                      OnRequestFail onRequestFail, PHPService::Owner owner);
    // "token_google", then "nickname".
    void RequestRegister(const std::string& userToken, const std::string& nickname,
                         OnRequestSucess onRequestSucess, OnRequestFail onRequestFail,
                         PHPService::Owner owner);
};

// The scene's registry of its web services.
class APIComponents : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "API Components";

    ::LoginService* LoginService = nullptr;

    // The first in the scene, found on first use; none when the scene has none.
    static platform::EngineHandle<APIComponents> instance;
    static APIComponents* Instance();
};
