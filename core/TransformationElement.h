#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "records/ItemEnums.h"

// One level of an item-unlocked transformation, as its shop shows it.
struct TransformationLevel {
    std::string tittleHash;
    std::string descriptionHash;
    platform::Sprite icon;
    bool unlocked = false;
    int amountRequired = 0;

    template <class V>
    void Fields(V& v) {
        v("tittleHash", tittleHash);
        v("descriptionHash", descriptionHash);
        v("icon", icon);
        v("unlocked", unlocked);
        v("amountRequired", amountRequired);
    }
};

// An authored transformation that an item unlocks, for one vocation.
struct TransformationElement {
    int id = 0;
    ::Vocation requiredVocation = ::Vocation::None;
    int requiredItemId = 0;
    std::string tittleHash;
    std::string descriptionHash;
    platform::Sprite icon;
    bool unlocked = false;
    std::vector<TransformationLevel> transformationData;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("requiredVocation", requiredVocation);
        v("requiredItemId", requiredItemId);
        v("tittleHash", tittleHash);
        v("descriptionHash", descriptionHash);
        v("icon", icon);
        v("unlocked", unlocked);
        v("transformationData", transformationData);
    }
};
