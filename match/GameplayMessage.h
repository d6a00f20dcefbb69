#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Text;
class WindowTween;
}  // namespace platform

// One banner of the defeat announcer: its text, shown as written, and its icon.
struct Announcer {
    std::string hash;
    platform::Sprite icon;

    template <class V>
    void Fields(V& v) {
        v("hash", hash);
        v("icon", icon);
    }
};

// A box shown through its two-way animation: open, held, closed, then the next queued one.
class TweenedBanner : public platform::Behaviour {
public:
    platform::Handle<platform::WindowTween> _tween;
    bool isRunning = false;
    bool initialized = false;

    bool IsRunning() const { return isRunning; }

protected:
    // Opens the box for what the caller has just put in it.
    void Open();
    // The box has closed: show the next queued one, if any, and run what waits for the end.
    virtual void OnClosed() = 0;

private:
    void OnIntro();
    void OnExit();
};

// The screen message box: a queued text (a map's start message, the loot picked up), shown
// 0.5 s at a time through its two-way animation, one after the other.
class GameplayMessage : public TweenedBanner {
public:
    platform::Handle<platform::Text> message_text;
    std::deque<std::string> announcerQueue;
    // Run once when the shown text has closed, then cleared.
    std::function<void()> onFinishEvent;
    float tittleFontSize = 24.55f;
    float defaultFontSize = 18;
    platform::Font titteFont;
    platform::Font defaultFont;

    void RequestWindow(const std::string& message);
    // The plain font for the text shown now (or the next one), the title font after it.
    void OverrideFont();

private:
    void Show(const std::string& message);
    void OnClosed() override;
    void SetFont(const platform::Font& font, float size);
};

// The banner shown when the local player defeats someone, with its icon and the announcer's
// voice; banners asked for while one shows follow it in order.
class GameplayAnnouncer : public TweenedBanner {
public:
    platform::Handle<::GameplayMessage> gameplayMessage;
    platform::Handle<platform::Text> message_text;
    platform::Handle<platform::Image> icon_image;
    std::vector<Announcer> announcerData;
    std::deque<int> announcerQueue;
    std::function<void()> onFinishEvent;

    ::GameplayMessage* GameplayMessage() const { return gameplayMessage.Get(); }

    // The `index`-th defeat (from 1); an index past the table shows its last banner.
    void RequestWindow(int index);

private:
    void Show(int index);
    void OnClosed() override;
};
