#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// A callback field whose callback may clear or replace it while it runs, or free the object that
// holds the field. For the call the callback is moved out of the field, so nothing destroys it
// mid-call; afterwards it goes back only if nobody assigned the field in the meantime, so a
// callback that cleared or replaced itself stays cleared or replaced. While it runs the field
// reads as set (unless assigned), and calling it again from inside does nothing: a timer reset
// from its own finish does not recurse. Moving a std::function does not allocate.
template <class... Args>
class CallbackSlot {
public:
    using Function = std::function<void(Args...)>;

    CallbackSlot() = default;
    CallbackSlot(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, CallbackSlot> &&
             std::is_constructible_v<Function, F&&>) CallbackSlot(F&& function)
        : function_(std::forward<F>(function)) {}
    // A copy takes the callback, even the one running in `other`, never the call in progress.
    CallbackSlot(const CallbackSlot& other) : function_(other.Current()) {}
    CallbackSlot& operator=(const CallbackSlot& other) {
        if (this != &other) Assign(Function(other.Current()));
        return *this;
    }
    ~CallbackSlot() {
        if (call_) call_->slotGone = true;
    }

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, CallbackSlot> &&
             std::is_constructible_v<Function, F&&>) CallbackSlot&
    operator=(F&& function) {
        Assign(Function(std::forward<F>(function)));
        return *this;
    }
    CallbackSlot& operator=(std::nullptr_t) {
        Assign(nullptr);
        return *this;
    }

    explicit operator bool() const { return function_ || (call_ && !call_->assigned); }

    void operator()(Args... args) {
        if (call_ || !function_) return;
        Function running = std::move(function_);
        function_ = nullptr;
        Call call{&running};
        call_ = &call;
        running(std::forward<Args>(args)...);
        // Only the frame of this call is safe to read when the callback freed the slot.
        if (call.slotGone) return;
        call_ = nullptr;
        if (!call.assigned) function_ = std::move(running);
    }

private:
    struct Call {
        const Function* running;
        bool assigned = false;
        bool slotGone = false;
    };

    const Function& Current() const {
        return call_ && !call_->assigned ? *call_->running : function_;
    }
    void Assign(Function function) {
        if (call_) call_->assigned = true;
        function_ = std::move(function);
    }

    Function function_;
    Call* call_ = nullptr;
};

}  // namespace platform
