/*
 * Opens the touch keyboard and polls it once per frame until it is no longer active. OpenKeyboard
 * stores the callback and switches Update on; Update switches itself off again and delivers the
 * text if typing was finished.
 */
#include "ui/AndroidKeyboard.h"

#include "platform/engine/GameObject.h"
#include "platform/input/TouchScreenKeyboard.h"

platform::EngineHandle<AndroidKeyboard> AndroidKeyboard::instance;

AndroidKeyboard* AndroidKeyboard::Instance() {
    if (instance) return instance.Get();
    instance = platform::GameObject::FindObjectOfType<AndroidKeyboard>(true);
    if (!instance)
        instance =
            platform::GameObject::Create("Android Keyboard")->AddComponent<AndroidKeyboard>();
    return instance.Get();
}

void AndroidKeyboard::Awake() {
    // Polls only while a keyboard it opened is up.
    SetEnabled(false);
}

void AndroidKeyboard::OpenKeyboard(std::function<void(const std::string&)> onResult) {
    // A second call replaces the earlier callback, which then never hears.
    callback = std::move(onResult);
    keyboard =
        platform::TouchScreenKeyboard::Open("", platform::TouchScreenKeyboard::Layout::Default);
    isChatOpen = true;
    SetEnabled(true);
}

void AndroidKeyboard::Update() {
    platform::TouchScreenKeyboard* open = keyboard;
    if (!open || open->Active()) return;
    // Hidden: finished, or dismissed (back key, cancel, lost focus), which ends the wait too.
    bool done = open->GetStatus() == platform::TouchScreenKeyboard::Status::Done;
    // The waiting state ends before the callback runs, so a callback that opens the keyboard again
    // is not undone here.
    isChatOpen = false;
    SetEnabled(false);
    if (done && callback) {
        // Copied because a nested OpenKeyboard overwrites the member while it runs.
        auto deliver = callback;
        deliver(open->Text());
    }
}
