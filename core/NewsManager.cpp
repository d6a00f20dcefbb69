/*
 * Shows the start-up data's news in the shared list popup. Initialize copies the notices, gets the
 * popup, adds the news row to its templates if it isn't there yet, and asks for the list once the
 * popup has opened. RegisterNewsTemplates has to run first, or the popup gets no news row to build
 * from.
 */
#include "core/NewsManager.h"

#include <typeinfo>
#include <vector>

#include "core/GameSettings.h"
#include "core/StaticComponents.h"
#include "core/WebRecords.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/PooledScrollRect.h"
#include "ui/TemplateParts.h"

namespace {

// A news row: its date and its text.
class NewsTemplate : public PooledScrollRectElement<APINotice> {
public:
    platform::Handle<platform::Text> date_text;
    platform::Handle<platform::Text> message_text;
    ClickAction onClickEvent;
    APINotice data;
    int placement = 0;

    void Setup(int placement_, const std::vector<APINotice>& allData) override {
        // An index outside the list leaves the row as it was, with its former notice and
        // placement.
        if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
        placement = placement_;
        // The row keeps its own copy, so a later click can pass the notice on without the list it
        // came from.
        data = allData[placement_];
        if (platform::Text* date = date_text.Get()) date->text = data.created_at;
        if (platform::Text* message = message_text.Get()) message->text = data.message;
    }
    void SetupEvents(const ClickAction& onClick) override { onClickEvent = onClick; }
    void SetInteractable(bool) override {}
    void OnClick() {
        if (onClickEvent) {
            // Called through a copy, so the function being run survives if the click leads to
            // SetupEvents replacing onClickEvent.
            auto action = onClickEvent;
            action(data, placement);
        }
    }
};

// The news list; an insert keeps a view that was at the bottom at the bottom.
class NewsTemplateManager : public PooledScrollRect<APINotice, NewsTemplate> {
public:
    // A public mirror of the base's onBottom_: Insert copies the base's value out after inserting,
    // and OnForceBottom writes it back before the base decides whether to scroll.
    bool onBottom = false;

    void Insert(const APINotice& item, int /*index*/) override {
        InsertAtBottom(item);
        onBottom = onBottom_;
    }
    void OnForceBottom() override {
        onBottom_ = onBottom;
        ForceBottomWhenWasAtBottom();
    }
};

void BuildNewsRow(platform::GameObject& root) {
    using namespace template_parts;
    platform::RectTransform* rect = Root(root);
    rect->sizeDelta = {240, 40};
    auto* row = root.AddComponent<NewsTemplate>();
    row->source = NewsManager::kRowTemplate;
    auto* size = root.AddComponent<platform::LayoutElement>();
    // Equal to the height in sizeDelta, so a layout group that controls heights doesn't squeeze
    // the row below 40.
    size->minHeight = 40;
    AddImage(rect, "ui/list-row");
    platform::RectTransform* date = Child(rect, "Date");
    Inset(date, 6, 6, 2, 26);
    row->date_text = AddText(date, 8, platform::TextAlignment::Left);
    platform::RectTransform* message = Child(rect, "Message");
    // News comes from the backend: shown as written, never as markup.
    Inset(message, 6, 6, 14, 2);
    row->message_text = AddText(message, 10, platform::TextAlignment::Left);
    row->message_text->richText = false;
}

// The shared list popup, with the news row among its row templates.
DynamicScrollWindow* NewsPopup() {
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (!popup) return nullptr;
    // Compares the entry's exact runtime type, so the row is added once per popup however often
    // the news is opened.
    for (const auto& entry : popup->templateData)
        if (entry && typeid(*entry.Get()) == typeid(NewsTemplate)) return popup;
    const platform::Template* row = platform::Resources::Load(NewsManager::kRowTemplate);
    platform::Transform* holder = popup->gameObject->transform.Find("Templates");
    // Without the row template or the "Templates" holder the popup is still returned, only without
    // a news row.
    if (!row || !holder) return popup;
    platform::GameObject* made = platform::GameObject::Instantiate(*row, holder);
    popup->templateData.emplace_back(made->GetComponent<NewsTemplate>());
    return popup;
}

}  // namespace

void NewsManager::Initialize() {
    StaticComponents* hub = StaticComponents::instance.Get();
    // The empty check has to come before front() below, which is undefined on an empty container.
    if (!hub || !hub->gameSettings || hub->gameSettings->noticeData.empty()) return;
    DynamicScrollWindow* popup = NewsPopup();
    if (!popup) return;
    // Copied, because the closure below may run after this function has returned.
    std::vector<APINotice> items = hub->gameSettings->noticeData.front().data;
    popup->FitWindow();
    // The back button closes the list; nothing follows.
    popup->ConfigureBackButton([] {});
    platform::Handle<DynamicScrollWindow> handle(popup);
    // The list is requested from the opening's callback, and the handle covers a popup destroyed
    // in the meantime.
    popup->ExternalOpen([handle, items] {
        if (DynamicScrollWindow* p = handle.Get())
            p->RequestWindow<NewsTemplateManager>(items, nullptr, true);
    });
}

void RegisterNewsTemplates() {
    platform::Resources::Register(NewsManager::kRowTemplate, BuildNewsRow);
}
