#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

// The round countdown on the match HUD: whole seconds down to 0, one a second of game time.
class Timer : public platform::Behaviour {
public:
    struct UI {
        platform::Handle<platform::Text> timer_text;
    };

    UI _ui;
    float totalSeconds = 0;
    float seconds = 0;
    platform::WaitHandle routine;
    bool running = false;

    // Set when the timer's object is created.
    static platform::EngineHandle<Timer> instance;

    // The round's length, shown.
    void Initialize(float seconds);
    // Starts the countdown from the round's length; a second start while it runs is logged.
    void RequestTimer();
    // Stops the countdown and shows the round's length again.
    void ResetComponent();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(float value);
    void Step();
};
