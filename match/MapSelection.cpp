/*
 * Lets the player choose a map, and then a variant when the map has several, through one shared
 * scroll window that is closed and opened again between the two lists. A request filters the maps
 * into rows, and a click comes back as a row number that is looked up in a list kept beside the
 * rows. A map with one variant is reported straight away; otherwise its variants become the new
 * rows. `data` holds the rows of whichever list was filled last, so rows and lookup list must be
 * rebuilt together.
 */
#include "match/MapSelection.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "platform/engine/GameObject.h"
#include "ui/DynamicScrollWindow.h"

namespace {

// Maps shown side by side in the picker.
constexpr float kVisibleMaps = 3;

// Closes the picker, then runs `then`.
void ClosePicker(std::function<void()> then) {
    // With no window there is nothing to close, so `then` runs at once and the choice still goes
    // through.
    if (DynamicScrollWindow* popup = DynamicScrollWindow::Instance())
        popup->ExternalClose(std::move(then));
    else if (then)
        then();
}

}  // namespace

void MapSelection::RequestMapSelection(const std::vector<MapVariation>& mapList,
                                       SelectAction onSelect, std::function<void()> onClose) {
    onSelectElement = std::move(onSelect);
    onCloseEvent = std::move(onClose);
    mapList_ = mapList;
    filteredMaps.clear();
    data.clear();
    for (const MapVariation& entry : mapList) {
        const ::Map* first = entry.GetMap(0);
        // A skipped entry gets no row, and `filteredMaps` and `data` stay in step: with maps A, B
        // and C, where B is not selectable, row 1 is C in both.
        if (!first || !first->isSelectable) continue;
        filteredMaps.push_back(entry);
        data.push_back({entry.icon, TranslateHandler::GetMessage(first->tittleHash),
                        TranslateHandler::GetMessage(first->descriptionHash)});
    }
    platform::Handle<MapSelection> self(this);
    OpenPicker(
        [self](const TemplateMapData& row, int placement) {
            if (MapSelection* picker = self.Get()) picker->OnSelectElement(row, placement);
        },
        [self] {
            MapSelection* picker = self.Get();
            if (picker && picker->onCloseEvent) picker->onCloseEvent();
        });
}

void MapSelection::OpenPicker(std::function<void(const TemplateMapData&, int)> onClick,
                              std::function<void()> onBack) {
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (!popup) return;
    popup->RegisterTemplate(TemplateMap::kTemplateName);
    popup->SetHorizontal();
    popup->OverrideLimit(Limit::ElementCount, kVisibleMaps);
    popup->OverrideOffset({0, 20});
    if (ScrollWindowController* window = popup->Window())
        window->OverrideScrollOffset({0, 0}, OverrideVector::Y);
    platform::Handle<MapSelection> self(this);
    platform::Handle<DynamicScrollWindow> list(popup);
    // The picker or the window may be gone when this runs, hence the two handles. The rows are
    // read from `data` at that moment, not when the window was asked to open.
    popup->ExternalOpen([self, list, onClick, onBack] {
        MapSelection* picker = self.Get();
        DynamicScrollWindow* popup = list.Get();
        if (!picker || !popup) return;
        popup->Request(picker->windowHeight, false);
        popup->ConfigureBackButton([onBack] {
            if (onBack) onBack();
        });
        if (popup->UI()) popup->UI()->SetTittle(TranslateHandler::GetMessage("mapSelection"));
        popup->RequestWindow<TemplateMapManager>(picker->data, onClick, true);
        popup->Centralize();
    });
}

void MapSelection::OnSelectElement(const TemplateMapData& /*element*/, int placement) {
    SoundManager::ButtonClick();
    if (placement < 0 || placement >= static_cast<int>(filteredMaps.size())) return;
    platform::Handle<MapSelection> self(this);
    ClosePicker([self, placement] {
        MapSelection* picker = self.Get();
        if (!picker) return;
        const MapVariation& entry = picker->filteredMaps[placement];
        // The count includes variants that may not be chosen: a map with two variants, one of them
        // selectable, still gets a second list, with one row.
        if (entry.maps.size() > 1) {
            picker->selectedVariation = entry;
            picker->ShowVariants();
        } else if (picker->onSelectElement) {
            picker->onSelectElement(entry.maps.front(), 0);
        }
    });
}

void MapSelection::ShowVariants() {
    data.clear();
    variantRows_.clear();
    for (size_t i = 0; i < selectedVariation.maps.size(); ++i) {
        const ::Map& variant = selectedVariation.maps[i];
        if (!variant.isSelectable) continue;
        // Hidden variants leave gaps that the row number lacks. With variants 0, 1 and 2, where 1
        // is hidden, this holds {0, 2}, so a click on row 1 reports variation 2.
        variantRows_.push_back(static_cast<int>(i));
        data.push_back({variant.icon, TranslateHandler::GetMessage(variant.themeHash),
                        TranslateHandler::GetMessage(variant.descriptionHash)});
    }
    platform::Handle<MapSelection> self(this);
    OpenPicker(
        [self](const TemplateMapData& row, int placement) {
            if (MapSelection* picker = self.Get()) picker->OnSelectMap(row, placement);
        },
        [self] {
            MapSelection* picker = self.Get();
            if (!picker) return;
            // The maps again, with the same callbacks.
            std::vector<MapVariation> maps = picker->mapList_;
            // `maps` is a copy because the call assigns `mapList_` and should not read its
            // argument from the member it is writing.
            picker->RequestMapSelection(maps, picker->onSelectElement, picker->onCloseEvent);
        });
}

void MapSelection::OnSelectMap(const TemplateMapData& /*element*/, int placement) {
    if (placement < 0 || placement >= static_cast<int>(variantRows_.size())) return;
    const int variation = variantRows_[placement];
    platform::Handle<MapSelection> self(this);
    ClosePicker([self, variation] {
        MapSelection* picker = self.Get();
        if (!picker || !picker->onSelectElement) return;
        const ::Map* map = picker->selectedVariation.GetMap(variation);
        if (map) picker->onSelectElement(*map, variation);
    });
}
