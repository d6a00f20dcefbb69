/*
 * Builds the match UI in code and keeps it in step with the fight: bars, controls, technique
 * buttons, joystick, chat switch, combo counter and mission line. Create lays out the tree, enters
 * it in the registry and connects Initialize to the arena configuration; Initialize then applies
 * the match mode and the saved settings, and InitializeGameplay picks the theme. Widgets are held
 * through handles and checked when used later, so a missing part is skipped. Flags such as
 * chatMoved_ and faceFollowsMovement_ keep repeated calls from applying a one-time change twice.
 */
#include "match/GameplayUI.h"

#include <algorithm>
#include <string>

#include "appearance/FacesetHandler.h"
#include "core/GameSettings.h"
#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "economy/HyperSoulInventory.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/GlobalInput.h"
#include "fighters/InputTechnique.h"
#include "fighters/Joystick.h"
#include "fighters/JoystickController.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayButton.h"
#include "match/GameplayChat.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayHUD.h"
#include "match/GameplayInventory.h"
#include "match/LobbyHUD.h"
#include "match/NetworkClient.h"
#include "match/OpponentHUD.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"
#include "ui/ButtonConfiguration.h"
#include "ui/DynamicBar.h"
#include "ui/DynamicButton.h"
#include "world/DelegateHandler.h"
#include "world/MapController.h"

using platform::Color;
using platform::Image;
using platform::RectTransform;
using platform::Vector2;

namespace {

// Technique slots 0 to 4; the walkable lobby's own technique takes the last.
constexpr int kTechniqueSlots = 5;
// As many as an NPC offers actions (talk, store, video, heal).
constexpr int kActionButtons = 4;
constexpr int kCanvasOrder = 10;

// The layout in canvas units. From 800 x 600 up the canvas is about 700 to 830 wide and 460 to
// 550 high: the bars sit top left, the controls in two rows along the bottom corners and the
// technique buttons in the bottom row between them, all within the outer quarters of the screen,
// so that its middle, where the fighters stand, stays free.
constexpr float kEdge = 10;
constexpr float kControl = 46;
// A control is 46 wide, so a step of 54 leaves a gap of 8 between neighbours.
constexpr float kStep = 54;  // from one control to the next
constexpr float kBarWidth = 200;
// The on-screen joystick's base and knob, and the share of its radius that reads as no input.
constexpr float kJoystickSize = 120;
constexpr float kJoystickKnob = 50;
constexpr float kJoystickDeadZone = 0.1f;
// The face portrait under the bars; its images are drawn 64 pixels square.
constexpr float kPortrait = 64;
// The technique buttons' row ends a little apart from the right-hand controls.
constexpr float kTechniqueRight = kEdge + 3 * kStep + kControl + 16;
// The opponent's panel over the chat panel in a ranked match.
constexpr float kOpponentHeight = 100;

// Offset from the right edge, hence negative: column 0 is -10, the outermost, and column 3 is -(10
// + 3 * 54) = -172.
float Column(int column) {
    return -(kEdge + kStep * static_cast<float>(column));
}

// One point serves as both anchors and as the pivot, so `position` runs from a corner of the
// parent to the same corner of the rect. With anchor {1, 0} and position {-10, 10}, the lower
// right corner lies 10 in from the right and 10 up.
RectTransform* Place(const char* name, RectTransform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors(anchor, anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// Pictures ignore the pointer unless asked not to, so an icon or a frame lying over a button does
// not take the press meant for the background under it.
Image* Picture(RectTransform* rect, Color colour, bool takesPointer = false) {
    Image* image = rect->gameObject->AddComponent<Image>();
    image->color = colour;
    image->raycastTarget = takesPointer;
    return image;
}

// A horizontal fill inside its parent bar.
Image* Fill(const char* name, RectTransform* bar, Color colour) {
    // The rect always covers the whole bar; how much of it shows is set through the image's fill,
    // not through its width.
    RectTransform* rect = RectTransform::Create(name, bar);
    rect->Stretch();
    Image* image = Picture(rect, colour);
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    return image;
}

HUDBar PlainBar(const char* name, RectTransform* hud, float y, Color colour, float factor,
                float defaultValue) {
    RectTransform* bar = Place(name, hud, {0, 1}, {0, y}, {kBarWidth, 8});
    Picture(bar, {0, 0, 0, 0.5f});
    HUDBar result;
    result.image_fill = Fill("Fill", bar, colour);
    result.factor = factor;
    result.defaultValue = defaultValue;
    // Comes last, so that Reset works with the fill image, factor and default value given above.
    result.Reset();
    return result;
}

// A control button: background (the pressable part), icon and frame.
ButtonConfiguration* Control(const char* name, const char* tag, RectTransform* window,
                             Vector2 anchor, Vector2 position) {
    RectTransform* rect = Place(name, window, anchor, position, {kControl, kControl});
    auto* configuration = rect->gameObject->AddComponent<ButtonConfiguration>();
    configuration->tag = tag;
    configuration->background_image = Picture(rect, Color::White(), true);
    configuration->button = rect->gameObject->AddComponent<platform::Button>();
    // Icon and frame are children of the background, created in this order so that the frame is
    // drawn over the icon. The icon is three quarters of the control, 46 * 0.75 = 34.5 units.
    RectTransform* icon = RectTransform::Create("Icon", rect);
    icon->sizeDelta = {kControl * 0.75f, kControl * 0.75f};
    configuration->icon_image = Picture(icon, Color::White());
    RectTransform* frame = RectTransform::Create("Frame", rect);
    frame->Stretch();
    configuration->trave_image = Picture(frame, Color::White());
    return configuration;
}

InputTechnique* TechniqueButton(int slot, RectTransform* window) {
    const std::string name = "Technique " + std::to_string(slot + 1);
    // kTechniqueRight is 10 + 162 + 46 + 16 = 234, so slot 0 has its right edge 234 from the right
    // side of the window. Each further slot lies 54 more to the left, which puts slot 4 at 234 +
    // 216 = 450.
    RectTransform* rect =
        Place(name.c_str(), window, {1, 0},
              {-kTechniqueRight - kStep * static_cast<float>(slot), kEdge}, {kControl, kControl});
    auto* technique = rect->gameObject->AddComponent<InputTechnique>();
    // The slot counts from 0 and the button from 1; the label below shows the button's number.
    technique->buttonIndex = slot + 1;
    technique->technique_background = Picture(rect, Color::White(), true);
    auto* button = rect->gameObject->AddComponent<platform::Button>();
    // The button starts as an empty slot: it cannot be pressed, and its icon below has an alpha of
    // 0.
    button->interactable = false;
    technique->technique_button = button;
    RectTransform* icon = RectTransform::Create("Icon", rect);
    icon->sizeDelta = {kControl * 0.75f, kControl * 0.75f};
    technique->technique_icon = Picture(icon, {1, 1, 1, 0});
    RectTransform* frame = RectTransform::Create("Frame", rect);
    frame->Stretch();
    technique->technique_trave = Picture(frame, Color::White());
    RectTransform* index = RectTransform::Create("Index", rect);
    index->Stretch();
    auto* text = index->gameObject->AddComponent<platform::Text>();
    text->raycastTarget = false;
    text->alignment = platform::TextAlignment::Center;
    text->fontSize = 18;
    text->text = std::to_string(technique->buttonIndex);
    technique->index_text = text;
    return technique;
}

// True only in a lobby whose map is not a hunt area, since a lobby with hunting is played with the
// fight's HUD and techniques. A missing map counts as no hunt area.
bool InWalkableLobby() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->networkClient || !hub->networkClient->OnLobby) return false;
    MapController* map = MapController::instance.Get();
    return !(map && map->HuntArea());
}

}  // namespace

// The blocks depend on their order: the lobby HUD near the end takes over the action, bag and
// ability buttons made before it, and the registry is filled once the widgets exist.
GameplayUI* GameplayUI::Create(GameplayComponents& registry) {
    RectTransform* root = RectTransform::Create("Gameplay UI");
    root->gameObject->AddComponent<platform::Canvas>()->sortingOrder = kCanvasOrder;
    auto* scaler = root->gameObject->AddComponent<platform::CanvasScaler>();
    scaler->referenceResolution = {800, 480};
    auto* ui = root->gameObject->AddComponent<GameplayUI>();
    ui->canvasScaler = scaler;

    // The local fighter's bars, top left.
    RectTransform* hudRect = Place("HUD", root, {0, 1}, {kEdge, -kEdge}, {kBarWidth, 52});
    auto* hud = hudRect->gameObject->AddComponent<GameplayHUD>();
    RectTransform* healthRect = Place("Health Bar", hudRect, {0, 1}, {0, 0}, {kBarWidth, 16});
    Picture(healthRect, {0, 0, 0, 0.5f});
    auto* health = healthRect->gameObject->AddComponent<DynamicBar>();
    // Created before the health fill, so it is drawn underneath and shows only where the health
    // fill does not cover it.
    health->damageBar_image = Fill("Damage", healthRect, {0.9f, 0.2f, 0.15f, 1});
    health->healthBar_image = Fill("Health", healthRect, {0.3f, 0.85f, 0.3f, 1});
    health->Initialize();
    hud->healthBar = health;
    // The thin bars start at 20, 32 and 44 below the top and are 8 high, so the last one ends at
    // 52, the height of the HUD rect. The portrait follows at 56.
    hud->energyBar = PlainBar("Energy Bar", hudRect, -20, {0.25f, 0.6f, 1, 1}, 1, 0);
    hud->soulBar = PlainBar("Soul Bar", hudRect, -32, {1, 0.8f, 0.2f, 1}, 10, 0);
    hud->staminaBar = PlainBar("Stamina Bar", hudRect, -44, {0.9f, 0.9f, 0.9f, 1}, 1, 1);
    // The face portrait, on a round-cornered frame under the bars: it moves with them.
    RectTransform* portrait =
        Place("Faceset", hudRect, {0, 1}, {0, -56}, {kPortrait + 8, kPortrait + 8});
    Picture(portrait, {0, 0, 0, 0.45f});
    RectTransform* faces = Place("Faces", portrait, {0.5f, 0.5f}, {0, 0}, {kPortrait, kPortrait});
    auto* face = faces->gameObject->AddComponent<FacesetHandler>();
    face->content = &faces->gameObject->transform;
    hud->facesetHandler = face;
    ui->HUDComponent = hud;
    // The fight HUD is the starting value; Initialize replaces it with the lobby HUD in a walkable
    // lobby.
    ui->BaseHUD = hud;
    ui->hudRect_ = hudRect;

    // The opponent of a ranked match, top right: its bar, its face under it.
    RectTransform* opponentRect =
        Place("Opponent HUD", root, {1, 1}, {-kEdge, -kEdge}, {kBarWidth, 16 + kPortrait + 12});
    auto* opponent = opponentRect->gameObject->AddComponent<::OpponentHUD>();
    RectTransform* opponentBar = Place("Health Bar", opponentRect, {1, 1}, {0, 0}, {kBarWidth, 16});
    Picture(opponentBar, {0, 0, 0, 0.5f});
    auto* opponentHealth = opponentBar->gameObject->AddComponent<DynamicBar>();
    opponentHealth->damageBar_image = Fill("Damage", opponentBar, {0.9f, 0.2f, 0.15f, 1});
    opponentHealth->healthBar_image = Fill("Health", opponentBar, {0.85f, 0.45f, 0.3f, 1});
    opponentHealth->Initialize();
    opponent->healthComponent = opponentHealth;
    RectTransform* opponentFrame =
        Place("Faceset", opponentRect, {1, 1}, {0, -20}, {kPortrait + 8, kPortrait + 8});
    Picture(opponentFrame, {0, 0, 0, 0.45f});
    RectTransform* opponentFaces =
        Place("Faces", opponentFrame, {0.5f, 0.5f}, {0, 0}, {kPortrait, kPortrait});
    auto* opponentFace = opponentFaces->gameObject->AddComponent<FacesetHandler>();
    opponentFace->content = &opponentFaces->gameObject->transform;
    opponent->facesetHandler = opponentFace;
    // Hidden until Initialize is called for a ranked match. The face frame ends at 20 + 72 = 92,
    // which is the panel's height of 16 + 64 + 12.
    opponentRect->gameObject->SetActive(false);
    ui->OpponentHUD = opponent;
    ui->opponentRect_ = opponentRect;

    // The combo counter beside the bars.
    RectTransform* combo =
        Place("Combo", root, {0, 1}, {kEdge + kBarWidth + 16, -kEdge}, {220, 40});
    ui->comboRect_ = combo;
    auto* comboText = combo->gameObject->AddComponent<platform::Text>();
    comboText->raycastTarget = false;
    combo->gameObject->SetActive(false);
    ui->combo_text = comboText;

    // The controls: walking bottom left, actions in two rows bottom right, the techniques in the
    // bottom row left of the actions.
    RectTransform* window = RectTransform::Create("Gameplay Window", root);
    // Covers the whole canvas, so the corner anchors of the controls are the corners of the
    // screen.
    window->Stretch();
    ui->gameplayWindow = window->gameObject;
    auto* buttons = window->gameObject->AddComponent<GameplayButton>();
    buttons->input = window->gameObject->AddComponent<GlobalInput>();
    // The inventory is looked up at each call, so a companion equipped later is noticed. No
    // inventory counts as nothing equipped.
    buttons->standEquipped = [] {
        HyperSoulInventory* companions = HyperSoulInventory::Instance();
        return companions && companions->AlreadyEquipped();
    };
    // The two bottom rows start at 10 and 10 + 54 = 64; the row above them, used by the bag of
    // items and by the upper left buttons, starts at 118.
    const float low = kEdge, high = kEdge + kStep;
    buttons->leftButton = Control("Left", "left", window, {0, 0}, {kEdge, low});
    buttons->rightButton = Control("Right", "right", window, {0, 0}, {kEdge + kStep, low});
    buttons->combatButton = Control("Combat", "combat", window, {1, 0}, {Column(0), low});
    buttons->jumpButton = Control("Jump", "jump", window, {1, 0}, {Column(1), low});
    buttons->blockButton = Control("Block", "block", window, {1, 0}, {Column(2), low});
    buttons->interactableButton = Control("Interact", "interact", window, {1, 0}, {Column(3), low});
    buttons->chargeButton = Control("Charge", "charge", window, {1, 0}, {Column(0), high});
    buttons->auxiliarButton = Control("Auxiliar", "auxiliar", window, {1, 0}, {Column(1), high});
    const CustomRectData iconRect{{}, {kControl * 0.75f, kControl * 0.75f}};
    ui->additionalUnlockedIcon = {"hud/additional-unlocked", iconRect};
    ui->additionalLockedIcon = {"hud/additional-locked", iconRect};
    buttons->auxiliarButton->OverrideIcon(ui->additionalUnlockedIcon);
    buttons->transformationButton =
        Control("Transformation", "transformation", window, {1, 0}, {Column(2), high});
    buttons->standButton = Control("Stand", "stand", window, {1, 0}, {Column(3), high});
    // The bag of recovery items, above the right-hand controls; hidden while it is empty.
    const float bag = kEdge + 2 * kStep;
    buttons->executeBeanButton = Control("Use Item", "bean", window, {1, 0}, {Column(0), bag});
    buttons->switchBeanButton =
        Control("Next Item", "switchBean", window, {1, 0}, {Column(1), bag});
    auto* inventory = window->gameObject->AddComponent<GameplayInventory>();
    inventory->executeButton = buttons->executeBeanButton;
    inventory->switchButton = buttons->switchBeanButton;
    buttons->executeBeanButton->Enable(false);
    buttons->switchBeanButton->Enable(false);
    GameplayInventory::instance = inventory;
    ui->transformationUpIcon = {"hud/transformation-up", iconRect};
    ui->transformationRevertIcon = {"hud/transformation-revert", iconRect};
    ui->transformationNoneIcon = {"hud/transformation-none", iconRect};
    ui->ConfigureTransformationButton(Alternative::Default);
    for (auto* b :
         {&buttons->leftButton, &buttons->rightButton, &buttons->combatButton, &buttons->jumpButton,
          &buttons->blockButton, &buttons->chargeButton, &buttons->auxiliarButton,
          &buttons->transformationButton, &buttons->interactableButton, &buttons->standButton,
          &buttons->executeBeanButton, &buttons->switchBeanButton})
        buttons->buttonData.push_back(*b);
    // A copy, so the options, pause, chat, bag, ability and talk buttons added further down join
    // only the UI's list. That list is the one Initialize goes through for the opacity and
    // ConfigureTheme for the look; a button missing from it gets neither.
    ui->buttons = buttons->buttonData;
    ui->gameplayButton = buttons;
    for (int slot = 0; slot < kTechniqueSlots; ++slot)
        ui->techniqueButtons.emplace_back(TechniqueButton(slot, window));
    // The actions a hotspot offers, above the technique buttons; hidden until one does.
    for (int i = 0; i < kActionButtons; ++i) {
        // The right edges of the four actions lie at -20, -90, -160 and -230, all at a height of
        // 240.
        const std::string name = "Action " + std::to_string(i + 1);
        ButtonConfiguration* action = Control(name.c_str(), "action", window, {1, 0},
                                              {-20.0f - 70.0f * static_cast<float>(i), 240});
        auto* dynamic = action->gameObject->AddComponent<DynamicButton>();
        dynamic->_configuration = action;
        dynamic->button = action->button;
        dynamic->Clear();
        hud->dynamicButtons.emplace_back(dynamic);
    }

    // The options, above the walking buttons. They show with the controls: while the shared
    // dialog holds the spawn window, opening the options in it would take that away.
    ButtonConfiguration* options = Control("Options", "options", window, {0, 0}, {kEdge, high});
    RectTransform* label =
        RectTransform::Create("Text", options->gameObject->GetComponent<RectTransform>());
    label->Stretch();
    auto* labelText = label->gameObject->AddComponent<platform::Text>();
    labelText->text = TranslateHandler::GetMessage("options");
    labelText->fontSize = 9;
    labelText->alignment = platform::TextAlignment::Center;
    labelText->color = Color::Black();
    labelText->raycastTarget = false;
    platform::Handle<GameplayHUD> opener(hud);
    // The listener holds a handle and not the HUD itself, so a click after the HUD is gone does
    // nothing.
    options->button->onClick.Add([opener] {
        if (GameplayHUD* h = opener.Get()) h->OpenOptions();
    });
    ui->buttons.push_back(options);

    // The HUD's other buttons beside the options: pause, the chat panel's switch, and above
    // them the bag, the abilities and the chat's typing.
    platform::Handle<GameplayHUD> owner(hud);
    // Binds a click to a method of GameplayHUD given as a member pointer. The handle and the
    // pointer are copied into the listener, which outlives this helper.
    auto onClick = [owner](ButtonConfiguration* button, void (GameplayHUD::*handler)()) {
        button->button->onClick.Add([owner, handler] {
            if (GameplayHUD* h = owner.Get()) (h->*handler)();
        });
    };
    ButtonConfiguration* pause = Control("Pause", "pause", window, {0, 0}, {kEdge + kStep, high});
    onClick(pause, &GameplayHUD::Pause);
    ButtonConfiguration* chat = Control("Chat", "chat", window, {0, 0}, {kEdge + 2 * kStep, high});
    ui->chatEnabledIcon = platform::Sprite{"hud/chat-on"};
    ui->chatDisabledIcon = platform::Sprite{"hud/chat-off"};
    chat->SetIcon(ui->chatEnabledIcon);
    onClick(chat, &GameplayHUD::EnableChat);
    // Kept so that ShowHideChat can swap the icon later.
    ui->chatButton_ = chat;
    const float upper = kEdge + 2 * kStep;
    ButtonConfiguration* bagButton = Control("Bag", "bag", window, {0, 0}, {kEdge, upper});
    onClick(bagButton, &GameplayHUD::OpenInventory);
    ButtonConfiguration* ability =
        Control("Ability", "ability", window, {0, 0}, {kEdge + kStep, upper});
    onClick(ability, &GameplayHUD::OpenAbility);
    ButtonConfiguration* talk = Control("Talk", "talk", window, {0, 0}, {kEdge + 2 * kStep, upper});
    onClick(talk, &GameplayHUD::OpenChat);
    for (ButtonConfiguration* b : {pause, chat, bagButton, ability, talk}) ui->buttons.push_back(b);

    // The walkable lobby's HUD: the same action buttons, with the bag and the abilities.
    auto* lobby = hudRect->gameObject->AddComponent<::LobbyHUD>();
    // Copied after the loop above has filled the list, so both HUDs refer to the same buttons and
    // not to two sets.
    lobby->dynamicButtons = hud->dynamicButtons;
    lobby->abilityButton = ability;
    lobby->inventoryButton = bagButton;
    ui->LobbyHUD = lobby;

    registry.MatchUI = ui;
    registry.Chat = GameplayChat::Create(root);
    // Initialize is connected only if the arena configuration is already in the registry, so it
    // has to be registered before Create is called.
    if (GameplayConfiguration* configuration = registry.arenaConfig.Get()) {
        configuration->gameplayWindow = window->gameObject;
        platform::Handle<GameplayUI> self(ui);
        configuration->steps.initializeHUD = [self](bool isRankedMatch) {
            if (GameplayUI* match = self.Get()) match->Initialize(isRankedMatch);
        };
    }
    return ui;
}

void GameplayUI::Initialize(bool isRankedMatch) {
    // A ranked fight shows the opponent's panel, with the chat panel below it; the walkable
    // lobby's hotspots fill the lobby HUD.
    const bool lobby = InWalkableLobby();
    if (lobby)
        BaseHUD = LobbyHUD.Get();
    else
        BaseHUD = HUDComponent.Get();
    // The walkable lobby wins over the ranked flag, so the opponent's panel stays hidden there.
    const bool ranked = isRankedMatch && !lobby;
    if (RectTransform* opponent = opponentRect_.Get()) opponent->gameObject->SetActive(ranked);
    GameplayComponents* arena = GameplayComponents::instance.Get();
    GameplayChat* chat = arena ? arena->Chat.Get() : nullptr;
    if (RectTransform* panel = chat ? chat->GetComponent<RectTransform>() : nullptr;
        panel && ranked && !chatMoved_) {
        // The shift is relative, so without chatMoved_ a second ranked Initialize would push the
        // chat panel another 100 units down.
        panel->anchoredPosition.y -= kOpponentHeight;
        chatMoved_ = true;
    }
    // Kept in a member because ConfigureTechnique needs the same opacity later, when it fills or
    // resets the technique slots.
    buttonsOpacity = platform::PlayerPrefs::GetFloat("buttonsOpacity", 0.5f);
    for (const auto& button : buttons)
        if (ButtonConfiguration* b = button.Get()) b->SetAlpha(buttonsOpacity);
    for (const auto& button : techniqueButtons)
        if (InputTechnique* t = button.Get()) t->ResetComponent(buttonsOpacity);
    const float canvasSize = platform::PlayerPrefs::GetFloat("canvasSize", 0.5f);
    // A saved size of 0 gives 0.6, the default 0.5 gives 0.5 and 1 gives 0.4, so a setting from 0
    // to 1 moves the match value only slightly around the middle.
    if (platform::CanvasScaler* scaler = canvasScaler.Get())
        scaler->matchWidthOrHeight = (1 - canvasSize) * 0.2f + 0.4f;
    if (GameplayButton* controls = gameplayButton.Get()) controls->Initialize();
    StaticComponents* statics = StaticComponents::instance.Get();
    const Orvane* master = statics ? statics->Orvane() : nullptr;
    // Created at most once. The choice between fixed and floating is read at that moment, so
    // changing the setting later does not alter a joystick that already exists.
    if (!joystick && master && master->SceneUI().UseJoystick())
        CreateJoystick(platform::PlayerPrefs::GetBool("useFixedJoystick", false));
    // The face follows the local fighter's idle, energy and damage states.
    GameplayHUD* hud = HUDComponent.Get();
    DelegateHandler* hub = DelegateHandler::Current();
    // The flag is set only after the listener has been added. If the delegate hub or the portrait
    // is missing now, the next Initialize tries again; once it has worked, no second listener is
    // added.
    if (hud && hud->facesetHandler && hub && !faceFollowsMovement_) {
        platform::Handle<FacesetHandler> face = hud->facesetHandler;
        hub->onMovementDelegate.Add([face](Movement movement) {
            if (FacesetHandler* portrait = face.Get()) portrait->UpdateFaceset(movement);
        });
        faceFollowsMovement_ = true;
    }
}

// The joystick's area is the lower-left quarter of the controls, under every button: a press
// that meets no button there takes the joystick. The floating joystick appears where the press
// is; the fixed one stands above the walking buttons.
void GameplayUI::CreateJoystick(bool fixed) {
    platform::GameObject* window = gameplayWindow.Get();
    RectTransform* parent = window ? window->GetComponent<RectTransform>() : nullptr;
    if (!parent) return;
    RectTransform* area = RectTransform::Create("Joystick", parent);
    area->SetAnchors({0, 0}, {0.5f, 0.5f});
    area->pivot = {0, 0};
    // With the anchors set apart, a size of zero means no margin, so the area is exactly the
    // quarter between them.
    area->sizeDelta = {};
    area->transform->SetAsFirstSibling();
    // Invisible but open to the pointer; without a target that takes it, no press here would reach
    // the joystick.
    Picture(area, {0, 0, 0, 0}, true);
    auto* controller = area->gameObject->AddComponent<JoystickController>();
    // The cast gives both branches a common type, since pointers to two sibling classes cannot be
    // combined in one conditional expression.
    Joystick* surface =
        fixed ? static_cast<Joystick*>(area->gameObject->AddComponent<FixedJoystick>())
              : area->gameObject->AddComponent<FloatingJoystick>();
    surface->deadZone = kJoystickDeadZone;
    RectTransform* background = Place(
        "Background", area, {0, 0},
        fixed ? Vector2{kEdge + kJoystickSize / 2, kEdge + kStep + kJoystickSize / 2} : Vector2{},
        {kJoystickSize, kJoystickSize});
    Picture(background, {1, 1, 1, 0.35f});
    RectTransform* knob =
        Place("Handle", background, {0.5f, 0.5f}, {}, {kJoystickKnob, kJoystickKnob});
    surface->handleImage = Picture(knob, {1, 1, 1, 0.7f});
    surface->background = background;
    surface->handle = knob;
    controller->joystick = surface;
    // Comes last, when the joystick has its dead zone, background and handle and the controller
    // knows the joystick.
    controller->Initialize();
    joystick = controller;
}

void GameplayUI::InitializeGameplay(Vocation vocation) {
    if (initialized) return;
    // Only the first call counts. A later one, even with another vocation, leaves the theme as it
    // is.
    initialized = true;
    StaticComponents* hub = StaticComponents::instance.Get();
    const Orvane* master = hub ? hub->Orvane() : nullptr;
    if (!master || !master->UseTheme()) return;
    // A default theme wins over the vocation, since the loop then stops at its first step. Without
    // one the first theme made for the vocation is taken, and if none fits the controls keep their
    // look.
    const Theme* theme = master->DefaultTheme();
    for (const Theme& candidate : master->Themes()) {
        if (theme) break;
        if (candidate.Vocation() == vocation) theme = &candidate;
    }
    if (theme) ConfigureTheme(*theme);
}

void GameplayUI::ConfigureTheme(const Theme& theme) {
    if (GameplayButton* controls = gameplayButton.Get()) controls->SetTheme(theme);
    // The joystick exists only after Initialize has created it, and many set-ups have none, so
    // this step is often skipped.
    if (JoystickController* stick = joystick.Get()) stick->ConfigureTheme(theme.ButtonBackground());
    for (const auto& handle : buttons)
        if (ButtonConfiguration* button = handle.Get()) GameplayButton::ApplyTheme(*button, theme);
    for (const auto& handle : techniqueButtons)
        if (InputTechnique* technique = handle.Get()) {
            technique->OverrideBackground(theme.ButtonBackground());
            technique->SetFrameBackground(theme.FrameBackground());
        }
}

void GameplayUI::ShowHideChat() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlayButtonSound();
    // Changed before the icon and the panel are updated, because both follow the new value.
    chatEnabled = !chatEnabled;
    if (ButtonConfiguration* button = chatButton_.Get())
        button->SetIcon(chatEnabled ? chatEnabledIcon : chatDisabledIcon);
    GameplayComponents* arena = GameplayComponents::instance.Get();
    if (GameplayChat* chat = arena ? arena->Chat.Get() : nullptr) chat->Enable(chatEnabled);
}

void GameplayUI::ResetHUD() {
    if (GameplayHUD* hud = HUDComponent.Get()) hud->ResetComponent();
    EnableAdditionalButton(true);
}

platform::Text* GameplayUI::MissionText() {
    // The panel is built on the first request, so a match that never asks for it shows none; later
    // calls return the same text.
    if (platform::Text* text = missionText_.Get()) return text;
    RectTransform* root = GetComponent<RectTransform>();
    if (!root) return nullptr;
    RectTransform* panel = Place("Mission", root, {0.5f, 1}, {0, -kEdge - reservedTop_}, {320, 24});
    Picture(panel, {0, 0, 0, 0.35f});
    RectTransform* line = RectTransform::Create("Text", panel);
    line->Stretch();
    auto* text = line->gameObject->AddComponent<platform::Text>();
    text->alignment = platform::TextAlignment::Center;
    text->fontSize = 12;
    text->raycastTarget = false;
    missionText_ = text;
    return text;
}

void GameplayUI::InitializeStand() {
    GameplayButton* controls = gameplayButton.Get();
    ButtonConfiguration* stand = controls ? controls->standButton.Get() : nullptr;
    // This only switches the button on. With nothing equipped it stays in the state it had.
    if (stand && controls->standEquipped()) stand->Enable(true);
}

void GameplayUI::SetReservedTop(float pixels) {
    // A negative height would push the HUD up past its normal margin, so it counts as zero.
    reservedTop_ = std::max(0.f, pixels);
    const platform::Canvas* canvas = GetComponent<platform::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    // The reserved height comes in screen pixels and the layout is in canvas units, so it is
    // divided by the scale. For 60 pixels at a scale of 1.5 this gives -10 - 40 = -50. A scale of
    // zero or below is taken as 1, which avoids dividing by zero.
    const float top = -kEdge - reservedTop_ / (scale > 0 ? scale : 1);
    if (RectTransform* hud = hudRect_.Get()) hud->anchoredPosition.y = top;
    if (RectTransform* combo = comboRect_.Get()) combo->anchoredPosition.y = top;
    if (RectTransform* opponent = opponentRect_.Get()) opponent->anchoredPosition.y = top;
}

void GameplayUI::ConfigureTechnique(const std::vector<LocalTechniqueData>& techniques) {
    // The walkable lobby shows a single technique, set by the overload without a list; filling the
    // slots here would overwrite it.
    if (InWalkableLobby()) return;
    for (const auto& button : techniqueButtons)
        if (InputTechnique* t = button.Get()) t->Clear();
    // Records which slots the list fills, so that the rest can be reset at the end. With entries
    // for slots 0 and 3, the buttons of slots 1, 2 and 4 are reset.
    std::vector<bool> configured(techniqueButtons.size(), false);
    for (const LocalTechniqueData& entry : techniques) {
        // A slot the HUD has no button for comes from a peer or an old slot store.
        if (entry.slotIndex < 0 || entry.slotIndex >= static_cast<int>(techniqueButtons.size()))
            continue;
        InputTechnique* button = techniqueButtons[entry.slotIndex].Get();
        if (!button) continue;
        button->Configure(techniqueIcon(entry.Id), entry.Id, buttonsOpacity);
        // When two entries name the same slot, the later one stays on the button.
        configured[entry.slotIndex] = true;
    }
    for (size_t i = 0; i < techniqueButtons.size(); ++i)
        if (InputTechnique* t = techniqueButtons[i].Get(); t && !configured[i])
            t->ResetComponent(buttonsOpacity);
}

// Puts the fighter's technique from slot 4 on the first button. Each link on the way, from the
// input bridge over the fighter to its attributes, may be missing, and then the button is left
// alone.
void GameplayUI::ConfigureTechnique() {
    constexpr int kLobbySlot = 4;
    GlobalInput* bridge = GlobalInput::instance.Get();
    PlayerInstance* fighter = bridge ? bridge->Instance() : nullptr;
    const ControllerAttributes* attributes = fighter ? fighter->Attributes() : nullptr;
    const LocalTechniqueData* technique =
        attributes ? attributes->GetLocalTechnique(kLobbySlot) : nullptr;
    InputTechnique* first = techniqueButtons.empty() ? nullptr : techniqueButtons.front().Get();
    if (!technique || !first) return;
    first->Configure(techniqueIcon ? techniqueIcon(technique->Id) : platform::Sprite{},
                     technique->Id, buttonsOpacity);
}

void GameplayUI::EnableTechniques(bool enable) {
    // The lobby technique is looked up on the first enabling only; later calls just switch the
    // buttons on or off.
    if (enable && !IsTechniquesConfigured) {
        ConfigureTechnique();
        IsTechniquesConfigured = true;
    }
    for (const auto& button : techniqueButtons)
        if (InputTechnique* t = button.Get()) t->Enable(enable);
}

void GameplayUI::EnableCombat(bool enable) {
    GameplayButton* controls = gameplayButton.Get();
    if (ButtonConfiguration* melee = controls ? controls->combatButton.Get() : nullptr)
        melee->Enable(enable);
}

void GameplayUI::EnableAdditionalButton(bool unlocked) {
    additionalUnlocked_ = unlocked;
    GameplayButton* controls = gameplayButton.Get();
    if (ButtonConfiguration* button = controls ? controls->auxiliarButton.Get() : nullptr)
        button->OverrideIcon(unlocked ? additionalUnlockedIcon : additionalLockedIcon);
}

void GameplayUI::ConfigureTransformationButton(Alternative alternative) {
    // Stored even when there is no button to update.
    transformationButton_ = alternative;
    GameplayButton* controls = gameplayButton.Get();
    ButtonConfiguration* button = controls ? controls->transformationButton.Get() : nullptr;
    if (!button) return;
    button->OverrideIcon(alternative == Alternative::Alternative1   ? transformationUpIcon
                         : alternative == Alternative::Alternative2 ? transformationRevertIcon
                                                                    : transformationNoneIcon);
    // Default is the one state in which the button cannot be pressed; the icon above is chosen
    // from the same value, so the two agree.
    button->SetInteractable(alternative != Alternative::Default);
}

void GameplayUI::OnMelee() {
    // Counted before the text is looked up, so hits add up even without one. A hit during the fade
    // continues the combo: after 3 it shows 4, at full alpha again.
    ++comboCount_;
    platform::Text* text = combo_text.Get();
    if (!text) return;
    text->text = "<size=18> Combo </size> <size=20>" + std::to_string(comboCount_) + "!</size>";
    text->SetAlpha(1);
    text->gameObject->SetActive(true);
    fading_ = false;
    // Without this the wait of an earlier hit would start the fade while the newest count still
    // has show time left.
    if (comboWait_.Valid()) StopWait(comboWait_);
    platform::Handle<GameplayUI> self(this);
    comboWait_ = StartWait(comboShowTime, [self] {
        if (GameplayUI* ui = self.Get()) {
            // The wait has just ended, so its handle is dropped; the next hit would otherwise try
            // to stop a wait that is over.
            ui->comboWait_ = {};
            ui->fading_ = true;
            ui->fadeElapsed_ = 0;
        }
    });
}

void GameplayUI::Update() {
    // The wait started in OnMelee only switches the fade on; the fading itself happens here, frame
    // by frame.
    if (!fading_) return;
    fadeElapsed_ += platform::Time::DeltaTime();
    platform::Text* text = combo_text.Get();
    // Tested before the alpha is worked out, so the division below only sees an elapsed time
    // shorter than the fade, and a fade time of 0 ends at once without dividing. Halfway through
    // the fade the alpha is 0.5.
    if (fadeElapsed_ >= comboFadeTime || !text) {
        EndCombo();
        return;
    }
    text->SetAlpha(1 - fadeElapsed_ / comboFadeTime);
}

void GameplayUI::EndCombo() {
    fading_ = false;
    // The count goes back to zero at the end of the fade and not at the end of the show time,
    // which is what lets a late hit continue the combo.
    comboCount_ = 0;
    if (platform::Text* text = combo_text.Get()) text->gameObject->SetActive(false);
}
