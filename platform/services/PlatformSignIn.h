#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace platform {

// Stand-in for the phone's game-services sign-in. The local player's id is made at random the
// first time (128 random bits as hex) and kept in the settings store, so it stays the same for an
// install and differs between installs; or it is one given from outside (the program's
// --player-id option, a test). The id is what the web backend signs the account in with, so it is
// a credential: never logged or shown. Authentication answers on a later frame, like the real
// service, and can be made to fail.
class PlatformSignIn final : public System {
public:
    // The settings key the install's id is kept under.
    static constexpr const char* kStoredIdKey = "platform.playerId";

    static PlatformSignIn& Instance() {
        return *Engine::Require().GetOrAddSystem<PlatformSignIn>();
    }

    // Signs in as `id` in place of the install's own; empty goes back to the install's own.
    void UsePlayerId(std::string id) { givenId_ = std::move(id); }
    // The next authentications fail (the player cancelled, no network).
    void SetFails(bool fails) { fails_ = fails; }
    // Authentications answer after this many seconds of game time (0: on the next frame).
    void SetDelay(double seconds) { delay_ = seconds > 0 ? seconds : 0; }
    // The service's own debug log, which the sign-in may switch on.
    void SetDebugLog(bool on) { debugLog_ = on; }
    bool DebugLog() const { return debugLog_; }
    // Authentications asked for so far.
    int Calls() const { return calls_; }

    // The in-app review prompt: the request of the flow answers whether it may be launched, then
    // the launch answers once the prompt is done. Both answer on a later frame.
    void SetReviewFails(bool fails) { reviewFails_ = fails; }
    void RequestReviewFlow(std::function<void(bool ok)> done, Handle<const Object> owner);
    void LaunchReviewFlow(std::function<void()> done, Handle<const Object> owner);
    // Review prompts launched so far.
    int ReviewLaunches() const { return reviewLaunches_; }

    // Authenticates the local player; `done` runs on a later frame with the outcome, unless its
    // owner is gone by then.
    void Authenticate(std::function<void(bool signedIn)> done, Handle<const Object> owner);
    // The local player's id once an authentication succeeded; empty before.
    const std::string& LocalPlayerId() const { return localId_; }

    void Poll() override;

private:
    // The install's id, made and kept on first use.
    std::string InstallId();

    struct Pending {
        std::function<void(bool)> done;
        Handle<const Object> owner;
        // Game time at which it answers.
        double at = 0;
        // A review step rather than an authentication.
        bool review = false;
    };
    std::string givenId_;
    std::string localId_;
    bool fails_ = false;
    bool reviewFails_ = false;
    bool debugLog_ = false;
    double delay_ = 0;
    int calls_ = 0;
    int reviewLaunches_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace platform
