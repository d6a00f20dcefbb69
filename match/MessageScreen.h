#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
class WindowTween;
}  // namespace platform

// One message of the screen between rounds: its key (also its localisation key) and its sound.
struct MessageElement {
    std::string hash;
    platform::AudioClip sound;

    template <class V>
    void Fields(V& v) {
        v("hash", hash);
        v("sound", sound);
    }
};

// The big texts across the screen between rounds ("Fight", "KO", ...): a queue of messages,
// each shown for `displayMessagetime` and followed by a gap of `intervalBetweenMessages`, then
// the queue's end callback. Its waits run on the shared timing scheduler, in game time.
class MessageScreen : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "[Object] Text Between Screen";
    using Callback = std::function<void()>;

    struct UI {
        platform::Handle<platform::Text> message_text;
    };

    platform::Handle<platform::WindowTween> _tween;
    UI _ui;
    std::vector<MessageElement> messageQueue;
    bool isRunning = false;
    float displayMessagetime = 0.4f;
    float intervalBetweenMessages = 0.1f;
    Callback onFinishQueue;

    // The scene's screen, made from its template on first use.
    static MessageScreen* Instance();
    // Registers the screen's template.
    static void RegisterTemplate();

    // Plays the messages, then runs `onFinishQueue`. A queue asked for while one runs plays
    // after it (with its own end), so that every queue's end is told.
    void Configure(Callback onFinishQueue, std::vector<MessageElement> messages);
    // Queues waiting for the running one.
    size_t WaitingQueues() const { return waiting_.size(); }

protected:
    void OnDestroy() override;

private:
    void Play();
    void OnIntro();
    void OnExit();
    void ShowScreen(bool shown);

    struct Waiting {
        Callback onFinish;
        std::vector<MessageElement> messages;
    };
    std::deque<Waiting> waiting_;
    bool registered_ = false;
};
