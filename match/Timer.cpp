/*
 * Counts a round down in one-second waits and shows the rest. Initialize sets the length,
 * RequestTimer starts from it, and Step rearms itself until zero. running stays true at zero, so
 * another start needs ResetComponent first.
 */
#include "match/Timer.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Waits.h"
#include "platform/ui/Text.h"

platform::EngineHandle<Timer> Timer::instance;

void Timer::Awake() {
    instance = this;
}

void Timer::OnDestroy() {
    platform::Timing::Cancel(routine);
    // Clears the shared handle only if it still points here, so a newer timer stays registered.
    if (instance.Get() == this) instance = nullptr;
}

void Timer::Show(float value) {
    platform::Text* text = _ui.timer_text.Get();
    if (!text) return;
    // A match whose rounds have no timer shows none.
    if (totalSeconds <= 0) {
        text->text.clear();
        return;
    }
    // The shortest form: whole numbers for whole values.
    char digits[32];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, std::isfinite(value) ? value : 0);
    text->text = ec == std::errc() ? std::string(digits, end) : std::string("0");
}

void Timer::Initialize(float value) {
    totalSeconds = value;
    Show(totalSeconds);
}

void Timer::RequestTimer() {
    if (running) {
        platform::Log::Info("timer already running");
        return;
    }
    ResetComponent();
    running = true;
    if (seconds > 0) Step();
}

void Timer::ResetComponent() {
    platform::Timing::Cancel(routine);
    routine = {};
    running = false;
    seconds = totalSeconds;
    Show(seconds);
}

void Timer::Step() {
    platform::Handle<Timer> self(this);
    routine = platform::Timing::Start(1.0, [self] {
        Timer* timer = self.Get();
        if (!timer) return;
        timer->seconds -= 1;
        timer->Show(timer->seconds);
        // From 3 the display goes 2, 1, 0, and no further wait is started.
        if (timer->seconds > 0) timer->Step();
    });
}
