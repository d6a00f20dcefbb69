/*
 * Builds the callbacks through which a web request reports back. Both Sucess overloads share
 * Bound, which stores the reply first and calls onDone only if that worked, while Fail wraps the
 * failure callback alone.
 */
#include "core/WebReply.h"

#include <utility>

#include "platform/engine/Log.h"

namespace WebReply {

namespace {

template <class Failure>
PHPService::OnSucess Bound(const char* what, Store store, OnDone onDone, Failure onFail,
                           Owner owner) {
    // Only the pointer of `what` is captured, so its text must outlive the request, as a string
    // literal does.
    return [what, store = std::move(store), onDone = std::move(onDone), onFail = std::move(onFail),
            owner](const std::string& reply, int status) {
        // An empty store counts as success and goes straight to onDone.
        if (store) {
            if (auto stored = store(reply); !stored) {
                platform::Log::Warning(what, ": a reply of status ", status,
                                       " could not be read: ", stored.ErrorMessage());
                if (!owner || !onFail) return;
                // The callback type decides at compile time what is passed. An unreadable reply of
                // status 200 reaches OnFail as code 200, so the code alone does not tell why it
                // failed.
                if constexpr (std::is_same_v<Failure, OnError>)
                    onFail(APIError{"unreadable reply", status});
                else
                    onFail(status);
                return;
            }
        }
        if (owner && onDone) onDone(reply);
    };
}

}  // namespace

PHPService::OnSucess Sucess(const char* what, Store store, OnDone onDone, OnFail onFail,
                            Owner owner) {
    return Bound(what, std::move(store), std::move(onDone), std::move(onFail), std::move(owner));
}

PHPService::OnSucess Sucess(const char* what, Store store, OnDone onDone, OnError onFail,
                            Owner owner) {
    return Bound(what, std::move(store), std::move(onDone), std::move(onFail), std::move(owner));
}

PHPService::OnFailCode Fail(OnFail onFail, Owner owner) {
    return [onFail = std::move(onFail), owner](int code) {
        if (owner && onFail) onFail(code);
    };
}

PHPService::OnFailError Fail(OnError onFail, Owner owner) {
    return [onFail = std::move(onFail), owner](const APIError& error) {
        if (owner && onFail) onFail(error);
    };
}

}  // namespace WebReply
