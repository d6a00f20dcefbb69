#pragma once

#include <string>
#include <vector>

#include "records/CustomRectData.h"
#include "records/ItemEnums.h"

// One level of an item-unlocked transformation, as its row in the level menu shows it.
struct TransformationInfo {
    std::string tittleHash;
    std::string descriptionHash;
    IconData icon;
    // False: the level cannot be enabled.
    bool unlocked = false;
    // How many of the element's required item the player must own for this level.
    int amountRequired = 0;

    const std::string& TittleHash() const { return tittleHash; }
    const std::string& DescriptionHash() const { return descriptionHash; }
    const IconData& Icon() const { return icon; }
    bool Unlocked() const { return unlocked; }
    int AmountRequired() const { return amountRequired; }

    template <class V>
    void Fields(V& v) {
        v("tittleHash", tittleHash);
        v("descriptionHash", descriptionHash);
        v("icon", icon);
        v("unlocked", unlocked);
        v("amountRequired", amountRequired);
    }
};

// A transformation that an owned item unlocks, for the slots of one vocation; its levels in order,
// the first being level 1.
struct TransformationElement {
    int id = 0;
    ::Vocation requiredVocation = ::Vocation::None;
    int requiredItemId = 0;
    std::string tittleHash;
    std::string descriptionHash;
    IconData icon;
    // False: none of its levels can be enabled.
    bool unlocked = false;
    std::vector<TransformationInfo> transformationData;

    int Id() const { return id; }
    ::Vocation RequiredVocation() const { return requiredVocation; }
    int RequiredItemId() const { return requiredItemId; }
    const std::string& TittleHash() const { return tittleHash; }
    const std::string& DescriptionHash() const { return descriptionHash; }
    const IconData& Icon() const { return icon; }
    bool Unlocked() const { return unlocked; }
    const std::vector<TransformationInfo>& TransformationData() const { return transformationData; }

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
