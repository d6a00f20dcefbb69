#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

class CodeHandler;
class Login;
class PlayOrConnect;
class RankedMatch;
class Register;

// The menu scene's registry of shared widgets that screens reach without holding them.
class MenuComponents : public platform::Behaviour {
public:
    platform::Handle<::Login> _login;
    platform::Handle<::Register> _register;
    platform::Handle<::CodeHandler> _codeHandler;
    // The play window and the ranked queue, set where the match's menu parts are assembled.
    platform::Handle<::PlayOrConnect> playOrConnect;
    platform::Handle<::RankedMatch> rankedMatch;

    // The cached registry (never searches); Instance() finds the scene's on first use.
    static platform::EngineHandle<MenuComponents> instance;
    static MenuComponents* Instance();

    ::Login* Login() const { return _login.Get(); }
    ::Register* Register() const { return _register.Get(); }
    ::CodeHandler* CodeHandler() const { return _codeHandler.Get(); }
};

// Referenced by the start-up window; it holds nothing.
class MenuConfiguration : public platform::Behaviour {};
