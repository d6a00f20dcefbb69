/*
 * Shows the featured videos of the game settings as rows of a popup and opens a video's page when
 * its row is pressed. Initialize takes the list, InitializeDownload fetches the thumbnails still
 * needed, and each one that arrives marks its video initialized and passes it to InsertElement.
 * The first insertion opens the popup with the initialized videos, and once the window is up later
 * ones are added singly. The manager works on the settings' own list and remembers shown videos by
 * position, so that list must keep its order. The row template has to be registered before the
 * popup is first used.
 */
#include "core/YoutubeManager.h"

#include <algorithm>
#include <typeinfo>

#include "core/GameSettings.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "core/YoutubeVideo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/net/Http.h"
#include "platform/net/Links.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/PooledScrollRect.h"
#include "ui/TemplateParts.h"

namespace {

// A video row: its thumbnail and title; pressing it opens the video.
class YoutubeTemplate : public PooledScrollRectElement<YoutubeVideo> {
public:
    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Image> icon_image;
    ClickAction onClickEvent;
    YoutubeVideo data;
    int placement = 0;

    void Setup(int placement_, const std::vector<YoutubeVideo>& allData) override {
        // A placement outside the list leaves the row showing what it had.
        if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
        placement = placement_;
        // The record is copied, so a click still delivers the video shown even if the source list
        // has changed.
        data = allData[placement_];
        if (platform::Text* title = tittle_text.Get()) title->text = data.tittle;
        if (platform::Image* icon = icon_image.Get()) icon->sprite = data.icon;
    }
    void SetupEvents(const ClickAction& onClick) override { onClickEvent = onClick; }
    void SetInteractable(bool) override {}
    void OnClick() {
        if (onClickEvent) {
            // Called through a copy, so the running action stays alive even if the click leads to
            // SetupEvents replacing the member.
            auto action = onClickEvent;
            action(data, placement);
        }
    }
};

class YoutubeElementData : public PooledScrollRect<YoutubeVideo, YoutubeTemplate> {
public:
    bool onBottom = false;

    // The row goes to the end whatever index is given. The base's bottom flag is saved after the
    // insertion so that OnForceBottom can put it back before asking the base to scroll.
    void Insert(const YoutubeVideo& item, int /*index*/) override {
        InsertAtBottom(item);
        onBottom = onBottom_;
    }
    void OnForceBottom() override {
        onBottom_ = onBottom;
        ForceBottomWhenWasAtBottom();
    }
};

void BuildVideoRow(platform::GameObject& root) {
    using namespace template_parts;
    platform::RectTransform* rect = Root(root);
    rect->sizeDelta = {240, 48};
    auto* row = root.AddComponent<YoutubeTemplate>();
    row->source = YoutubeManager::kRowTemplate;
    root.AddComponent<platform::LayoutElement>()->minHeight = 48;
    platform::Button* button = AddButton(rect, "ui/list-row");
    platform::Handle<YoutubeTemplate> handle(row);
    // The button holds a handle, not the row pointer, so a click after the row is gone does
    // nothing.
    button->onClick.Add([handle] {
        if (YoutubeTemplate* r = handle.Get()) r->OnClick();
    });
    platform::RectTransform* icon = Child(rect, "Icon");
    icon->SetAnchors({0, 0.5f}, {0, 0.5f});
    icon->pivot = {0, 0.5f};
    // Starting 4 from the left edge, the icon ends at 75, short of the title's inset of 82.
    icon->sizeDelta = {71, 40};
    icon->anchoredPosition = {4, 0};
    row->icon_image = AddImage(icon, "");
    row->icon_image->raycastTarget = false;
    platform::RectTransform* title = Child(rect, "Tittle");
    Inset(title, 82, 6, 0, 0);
    row->tittle_text = AddText(title, 10, platform::TextAlignment::Left);
    // Titles come from the backend: shown as written, never as markup.
    row->tittle_text->richText = false;
}

// Returns the shared popup, null if there is none, and makes sure it knows the video row. The
// template is added only when no entry has exactly this row type, so repeated calls do not pile up
// copies. If the row or the "Templates" holder cannot be found, the popup comes back without it.
DynamicScrollWindow* VideoPopup() {
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (!popup) return nullptr;
    for (const auto& entry : popup->templateData)
        if (entry && typeid(*entry.Get()) == typeid(YoutubeTemplate)) return popup;
    const platform::Template* row = platform::Resources::Load(YoutubeManager::kRowTemplate);
    platform::Transform* holder = popup->gameObject->transform.Find("Templates");
    if (!row || !holder) return popup;
    platform::GameObject* made = platform::GameObject::Instantiate(*row, holder);
    popup->templateData.emplace_back(made->GetComponent<YoutubeTemplate>());
    return popup;
}

// Accepts 1 to 64 characters out of letters, digits, "-" and "_". An id such as "a/b" is refused,
// since its slash could change the path it is put into.
bool IsVideoId(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           id.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
               std::string::npos;
}

}  // namespace

// With the id "ab1" the result is the base followed by "?v=ab1", so the base must not carry a
// query of its own. An empty result means the id was refused, and callers have to test for it.
std::string YoutubeManager::WatchAddress(const std::string& base, const std::string& id) {
    // The id comes from the backend: it must be an id, and it goes in as one escaped value.
    if (!IsVideoId(id)) return "";
    return base + "?v=" + platform::PercentEncode(id);
}

void YoutubeManager::Initialize() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->gameSettings || hub->gameSettings->youtubeData.empty()) return;
    // Points into the settings instead of copying: the thumbnails and initialized marks set here
    // are seen by other users of that list. With an empty list the pointer stays unset and the
    // other methods find nothing to do.
    youtubeVideoData = &hub->gameSettings->youtubeData;
    InitializeDownload();
}

// Can be called again: videos already shown are skipped, and those without a thumbnail are
// requested once more.
void YoutubeManager::InitializeDownload() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!youtubeVideoData || !hub || !hub->PHPService) return;
    const std::string base = hub->PHPService->baseURL;
    for (size_t i = 0; i < youtubeVideoData->size(); ++i) {
        const YoutubeVideo& video = (*youtubeVideoData)[i];
        // Looked up afresh for each video, because the first insertion records all initialized
        // videos at once and the later ones then count as shown.
        const bool shown =
            std::find(initializedData.begin(), initializedData.end(), i) != initializedData.end();
        if (video.Initialized) {
            if (!shown) InsertElement(i);
            continue;
        }
        // A video whose id is not one gets no download: the id goes into the address.
        if (!IsVideoId(video.url)) {
            platform::Log::Warning("a featured video has no usable id; it is left out");
            continue;
        }
        // The reply may come after this object is gone, so the callback checks a handle and keeps
        // its own copy of the id.
        platform::Handle<YoutubeManager> self(this);
        platform::Http::Client().Download(
            base + thumbnailPath + platform::PercentEncode(video.url),
            [self, id = video.url](const platform::HttpResponse& response) {
                YoutubeManager* videos = self.Get();
                // A thumbnail that never arrives leaves its video out of the list.
                if (!videos || !response.IsSuccess()) return;
                videos->OnDownloadThumbnail(response.body, id);
            },
            this);
    }
}

// Both the id and the state must match. Asking for an uninitialized video therefore skips one that
// already has its thumbnail, and if two entries share an id, two replies fill them one after the
// other.
YoutubeVideo* YoutubeManager::GetData(const std::string& id, bool initialized) {
    if (!youtubeVideoData) return nullptr;
    for (YoutubeVideo& video : *youtubeVideoData)
        if (video.url == id && video.Initialized == initialized) return &video;
    return nullptr;
}

void YoutubeManager::OnDownloadThumbnail(const std::string& image, const std::string& url) {
    YoutubeVideo* video = GetData(url, false);
    if (!video || image.empty()) {
        platform::Log::Info("data not found");
        return;
    }
    video->Initialize(platform::Sprite("thumbnails/" + url));
    // GetData returns a pointer into the list, so subtracting the start of the list gives the
    // video's position.
    InsertElement(static_cast<size_t>(video - youtubeVideoData->data()));
}

std::vector<YoutubeVideo> YoutubeManager::GetInitializedData() const {
    std::vector<YoutubeVideo> shown;
    if (youtubeVideoData)
        for (const YoutubeVideo& video : *youtubeVideoData)
            if (video.Initialized) shown.push_back(video);
    return shown;
}

// The index is a position in the settings' list, not a row number in the popup.
void YoutubeManager::InsertElement(size_t index) {
    DynamicScrollWindow* popup = VideoPopup();
    if (!popup || !youtubeVideoData || index >= youtubeVideoData->size()) return;
    // Set from the result of RequestWindow below; until that succeeds, an insertion takes the
    // longer path and builds the whole list.
    if (motorInitialized) {
        initializedData.push_back(index);
        popup->InsertElement<YoutubeElementData>((*youtubeVideoData)[index], true, true);
        return;
    }
    popup->FitWindow();
    std::vector<YoutubeVideo> list;
    for (size_t i = 0; i < youtubeVideoData->size(); ++i)
        if ((*youtubeVideoData)[i].Initialized) {
            list.push_back((*youtubeVideoData)[i]);
            initializedData.push_back(i);
        }
    popup->ConfigureBackButton([] {});
    platform::Handle<YoutubeManager> self(this);
    platform::Handle<DynamicScrollWindow> handle(popup);
    // The list is captured by value and both objects are checked through handles, since opening
    // may finish after this method has returned.
    popup->ExternalOpen([self, handle, list] {
        YoutubeManager* videos = self.Get();
        DynamicScrollWindow* p = handle.Get();
        if (!videos || !p) return;
        videos->motorInitialized = p->RequestWindow<YoutubeElementData>(
            list,
            [self](const YoutubeVideo& element, int index) {
                if (YoutubeManager* v = self.Get()) v->OpenYoutubeURL(element, index);
            },
            true);
    });
}

void YoutubeManager::OpenYoutubeURL(const YoutubeVideo& element, int /*index*/) {
    // The id is checked here too, because a video that was already initialized is shown by
    // InitializeDownload before its id check.
    const std::string address = WatchAddress(watchPageURL, element.url);
    if (address.empty()) {
        platform::Log::Warning("a featured video's id is not one; its page is not opened");
        return;
    }
    platform::Links::OpenURL(address);
}

void RegisterYoutubeTemplates() {
    // VideoPopup loads the row by this same key, so both must use the one constant.
    platform::Resources::Register(YoutubeManager::kRowTemplate, BuildVideoRow);
}
