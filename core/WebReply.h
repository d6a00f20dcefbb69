#pragma once

#include <functional>
#include <string>

#include "core/APIError.h"
#include "core/PHPService.h"
#include "platform/engine/Result.h"

// The reply handlers of one web request of a service, bound to that request: a second request of
// the same endpoint has its own. A successful reply is first stored (`store` reads what it brings
// into the player data); one it cannot read is a failure with the reply's status, logged with
// why. The caller's callbacks run only while `owner` (the screen or part that asked) lives; the
// store runs regardless, since the request itself belongs to the service.
namespace WebReply {

using Owner = PHPService::Owner;
using Store = std::function<platform::Result<void>(const std::string& reply)>;
using OnDone = std::function<void(const std::string& reply)>;
using OnFail = std::function<void(int code)>;
using OnError = std::function<void(const APIError& error)>;

PHPService::OnSucess Sucess(const char* what, Store store, OnDone onDone, OnFail onFail,
                            Owner owner);
PHPService::OnSucess Sucess(const char* what, Store store, OnDone onDone, OnError onFail,
                            Owner owner);
PHPService::OnFailCode Fail(OnFail onFail, Owner owner);
PHPService::OnFailError Fail(OnError onFail, Owner owner);

}  // namespace WebReply
