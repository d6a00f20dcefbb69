/*
 * Builds the slot screens' templates in code and connects them to the menus. The builders lay out
 * a slot card, a choice row and the manager object, and are registered under the names by which
 * the screens load them. The lobby and title windows are registered a second time with a wrapper
 * that builds the original window and then fills in its slot callbacks. Those callbacks are the
 * route from the menus into SlotManager. The menu templates must already be registered when
 * RegisterSlotTemplates runs.
 */
#include "appearance/SlotTemplates.h"

#include <functional>
#include <memory>

#include "appearance/OutfitAnalyser.h"
#include "appearance/OutfitPoolingUI.h"
#include "appearance/SlotCreator.h"
#include "appearance/SlotEditor.h"
#include "appearance/SlotManager.h"
#include "appearance/SlotScreenParts.h"
#include "appearance/TemplateSlot.h"
#include "appearance/TemplateSlotElement.h"
#include "core/CustomCharacter.h"
#include "core/LobbyManager.h"
#include "core/PatcherManager.h"
#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/TemplateParts.h"

using platform::GameObject;
using platform::Handle;
using platform::RectTransform;
using template_parts::AddButton;
using template_parts::AddImage;
using template_parts::AddText;
using template_parts::Child;
using template_parts::Inset;
using template_parts::Root;

namespace {

// Rows of the horizontal lists: their width is the list's row size.
constexpr float kCardWidth = 130;
// Used for both the rect and the layout's minimum width, which have to agree for the row to keep
// its size in the list.
constexpr float kChoiceWidth = 120;

// Works for any row type with an OnClick. The listener holds a handle, so a click that arrives
// after the row is destroyed is ignored.
template <class Row>
platform::Button* RowButton(RectTransform* rect, Row* row, const char* sprite) {
    platform::Button* button = AddButton(rect, sprite);
    Handle<Row> handle(row);
    button->onClick.Add([handle] {
        if (Row* r = handle.Get()) r->OnClick();
    });
    return button;
}

// A strip hung from the parent's top edge, `top` units down. It stretches with the parent and is 8
// narrower, 4 on each side: in a card 130 wide it is 122. The offset is negated because y grows
// upwards.
RectTransform* Band(RectTransform* parent, const char* name, float top, float height) {
    RectTransform* band = Child(parent, name);
    band->SetAnchors({0, 1}, {1, 1});
    band->pivot = {0.5f, 1};
    band->sizeDelta = {-8, height};
    band->anchoredPosition = {0, -top};
    return band;
}

// The bands are stacked by hand within the height of 200: title 6 to 26, outfit 28 to 148,
// description 150 to 194. Changing one height means moving the bands below it.
void BuildCard(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {kCardWidth, 200};
    auto* card = root.AddComponent<TemplateSlot>();
    card->horizontal = true;
    card->source = TemplateSlot::kTemplateName;
    root.AddComponent<platform::LayoutElement>()->minWidth = kCardWidth;
    card->button = RowButton(rect, card, "ui/list-row");
    card->tittle_text = AddText(Band(rect, "Tittle", 6, 20), 12, platform::TextAlignment::Center);
    RectTransform* spot = Band(rect, "Outfit", 28, 120);
    card->_pooling = spot;
    RectTransform* standIn = Child(spot, "Stand-in");
    standIn->sizeDelta = {64, 64};
    platform::Image* picture = AddImage(standIn, "");
    // The picture lies over the row's button, so it must not take the pointer from it.
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    card->standIn_image = picture;
    // The slot's character, standing in the band with its feet low in it.
    OutfitPoolingUI* figure = OutfitPoolingUI::Create("Figure", spot, {kCardWidth - 8, 120});
    figure->offset = {{0, -50}, {0, 0}};
    // The card draws through this function and needs to know nothing of the figure. The handle
    // covers a figure destroyed before the card draws.
    card->drawOutfit = [figure = Handle<OutfitPoolingUI>(figure)](
                           RectTransform&, const std::vector<InventoryElement>& inventory,
                           const Database* outfitDatabase) {
        OutfitPoolingUI* drawing = figure.Get();
        if (!drawing) return;
        // A card whose race was not found has no database, and without one the items cannot be
        // drawn. Clearing also removes what the figure showed before.
        if (inventory.empty() || !outfitDatabase)
            drawing->Clear();
        else
            drawing->Configure(inventory, *outfitDatabase, ItemType::None);
    };
    card->description_text =
        AddText(Band(rect, "Description", 150, 44), 9, platform::TextAlignment::Top);
}

// Same stacking in a height of 180: picture 8 to 78, title 82 to 102, description from 106 down to
// a margin of 6.
void BuildChoice(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {kChoiceWidth, 180};
    auto* row = root.AddComponent<TemplateSlotElement>();
    row->horizontal = true;
    row->source = TemplateSlotElement::kTemplateName;
    row->defaultBackground = "ui/list-row";
    row->selectedBackground = "ui/tab-selected";
    root.AddComponent<platform::LayoutElement>()->minWidth = kChoiceWidth;
    platform::Button* button = RowButton(rect, row, "ui/list-row");
    row->button = button;
    // The row's background is the button's own image, so both refer to one graphic. The cast gives
    // null if the button's target is not an Image.
    row->background_image = dynamic_cast<platform::Image*>(button->targetGraphic.Get());
    RectTransform* iconArea = Band(rect, "Picture", 8, 70);
    RectTransform* icon = Child(iconArea, "Icon");
    platform::Image* image = AddImage(icon, "");
    image->raycastTarget = false;
    image->preserveAspect = true;
    row->icon_image = image;
    row->tittle_text = AddText(Band(rect, "Tittle", 82, 20), 12, platform::TextAlignment::Center);
    RectTransform* description = Child(rect, "Description");
    Inset(description, 6, 6, 106, 6);
    row->description_text = AddText(description, 9, platform::TextAlignment::Top);
}

// All the slot components share one object. SlotManager::Instance() looks for the manager on the
// root, and the wizard has to be assigned here because OnInputCharacterDescription stops without
// it.
void BuildSlotManager(GameObject& root) {
    auto* manager = root.AddComponent<SlotManager>();
    manager->_slotCreator = root.AddComponent<SlotCreator>();
    root.AddComponent<SlotEditor>();
    root.AddComponent<OutfitAnalyser>();
}

// The menu's windows, built before the slots, ask them for the account's slots.
template <class Window, class Connect>
void ConnectMenuWindow(const char* name, Connect connect) {
    // A window not registered yet is left unconnected without a message, which is why the order of
    // registration matters.
    const platform::Template* authored = platform::Resources::Load(name);
    if (!authored) return;
    // Copied because the new registration takes the same name. The wrapper builds from its own
    // copy and so does not depend on the entry it replaces.
    platform::Template window = *authored;
    platform::Resources::Register(name, [window, connect](GameObject& root) {
        // The window must be built before its component can be found and connected.
        window.Build(root);
        if (auto* component = root.GetComponent<Window>()) connect(*component);
    });
}

using slot_screens::Slots;

// Both functions look things up when they are called, so the lobby sees the slots as they are at
// that time and not as they were at registration.
void ConnectLobby(LobbyManager& lobby) {
    lobby.slotState = [] {
        UserData* slots = Slots();
        // Missing user data counts as having no slots. The selection is tested last, so
        // NoSelection means that slots exist but none is chosen.
        if (!slots || slots->characterData.empty()) return LobbyManager::SlotState::NoSlot;
        if (!slots->selectedSlot) return LobbyManager::SlotState::NoSelection;
        return LobbyManager::SlotState::Ready;
    };
    platform::Handle<LobbyManager> self(&lobby);
    lobby.openSlots = [self] {
        SlotManager* screens = SlotManager::Instance();
        if (!screens) return;
        // The player may take long to choose, so the lobby is held by a handle and a window closed
        // meanwhile is not called.
        screens->Open([self](std::shared_ptr<CustomCharacter> slot) {
            if (LobbyManager* window = self.Get()) window->OnSelectCharacterSlot(std::move(slot));
        });
    };
}

// Tells the title whether creation has started. True means `onCreated` follows once the slot
// exists; false means there is user data with slots already, no user data or no slot screens, and
// `onCreated` will not be called.
void ConnectTitle(PatcherManager& title) {
    title.createFirstSlot = [](std::function<void()> onCreated) {
        UserData* slots = Slots();
        SlotManager* screens =
            slots && slots->characterData.empty() ? SlotManager::Instance() : nullptr;
        if (!screens) return false;
        screens->RequestCreateFirstSlot([onCreated](std::shared_ptr<CustomCharacter> slot) {
            UserData* kept = Slots();
            if (!slot || !kept) return;
            // CreateSlot leaves a first slot unselected, so it is set here, before `onCreated`
            // lets the title go on.
            kept->SetSlot(*slot);
            if (onCreated) onCreated();
        });
        return true;
    };
}

}  // namespace

// The two Connect calls wrap templates that have to be present already, so this runs after the
// menu windows are registered and before they are built.
void RegisterSlotTemplates() {
    platform::Resources::Register(TemplateSlot::kTemplateName, BuildCard);
    platform::Resources::Register(TemplateSlotElement::kTemplateName, BuildChoice);
    platform::Resources::Register(SlotManager::kTemplateName, BuildSlotManager);
    ConnectMenuWindow<LobbyManager>(LobbyManager::kTemplateName, ConnectLobby);
    ConnectMenuWindow<PatcherManager>(PatcherManager::kTemplateName, ConnectTitle);
}
