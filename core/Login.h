#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"

// Signs the account in with the web backend using the account key, inside the shared dialog: the
// network-wait box while the request runs, then the next step. An unknown key (401) leads to the
// registration form; any other failure says so and goes back to where the player was.
class Login : public platform::Behaviour {
public:
    using Action = std::function<void()>;

    // Runs after a successful sign-in; set by each Open.
    Action OnLogin;

    // The failure texts.
    static constexpr const char* kNotFound = "Register not found, lets create one!";
    static constexpr const char* kFailed =
        "ERROR: O.L.F - An error occurred, please try again later...";

    void Open(Action onLogin);
    void CreateLoginScreen(Action onStartEvent);
    void LoginWithGoogle();
    // Signs the account in from a reply carrying its record (the registration's too).
    void OnLoginSucess(const std::string& data);
    void OnLoginFail(int code);
};
