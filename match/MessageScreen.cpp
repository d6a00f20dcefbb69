/*
 * Shows queued texts on a dark band, one at a time, in a loop driven by tween events and timers.
 * Play takes the first message and starts the fade in; the end of the intro starts the display
 * wait, which leads to the fade out, and the end of the exit starts the gap, which calls Play
 * again. An empty queue ends the loop: the end callback runs, the band is hidden and a waiting
 * queue, if there is one, takes over. isRunning stays true from Configure to that end and decides
 * whether a new queue starts or waits.
 */
#include "match/MessageScreen.h"

#include <utility>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Waits.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WindowTween.h"

namespace {

// Set by Instance and cleared by OnDestroy, so a screen destroyed with its scene is built anew on
// the next use.
platform::EngineHandle<MessageScreen> gScreen;

// Over the match HUD (10) and its chat, under the dialog.
constexpr int kCanvasOrder = 40;
constexpr float kFontSize = 48;
constexpr float kFadeTime = 0.2f;

}  // namespace

void MessageScreen::RegisterTemplate() {
    platform::Resources::Register(kTemplateName, [](platform::GameObject& root) {
        auto* rect = root.AddComponent<platform::RectTransform>();
        (void)rect;
        root.AddComponent<platform::Canvas>()->sortingOrder = kCanvasOrder;
        auto* scaler = root.AddComponent<platform::CanvasScaler>();
        scaler->referenceResolution = {800, 480};
        auto* screen = root.AddComponent<MessageScreen>();
        // A dark band across the middle, the message on it.
        platform::RectTransform* band =
            platform::RectTransform::Create("Band", root.GetComponent<platform::RectTransform>());
        band->SetAnchors({0, 0.38f}, {1, 0.62f});
        band->sizeDelta = {};
        auto* shade = band->gameObject->AddComponent<platform::Image>();
        shade->color = {0, 0, 0, 0.55f};
        shade->raycastTarget = false;
        platform::RectTransform* label = platform::RectTransform::Create("Message", band);
        label->Stretch();
        auto* text = label->gameObject->AddComponent<platform::Text>();
        text->fontSize = kFontSize;
        text->alignment = platform::TextAlignment::Center;
        text->color = {1, 0.85f, 0.2f, 1};
        text->raycastTarget = false;
        auto* tween = root.AddComponent<platform::WindowTween>();
        tween->target = shade;
        tween->duration = kFadeTime;
        tween->useUnscaledTime = false;
        // The upper end of the fade repeats the shade's alpha of 0.55; change the two together, or
        // the band will not settle at its authored darkness.
        tween->SetFade(0, 0.55f);
        screen->_tween = tween;
        screen->_ui.message_text = text;
        band->gameObject->SetActive(false);
    });
}

// Returns null when the template is not registered or its object carries no screen, so callers
// have to check the result.
MessageScreen* MessageScreen::Instance() {
    if (gScreen) return gScreen.Get();
    const platform::Template* authored = platform::Resources::Load(kTemplateName);
    if (!authored) {
        platform::Log::Error("the template '", kTemplateName, "' is missing");
        return nullptr;
    }
    platform::GameObject* object = platform::GameObject::Instantiate(*authored, {0, 0, 0}, 0);
    auto* screen = object ? object->GetComponent<MessageScreen>() : nullptr;
    if (!screen) return nullptr;
    gScreen = screen;
    if (platform::WindowTween* tween = screen->_tween.Get()) {
        // The tween's callbacks hold a handle, not the raw pointer, so an event that comes after
        // the screen is destroyed does nothing.
        platform::Handle<MessageScreen> self(screen);
        tween->onIntroEnd.Add([self] {
            if (MessageScreen* s = self.Get()) s->OnIntro();
        });
        tween->onExitEnd.Add([self] {
            if (MessageScreen* s = self.Get()) s->OnExit();
        });
        screen->registered_ = true;
    }
    return screen;
}

void MessageScreen::OnDestroy() {
    // The comparison keeps the late destruction of an old screen from clearing the handle of a
    // newer one.
    if (gScreen.Get() == this) gScreen = nullptr;
}

void MessageScreen::Configure(Callback onFinish, std::vector<MessageElement> messages) {
    if (isRunning) {
        // The running queue goes on; this one follows it, so its end is told too.
        platform::Log::Info("motor already running");
        waiting_.push_back({std::move(onFinish), std::move(messages)});
        return;
    }
    messageQueue.insert(messageQueue.end(), messages.begin(), messages.end());
    onFinishQueue = std::move(onFinish);
    isRunning = true;
    Play();
}

void MessageScreen::ShowScreen(bool shown) {
    platform::WindowTween* tween = _tween.Get();
    platform::Graphic* band = tween ? tween->target.Get() : nullptr;
    if (band) band->gameObject->SetActive(shown);
}

void MessageScreen::Play() {
    if (messageQueue.empty()) {
        Callback finished = std::move(onFinishQueue);
        onFinishQueue = nullptr;
        // isRunning is still true here, so a Configure made from inside the callback goes to
        // waiting_ and starts further down, after the band is hidden. Started at once, its first
        // message would be hidden by the next line.
        if (finished) finished();
        ShowScreen(false);
        if (platform::WindowTween* tween = _tween.Get()) tween->SetState(false);
        // Has to be cleared before the waiting queue is configured, or Configure would push that
        // queue straight back into waiting_.
        isRunning = false;
        if (!waiting_.empty()) {
            Waiting next = std::move(waiting_.front());
            waiting_.pop_front();
            Configure(std::move(next.onFinish), std::move(next.messages));
        }
        return;
    }
    // A copy, because erasing the front element would leave a reference dangling.
    MessageElement message = messageQueue.front();
    messageQueue.erase(messageQueue.begin());
    StaticComponents* hub = StaticComponents::instance.Get();
    if (message.sound && hub && hub->soundManager) hub->soundManager->PlaySound(message.sound);
    if (platform::Text* text = _ui.message_text.Get())
        text->text = TranslateHandler::GetMessage(message.hash);
    ShowScreen(true);
    platform::WindowTween* tween = _tween.Get();
    if (!tween) {
        // Without its animation the message still keeps its time on the screen.
        OnIntro();
        return;
    }
    tween->PlayTowards(true);
}

// With the defaults a message takes about 0.9 seconds: 0.2 fading in, 0.4 shown, 0.2 fading out
// and 0.1 of gap.
void MessageScreen::OnIntro() {
    platform::Handle<MessageScreen> self(this);
    platform::Timing::Start(displayMessagetime, [self] {
        MessageScreen* screen = self.Get();
        if (!screen) return;
        if (platform::WindowTween* tween = screen->_tween.Get())
            tween->PlayTowards(false);
        else
            screen->OnExit();
    });
}

// The gap follows the last message too, so the queue's end callback runs after it and not right at
// the fade's end.
void MessageScreen::OnExit() {
    platform::Handle<MessageScreen> self(this);
    platform::Timing::Start(intervalBetweenMessages, [self] {
        if (MessageScreen* screen = self.Get()) screen->Play();
    });
}
