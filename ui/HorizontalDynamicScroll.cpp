/*
 * Runs the shared popup that shows a column of tabs beside a horizontal list. Instance finds or
 * makes the popup once, RequestVertical rebuilds the tabs, and the open and close calls set
 * Oppened and pass their callback to the common popup animation. A back click travels from the
 * widget class through the stored action to ExternalClose.
 */
#include "ui/HorizontalDynamicScroll.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "ui/MenuAnimation.h"

using platform::Handle;

void HorizontalDynamicScrollUI::OnClickBackButton() {
    if (StaticComponents* hub = StaticComponents::instance.Get(); hub && hub->soundManager)
        hub->soundManager->PlayButtonSound();
    if (OnBackButtonEvent) {
        // Copied first, because the action may assign a new OnBackButtonEvent while it is still
        // running.
        auto action = OnBackButtonEvent;
        action();
    }
}

platform::EngineHandle<HorizontalDynamicScroll> HorizontalDynamicScroll::instance;

HorizontalDynamicScroll* HorizontalDynamicScroll::Instance() {
    if (instance) return instance.Get();
    instance = MenuAnimation::FindOrMakePopup<HorizontalDynamicScroll>(kTemplateName);
    return instance.Get();
}

IPooledScrollRect<>* HorizontalDynamicScroll::Hosted() const {
    // Gives null when no list has been requested yet, which RequestWindow takes as nothing to
    // clear.
    return dynamic_cast<IPooledScrollRect<>*>(componentInterface.Get());
}

void HorizontalDynamicScroll::ExternalOpen(Action onEvent) {
    Oppened = true;
    MenuAnimation::OpenPopup(animationParam, std::move(onEvent));
}

void HorizontalDynamicScroll::ExternalClose(Action onEvent) {
    Oppened = false;
    MenuAnimation::ClosePopup(animationParam, std::move(onEvent));
}

void HorizontalDynamicScroll::ConfigureBackButton(Action onBackButtonEvent) {
    HorizontalDynamicScrollUI* ui = _ui.Get();
    if (!ui) return;
    // The widget keeps this callback, so it holds a handle and does nothing once the popup is
    // gone.
    Handle<HorizontalDynamicScroll> self(this);
    ui->OnBackButtonEvent = [self, onBackButtonEvent = std::move(onBackButtonEvent)] {
        if (HorizontalDynamicScroll* popup = self.Get()) popup->ExternalClose(onBackButtonEvent);
    };
}

void HorizontalDynamicScroll::RequestVertical(const std::vector<ButtonData>& data,
                                              std::function<void(const ButtonData&, int)> onClick) {
    VerticalButtonHandler* tabs = VerticalHandler();
    VerticalButton* tab = verticalTemplate.Get();
    if (!tabs || !tab) {
        platform::Log::Error("the tab popup has no tab column or tab template");
        return;
    }
    // Tabs from an earlier request are cleared and disabled before the column is set up again with
    // new data.
    if (tabs->Initialized) {
        tabs->Clear();
        tabs->Disable();
    }
    tabs->Init(tab->ElementSize(), 20, tab, data, std::move(onClick));
    tabs->Init();
    tabs->UpdateElements();
}
