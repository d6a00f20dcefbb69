#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/net/NetValue.h"

namespace platform {

// What a received message carried besides its values.
struct NetMessageInfo {
    // Server time at which the message was sent (docs/protocol.md, Time).
    double timestamp = 0;
    uint32_t viewId = 0;
};

// A call that the server sent to a view.
struct NetCall {
    uint32_t viewId = 0;
    std::string method;
    NetArgs args;
    double timestamp = 0;
};

// The values of one state of a networked object, written by its owner and read by the copies.
class NetStream {
public:
    static NetStream ForWriting() { return NetStream(true, {}); }
    static NetStream ForReading(NetArgs values) { return NetStream(false, std::move(values)); }

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }

    void SendNext(NetValue value) {
        if (writing_) values_.push_back(std::move(value));
    }
    // The next value when it has the type of `out`; false, leaving `out` alone, when the stream
    // has run out or holds another type there.
    template <class T>
    bool ReceiveNext(T& out) {
        if (writing_ || next_ >= values_.size() || !values_[next_].Is<T>()) {
            failed_ = true;
            return false;
        }
        out = values_[next_++].As<T>();
        return true;
    }

    size_t Count() const { return values_.size(); }
    // A read asked for a value the state did not hold.
    bool Failed() const { return failed_; }
    const NetArgs& Values() const { return values_; }
    NetArgs TakeValues() { return std::move(values_); }

private:
    NetStream(bool writing, NetArgs values) : writing_(writing), values_(std::move(values)) {}

    bool writing_;
    NetArgs values_;
    size_t next_ = 0;
    bool failed_ = false;
};

class NetworkView;

// A behaviour of a networked object. The network calls these on every such behaviour of the
// object that holds the view, in the order they were added.
class NetworkBehaviour : public Behaviour {
public:
    NetworkView* GetNetworkView() const;

    // After the server created the object; the view already has its id and initial values.
    virtual void OnNetworkInstantiate(const NetMessageInfo& /*info*/) {}
    // The owner writes its state into the stream; a copy reads what the owner wrote.
    virtual void OnSerializeNetworkView(NetStream& /*stream*/, const NetMessageInfo& /*info*/) {}

protected:
    using Behaviour::Behaviour;
};

// The network identity of an object: its view id, who owns it, its initial values and the calls
// that the server may send to it. Handlers live as long as the view does.
class NetworkView : public Behaviour {
public:
    using Handler = std::function<void(const NetCall&)>;

    ~NetworkView() override;

    uint32_t ViewId() const { return viewId_; }
    // The object was created from the owner's template on this client.
    bool IsMine() const { return isMine_; }
    // Name of the template the server asked for, for created objects.
    const std::string& TemplateName() const { return templateName_; }
    const NetArgs& InstantiationData() const { return instantiationData_; }

    // A fixed view that both sides know without a creation (docs/protocol.md: 1 to 999). False,
    // with a logged error, when the id is out of range or another live view holds it.
    bool SetStaticViewId(uint32_t id);

    // The handler of a server call to this view. Calls of that name with other argument types are
    // dropped as bad messages. Registering a name again replaces its handler.
    void Register(std::string method, NetSignature signature, Handler handler);
    // Typed form: On<std::string, bool>("Name", [](const std::string&, bool) {...}); the handler
    // may take a trailing `const NetMessageInfo&` for the message's server timestamp.
    template <class... Args, class F>
    void On(std::string method, F handler);
    void Unregister(std::string_view method);
    bool HasHandler(std::string_view method) const {
        return handlers_.find(method) != handlers_.end();
    }

    // Sends a call of this view to the server. False when it cannot be sent (not connected, no
    // view in this session, or outside the limits of the format); the reason is logged.
    bool RPC(std::string_view method, NetArgs args = {});

protected:
    void OnDestroy() override;

private:
    friend class GameNetwork;
    struct Entry {
        NetSignature signature;
        // Shared, so that a call holds it without copying it.
        std::shared_ptr<const Handler> handler;
    };

    template <class... Args, class F, size_t... I>
    static void Invoke(F& handler, const NetCall& call, std::index_sequence<I...>) {
        if constexpr (std::is_invocable_v<F&, const std::decay_t<Args>&...,
                                          const NetMessageInfo&>) {
            handler(call.args[I].template As<std::decay_t<Args>>()...,
                    NetMessageInfo{call.timestamp, call.viewId});
        } else {
            handler(call.args[I].template As<std::decay_t<Args>>()...);
        }
    }

    void Release();

    uint32_t viewId_ = 0;
    bool isMine_ = false;
    bool registered_ = false;
    std::string templateName_;
    NetArgs instantiationData_;
    std::map<std::string, Entry, std::less<>> handlers_;
};

template <class... Args, class F>
void NetworkView::On(std::string method, F handler) {
    Register(std::move(method), NetSignature{NetTypeOf<std::decay_t<Args>>::value...},
             [h = std::move(handler)](const NetCall& call) mutable {
                 Invoke<Args...>(h, call, std::index_sequence_for<Args...>{});
             });
}

}  // namespace platform
