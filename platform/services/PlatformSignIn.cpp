/*
 * Sign-in and review requests are queued with the game time they fall due, and Poll answers them,
 * so no callback runs inside the call that asked. A successful authentication sets the local id,
 * either the one given from outside or the install's own from the settings store. Review steps
 * share the queue but leave the id alone.
 */
#include "platform/services/PlatformSignIn.h"

#include <random>

#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace platform {

namespace {

constexpr size_t kIdDigits = 32;

// Uppercase digits or another length do not pass, and InstallId then replaces the stored value
// with a new id.
bool IsInstallId(const std::string& id) {
    return id.size() == kIdDigits && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

void PlatformSignIn::Authenticate(std::function<void(bool)> done, Handle<const Object> owner) {
    ++calls_;
    pending_.push_back({std::move(done), std::move(owner), Time::TimeSinceStart() + delay_, false});
}

void PlatformSignIn::RequestReviewFlow(std::function<void(bool)> done, Handle<const Object> owner) {
    pending_.push_back({std::move(done), std::move(owner), Time::TimeSinceStart(), true});
}

void PlatformSignIn::LaunchReviewFlow(std::function<void()> done, Handle<const Object> owner) {
    ++reviewLaunches_;
    pending_.push_back({[done = std::move(done)](bool) {
                            if (done) done();
                        },
                        std::move(owner), Time::TimeSinceStart(), true});
}

void PlatformSignIn::Poll() {
    // Only what was asked before this frame and is due; a callback that asks again is answered
    // later.
    const double now = Time::TimeSinceStart();
    // Due entries are moved out first, because a callback may add to pending_ and invalidate an
    // iterator over it.
    std::vector<Pending> answering;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->at <= now) {
            answering.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : answering) {
        // The failure switches are read when answering, so a change made while a request waits
        // still affects it.
        bool ok = p.review ? !reviewFails_ : !fails_;
        // Set before the callback so that it can read the id, and set even when the owner is gone.
        if (ok && !p.review) localId_ = givenId_.empty() ? InstallId() : givenId_;
        if (!p.owner.Get()) continue;
        if (p.done) p.done(ok);
    }
}

std::string PlatformSignIn::InstallId() {
    SettingsStore& store = Engine::Require().GetOrAddSystem<SettingsSystem>()->Store();
    if (auto stored = store.GetString(kStoredIdKey); stored && IsInstallId(*stored)) return *stored;
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < kIdDigits) {
        uint32_t word = device();
        // Each 32-bit word gives eight digits, lowest four bits first: 0x1234abcd adds "dcba4321".
        // Four words fill the id.
        for (int i = 0; i < 8; ++i, word >>= 4) id += kHex[word & 0xf];
    }
    if (!store.SetString(kStoredIdKey, id) || !store.IsPersistent())
        Log::Warning(
            "platform sign-in: this install's player id is not kept; the next run signs "
            "in as another player");
    return id;
}

}  // namespace platform
