#pragma once

#include <functional>
#include <vector>

#include "match/TemplateMap.h"
#include "platform/engine/Behaviour.h"
#include "records/MapList.h"
#include "records/UserTechnique.h"

// The map picker of room creation: one row per map whose first variant may be chosen; a map with
// several variants asks for the variant in a second list, whose back button shows the maps again.
class MapSelection : public platform::Behaviour {
public:
    using SelectAction = std::function<void(const ::Map& map, int variation)>;

    float windowHeight = 260;
    SelectAction onSelectElement;
    std::vector<TemplateMapData> data;
    std::function<void()> onCloseEvent;
    std::vector<MapVariation> filteredMaps;
    MapVariation selectedVariation;

    // The picker with the maps of `mapList` that may be chosen; a chosen variant goes to
    // `onSelectElement` with its index, the back button closes it and runs `onCloseEvent`.
    void RequestMapSelection(const std::vector<MapVariation>& mapList, SelectAction onSelectElement,
                             std::function<void()> onCloseEvent);
    // A map row clicked.
    void OnSelectElement(const TemplateMapData& element, int placement);
    // A variant row clicked.
    void OnSelectMap(const TemplateMapData& element, int placement);

private:
    void OpenPicker(std::function<void(const TemplateMapData&, int)> onClick,
                    std::function<void()> onBack);
    void ShowVariants();

    // The list the maps came from, to show them again from the variant list.
    std::vector<MapVariation> mapList_;
    // The index in `selectedVariation.maps` of each variant row.
    std::vector<int> variantRows_;
};
