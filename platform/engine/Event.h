#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

struct EventToken {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
};

// A multicast event. Subscribers run in subscription order; adding one twice runs it twice and a
// removal takes away one subscription. Subscribers added while the event runs wait for the next
// raise; one removed while it runs is skipped.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Add(Callback callback) { return Push(std::move(callback), nullptr, {}); }

    // Subscribes a member function; (object, member) is its identity for removal.
    template <class C>
    EventToken Add(C* object, void (C::*member)(Args...)) {
        return Push([object, member](Args... args) { (object->*member)(args...); }, object,
                    Identity(member));
    }

    bool Remove(EventToken token) {
        for (auto& s : subscribers_) {
            if (s.token == token.id && !s.removed) return Drop(s);
        }
        return false;
    }

    // Removes the most recent subscription of (object, member), as a delegate removal does.
    template <class C>
    bool Remove(C* object, void (C::*member)(Args...)) {
        auto id = Identity(member);
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
            if (!it->removed && it->owner == object && it->member == id) return Drop(*it);
        }
        return false;
    }

    // Removes every subscription made for `owner` through the member form.
    void RemoveAll(const void* owner) {
        for (auto& s : subscribers_)
            if (!s.removed && s.owner == owner) Drop(s);
    }

    void Clear() {
        for (auto& s : subscribers_) s.removed = true;
        if (depth_ == 0) Compact();
    }

    bool Empty() const {
        for (auto& s : subscribers_)
            if (!s.removed) return false;
        return true;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = subscribers_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!subscribers_[i].removed) subscribers_[i].callback(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    using MemberId = std::vector<unsigned char>;
    struct Subscriber {
        uint64_t token;
        Callback callback;
        const void* owner;
        MemberId member;
        bool removed = false;
    };

    template <class M>
    static MemberId Identity(M member) {
        MemberId id(sizeof(M));
        std::memcpy(id.data(), &member, sizeof(M));
        return id;
    }

    EventToken Push(Callback callback, const void* owner, MemberId member) {
        uint64_t token = nextToken_++;
        subscribers_.push_back({token, std::move(callback), owner, std::move(member), false});
        return {token};
    }

    // While the event runs the callback stays alive (it may be the one running) and is only
    // marked; it goes at the end of the outermost raise.
    bool Drop(Subscriber& s) {
        s.removed = true;
        if (depth_ == 0) Compact();
        return true;
    }

    void Compact() {
        std::erase_if(subscribers_, [](const Subscriber& s) { return s.removed; });
    }

    // A deque: subscribing during a raise must not move the callback that is running.
    std::deque<Subscriber> subscribers_;
    uint64_t nextToken_ = 1;
    int depth_ = 0;
};

}  // namespace platform
