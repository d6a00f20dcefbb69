/*
 * Builds the menu's windows in code as named templates and puts a menu scene together from them.
 * RegisterMenuTemplates ties the names to the builder functions and has to run before
 * BuildMenuScene, which loads the shell by name and does nothing when it isn't registered. The
 * shell gets a canvas, two animators and a MenuManager that holds the window templates, so a
 * window is built only when the manager makes it. The window builders share one pattern: a
 * backdrop, the components on the root, then controls whose clicks reach those components through
 * handles and whose texts are stored in them.
 */
#include "core/MenuTemplates.h"

#include "core/CodeHandler.h"
#include "core/InitializeManager.h"
#include "core/LobbyManager.h"
#include "core/LobbyUser.h"
#include "core/Login.h"
#include "core/MenuComponents.h"
#include "core/MenuManager.h"
#include "core/NewsManager.h"
#include "core/PatcherManager.h"
#include "core/Register.h"
#include "core/YoutubeManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WindowTween.h"
#include "ui/TemplateParts.h"
#include "ui/WindowAnimation.h"
#include "ui/WindowAnimationMotor.h"

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddCanvas;
using template_parts::AddImage;
using template_parts::AddText;
using template_parts::Child;
using template_parts::Root;

namespace {

// Registration, the manager's prefab fields and BuildMenuScene share these constants, so a name
// changed here stays the same in all of them. The patcher's and lobby's names belong to their
// classes.
constexpr const char* kShellTemplate = kMenuShellTemplate;
constexpr const char* kInitializeTemplate = "Initialize Window";
constexpr const char* kPatcherTemplate = PatcherManager::kTemplateName;
constexpr const char* kLobbyTemplate = LobbyManager::kTemplateName;

// Alpha 1 makes the backdrop hide what lies behind it; the panel's 0.95 lets a little of the
// backdrop through.
constexpr platform::Color kBackdrop{0.09f, 0.11f, 0.17f, 1};
constexpr platform::Color kPanel{0.16f, 0.19f, 0.28f, 0.95f};
constexpr platform::Color kGold{1, 0.82f, 0.11f, 1};

// A rectangle placed by its anchors' centre, an offset from it and a size.
RectTransform* Place(RectTransform* parent, const char* name, Vector2 anchor, Vector2 offset,
                     Vector2 size) {
    // With both anchors on one point, sizeDelta is the rectangle's size itself and not a
    // difference from the parent's, so the size stays the same when the parent is resized.
    RectTransform* rect = Child(parent, name);
    rect->SetAnchors(anchor, anchor);
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return rect;
}

// Returns the text so that a builder can store it in the component that fills it in later; labels
// with a fixed text drop the result.
platform::Text* Label(RectTransform* parent, const char* name, Vector2 anchor, Vector2 offset,
                      Vector2 size, float fontSize, platform::TextAlignment alignment,
                      const std::string& text) {
    platform::Text* label = AddText(Place(parent, name, anchor, offset, size), fontSize, alignment);
    label->text = text;
    return label;
}

// A button with its label in a child "Text".
platform::Button* MenuButton(RectTransform* parent, const char* name, Vector2 anchor,
                             Vector2 offset, Vector2 size, const std::string& text,
                             platform::Text** label = nullptr) {
    RectTransform* rect = Place(parent, name, anchor, offset, size);
    platform::Button* button = AddButton(rect, "ui/menu-button");
    RectTransform* textRect = Child(rect, "Text");
    textRect->Stretch();
    // The caption's size follows the button's height: the 36 high "Play" gets 14, the 22 high
    // "Options" gets 10, and a height of exactly 30 still gets 10.
    platform::Text* caption =
        AddText(textRect, size.y > 30 ? 14 : 10, platform::TextAlignment::Center);
    caption->text = text;
    // Passed out only for buttons whose caption changes later; the others leave `label` null.
    if (label) *label = caption;
    return button;
}

// Stretches the window's root over its parent and covers it with an opaque image. The shell relies
// on that opacity, since its window animation sits on a lower canvas order than the windows.
RectTransform* Backdrop(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->Stretch();
    AddImage(rect, "", kBackdrop);
    return rect;
}

// Binds a button to a member function without arguments. The closure keeps a handle and looks the
// owner up at each click, so a click that comes after the owner is gone does nothing instead of
// using a dead pointer.
template <class Owner, class F>
void OnClick(platform::Button* button, Owner* owner, F action) {
    platform::Handle<Owner> handle(owner);
    button->onClick.Add([handle, action] {
        if (Owner* o = handle.Get()) (o->*action)();
    });
}

// The settings are read while the window is being built and copied into its component, so the
// window needs nothing from them afterwards.
void BuildInitializeWindow(GameObject& root, const MenuSettings& settings) {
    RectTransform* rect = Backdrop(root);
    auto* window = root.AddComponent<InitializeManager>();
    window->storePageURL = settings.storePageURL;
    Label(rect, "Tittle", {0.5f, 0.72f}, {}, {400, 50}, 30, platform::TextAlignment::Center,
          "ARENA");
    platform::Text* playText = nullptr;
    platform::Button* play =
        MenuButton(rect, "Play", {0.5f, 0.42f}, {}, {160, 36}, "Loading..", &playText);
    // The button starts disabled under "Loading..", so Open can't be clicked yet. The component
    // gets both the button and its caption below, which it needs to enable the one and change the
    // other.
    play->interactable = false;
    OnClick(play, window, &InitializeManager::Open);
    window->_ui.play_button = play;
    window->_ui.play_button_text = playText;
    platform::Button* options =
        MenuButton(rect, "Options", {1, 1}, {-50, -20}, {80, 22}, "Options");
    OnClick(options, window, &InitializeManager::OpenOptions);
    platform::Text* privacy = nullptr;
    // Built with an empty caption; the component receives the text object through _ui.privacy_text
    // and can write it later.
    platform::Button* policy =
        MenuButton(rect, "Privacy", {0.5f, 0}, {0, 18}, {220, 20}, "", &privacy);
    OnClick(policy, window, &InitializeManager::OpenPrivacyPolicy);
    window->_ui.privacy_text = privacy;
}

// The title, news, video and event components all sit on the window's root, and the title keeps a
// handle to each of the other three. The buttons below use those handles, so the components have
// to be added first.
void BuildPatcherWindow(GameObject& root, const MenuSettings& settings) {
    RectTransform* rect = Backdrop(root);
    auto* title = root.AddComponent<PatcherManager>();
    title->_newsManager = root.AddComponent<NewsManager>();
    auto* videos = root.AddComponent<YoutubeManager>();
    videos->watchPageURL = settings.watchPageURL;
    videos->thumbnailPath = settings.thumbnailPath;
    title->_youtubeManager = videos;
    title->_eventManager = root.AddComponent<PatcherEventManager>();
    Label(rect, "Tittle", {0.3f, 0.8f}, {}, {300, 50}, 30, platform::TextAlignment::Center,
          "ARENA");
    platform::Text* mainText = nullptr;
    platform::Button* login =
        MenuButton(rect, "Login", {0.3f, 0.5f}, {}, {160, 36}, "Login", &mainText);
    OnClick(login, title, &PatcherManager::OpenLoginWindow);
    title->button_text = mainText;
    OnClick(MenuButton(rect, "Options", {0.3f, 0.32f}, {-55, 0}, {100, 22}, "Options"), title,
            &PatcherManager::OpenOptions);
    OnClick(MenuButton(rect, "Privacy", {0.3f, 0.32f}, {55, 0}, {100, 22}, "Privacy"), title,
            &PatcherManager::OpenPrivacyPolicy);
    // News, Videos and Events call their own component directly, not through the title. Each
    // closure copies the handle, because the local variable ends with this function while the
    // button lives on.
    platform::Handle<NewsManager> news = title->_newsManager;
    MenuButton(rect, "News", {0.3f, 0.22f}, {-55, 0}, {100, 22}, "News")->onClick.Add([news] {
        if (NewsManager* n = news.Get()) n->Initialize();
    });
    platform::Handle<YoutubeManager> videoList = title->_youtubeManager;
    MenuButton(rect, "Videos", {0.3f, 0.22f}, {55, 0}, {100, 22}, "Videos")
        ->onClick.Add([videoList] {
            if (YoutubeManager* v = videoList.Get()) v->Initialize();
        });
    platform::Handle<PatcherEventManager> events = title->_eventManager;
    MenuButton(rect, "Events", {0.3f, 0.12f}, {}, {100, 22}, "Events")->onClick.Add([events] {
        if (PatcherEventManager* e = events.Get()) e->Initialize();
    });

    RectTransform* panel = Place(rect, "News", {0.76f, 0.5f}, {}, {250, 280});
    AddImage(panel, "", kPanel);
    Label(panel, "Tittle", {0.5f, 1}, {0, -14}, {230, 20}, 12, platform::TextAlignment::Center,
          "News");
    RectTransform* lines = Child(panel, "Content");
    // The anchors span the whole panel here, so sizeDelta is a difference from its size: 250 x 280
    // less 16 and 40 gives 234 x 240. With a centred pivot the shift of -12 leaves 32 units free
    // above, enough to clear the heading, and 8 below.
    lines->SetAnchors({0, 0}, {1, 1});
    lines->sizeDelta = {-16, -40};
    lines->anchoredPosition = {0, -12};
    auto* layout = lines->gameObject->AddComponent<platform::VerticalLayoutGroup>();
    layout->spacing = 2;
    // The group sets the width and height of the lines itself, and without forced expansion a few
    // lines aren't stretched to share out the spare height.
    layout->childControlHeight = true;
    layout->childControlWidth = true;
    layout->childForceExpandHeight = false;
    // The title gets the container, not the panel, so lines added to it fall under the layout
    // group and leave the heading alone.
    title->_news = lines;
}

// Puts LobbyManager and LobbyUser on the root. The player card's texts and bar go to LobbyUser and
// start without a player's data, while the buttons call LobbyManager.
void BuildLobbyWindow(GameObject& root, const MenuSettings& settings) {
    RectTransform* rect = Backdrop(root);
    auto* lobby = root.AddComponent<LobbyManager>();
    lobby->discordURL = settings.discordURL;
    lobby->_lobbyUser = root.AddComponent<LobbyUser>();
    LobbyUser* card = lobby->_lobbyUser.Get();

    // Anchored to the top left corner. With a centred pivot, the offset {130, -55} and half the
    // size, 120 and 45, leave a margin of 10 on both sides of the corner.
    RectTransform* panel = Place(rect, "Player Card", {0, 1}, {130, -55}, {240, 90});
    AddImage(panel, "", kPanel);
    card->nickname_text = Label(panel, "Nickname", {0.5f, 1}, {0, -14}, {220, 20}, 13,
                                platform::TextAlignment::Left, "");
    card->level_text = Label(panel, "Level", {0, 0.5f}, {30, 2}, {40, 22}, 16,
                             platform::TextAlignment::Center, "");
    card->experience_text = Label(panel, "Experience", {0.5f, 0.5f}, {25, 4}, {150, 16}, 10,
                                  platform::TextAlignment::Left, "");
    RectTransform* bar = Place(panel, "Experience Bar", {0.5f, 0.5f}, {25, -10}, {150, 6});
    auto* fill = AddImage(bar, "", kGold);
    // The Filled type lets the image be drawn in part, so LobbyUser can show progress through
    // percent_image without resizing the bar.
    fill->type = platform::Image::Type::Filled;
    card->percent_image = fill;
    card->userId_text =
        Label(panel, "Id", {0.5f, 0}, {0, 12}, {220, 16}, 9, platform::TextAlignment::Left, "");
    card->score_text =
        Label(panel, "Score", {1, 0}, {-30, 12}, {50, 16}, 9, platform::TextAlignment::Right, "");

    Label(rect, "Tittle", {0.5f, 1}, {60, -22}, {200, 30}, 20, platform::TextAlignment::Center,
          "Lobby");
    OnClick(MenuButton(rect, "Play", {0.5f, 0.42f}, {}, {180, 44}, "Play"), lobby,
            &LobbyManager::PlayOrConnect);
    // The two lower rows stand in columns at -95, 0 and 95; with buttons 90 wide that leaves a gap
    // of 5 between neighbours, so a wider button needs new offsets too.
    platform::Button* rooms = MenuButton(rect, "Rooms", {0.5f, 0.25f}, {-95, 0}, {90, 24}, "Rooms");
    OnClick(rooms, lobby, &LobbyManager::OpenRooms);
    // Rooms and Chat start disabled. The lobby keeps both buttons, as their state has to change
    // after the window is built.
    rooms->interactable = false;
    lobby->buttonRoom = rooms;
    platform::Button* chat = MenuButton(rect, "Chat", {0.5f, 0.25f}, {0, 0}, {90, 24}, "Chat");
    chat->interactable = false;
    lobby->buttonChat = chat;
    OnClick(MenuButton(rect, "Characters", {0.5f, 0.25f}, {95, 0}, {90, 24}, "Characters"), lobby,
            &LobbyManager::OpenCustomization);
    OnClick(MenuButton(rect, "Code", {0.5f, 0.13f}, {-95, 0}, {90, 24}, "Gift code"), lobby,
            &LobbyManager::OpenCode);
    OnClick(MenuButton(rect, "Options", {0.5f, 0.13f}, {0, 0}, {90, 24}, "Options"), lobby,
            &LobbyManager::OpenOptions);
    OnClick(MenuButton(rect, "Group", {0.5f, 0.13f}, {95, 0}, {90, 24}, "Players' group"), lobby,
            &LobbyManager::OpenDiscord);
    OnClick(MenuButton(rect, "Back", {1, 1}, {-45, -20}, {70, 22}, "Back"), lobby,
            &LobbyManager::CloseWindow);
}

// The animator of the menu windows: an overlay that darkens while a window switches.
platform::Handle<WindowAnimation> MenuAnimator(GameObject& parent, const char* name, int order) {
    // Each animator has its own canvas, so its drawing order against the windows' canvas can be
    // set by `order` alone.
    GameObject* canvas = GameObject::Create(name, &parent.transform);
    AddCanvas(*canvas, order);
    RectTransform* overlayRect = Child(canvas->GetComponent<RectTransform>(), "Overlay");
    overlayRect->Stretch();
    auto* overlay = overlayRect->gameObject->AddComponent<platform::Image>();
    overlay->color = platform::Color::Clear();
    // The overlay stretches over the whole canvas; as a raycast target it would take the clicks
    // meant for the windows.
    overlay->raycastTarget = false;
    auto* tween = canvas->AddComponent<platform::WindowTween>();
    tween->target = overlay;
    tween->SetFade(0, 1);
    // Off at first, so the fade doesn't play just because the shell was built.
    tween->SetEnabled(false);
    auto* motor = canvas->AddComponent<WindowAnimationMotor>();
    motor->mainTween = tween;
    motor->canvasImage = overlay;
    motor->canvas = canvas->GetComponent<platform::Canvas>();
    // Has to match the order given to the canvas above, which is why both come from the same
    // parameter.
    motor->defaultOrder = order;
    auto* animation = canvas->AddComponent<WindowAnimation>();
    animation->_motor = motor;
    animation->baseAlpha = 1;
    // Hidden until needed. BuildMenuScene has to activate the cover's overlay itself when a scene
    // must open dark.
    overlayRect->gameObject->SetActive(false);
    return animation;
}

void BuildShell(GameObject& root) {
    // The shell holds root canvases; it has no rectangle of its own.
    GameObject* canvas = GameObject::Create("Main Canvas", &root.transform);
    // Order 1 lies between the two animators below: the window animation at 0 is behind the
    // windows and the cover at 5 is in front of them.
    AddCanvas(*canvas, 1);
    auto* menu = root.AddComponent<MenuManager>();
    menu->mainCanvas = canvas;
    menu->canvasScaler.push_back(canvas->GetComponent<platform::CanvasScaler>());
    menu->patcherPrefab = kPatcherTemplate;
    menu->lobbyPrefab = kLobbyTemplate;
    menu->initializePrefab = kInitializeTemplate;
    // The windows' switches play behind the opaque windows; the cover goes over everything.
    menu->_animationMotor = MenuAnimator(root, "Window Animation", 0);
    menu->_genericAnimationMotor = MenuAnimator(root, "Cover Animation", 5);

    // The login, register and code widgets live on the shell, not in a window, so they are shared
    // by the windows and found through this registry.
    auto* registry = root.AddComponent<MenuComponents>();
    registry->_login = root.AddComponent<Login>();
    registry->_register = root.AddComponent<Register>();
    registry->_codeHandler = root.AddComponent<CodeHandler>();
    root.AddComponent<MenuConfiguration>();
}

}  // namespace

// Both the settings and the names must be in place before a scene is built. The closures share
// ownership of the settings, which therefore live as long as a registered builder does; the
// pointer must not be null, as it is dereferenced when a window is built.
void RegisterMenuTemplates(std::shared_ptr<const MenuSettings> settings) {
    platform::Resources::Register(kShellTemplate, BuildShell);
    platform::Resources::Register(kInitializeTemplate, [settings](GameObject& root) {
        BuildInitializeWindow(root, *settings);
    });
    platform::Resources::Register(
        kPatcherTemplate, [settings](GameObject& root) { BuildPatcherWindow(root, *settings); });
    RegisterNewsTemplates();
    RegisterYoutubeTemplates();
    platform::Resources::Register(
        kLobbyTemplate, [settings](GameObject& root) { BuildLobbyWindow(root, *settings); });
}

void BuildMenuScene(bool initializeMenu) {
    const platform::Template* shell = platform::Resources::Load(kShellTemplate);
    if (!shell) return;
    GameObject* root = GameObject::Instantiate(*shell);
    root->SetName("Menu");
    MenuManager* menu = root->GetComponent<MenuManager>();
    // Set once Instantiate has returned, so anything that runs during instantiation still sees the
    // default, false.
    menu->initializeMenu = initializeMenu;
    WindowAnimation* cover = menu->_genericAnimationMotor.Get();
    if (initializeMenu) {
        // The menu scene opens dark, as the start-up window left the screen, and the cover fades
        // out once the first window is up.
        if (WindowAnimationMotor* motor = cover ? cover->Motor() : nullptr) {
            // MenuAnimator left this overlay clear and inactive, so both the colour and the active
            // state have to be set for the screen to be dark.
            if (platform::Image* overlay = motor->canvasImage.Get()) {
                overlay->color = platform::Color{0, 0, 0, 1};
                overlay->gameObject->SetActive(true);
            }
            motor->OverrideState(true);
        }
        // No window is opened here: the manager does that at its start because initializeMenu is
        // set.
        return;
    }
    // The first scene holds the start-up window itself; its fade covers the screen.
    menu->OpenInitialize();
    // Read after OpenInitialize, since the manager has no start-up window to hand out before that.
    // The window then uses the cover, at order 5, for its fade.
    if (InitializeManager* start = menu->_initializeManager.Get()) start->_windowAnimation = cover;
}
