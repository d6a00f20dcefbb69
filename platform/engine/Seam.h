#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// Logs "not connected: <name>" the first time, per engine, that an empty seam is called.
void ReportUnconnected(const char* name);

template <class Signature>
class Seam;

// A call from a lower part into one that is assembled later (a link, a reaction, a hook). It is
// filled where the program is put together; calling it empty does nothing, answers the value
// type's default, and says so once in the log under its name, so an unconnected seam is never
// silent.
template <class R, class... Args>
class Seam<R(Args...)> {
public:
    explicit Seam(const char* name) : name_(name) {}

    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Seam> &&
                                       std::is_constructible_v<std::function<R(Args...)>, F>>>
    Seam& operator=(F&& target) {
        target_ = std::forward<F>(target);
        return *this;
    }
    Seam& operator=(std::nullptr_t) {
        target_ = nullptr;
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(target_); }
    const char* Name() const { return name_; }
    const std::function<R(Args...)>& Target() const { return target_; }

    template <class... CallArgs>
    R operator()(CallArgs&&... args) const {
        if (target_) return target_(std::forward<CallArgs>(args)...);
        ReportUnconnected(name_);
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    const char* name_;
    std::function<R(Args...)> target_;
};

}  // namespace platform
