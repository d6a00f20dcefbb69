/*
 * Describes preset characters as records whose outfit is nested: a list of outfits, each with
 * parts, each with a list of elements. Fields exposes that nested form to a visitor, while
 * GetOufit gives the flat list.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "records/InventoryElement.h"
#include "records/LocalTechniqueData.h"

struct LocalTechniqueData;

// A preset character template.
struct BaseCharacter {
    int characterId = 0;
    std::string characterName;
    platform::Sprite characterIcon;
    platform::Sprite characterFaceset;
    std::vector<BaseOutfit> characterOutfit;
    std::vector<LocalTechniqueData> techniques;

    // Lets a derived object such as Character be deleted through a BaseCharacter pointer.
    // Declaring it also suppresses the implicit move operations, so moving a preset copies its
    // lists.
    virtual ~BaseCharacter() = default;

    int CharacterId() const { return characterId; }
    const std::string& CharacterName() const { return characterName; }
    const platform::Sprite& CharacterIcon() const { return characterIcon; }
    const platform::Sprite& CharacterFaceset() const { return characterFaceset; }
    const std::vector<BaseOutfit>& CharacterOutfit() const { return characterOutfit; }
    const std::vector<LocalTechniqueData>& Techniques() const { return techniques; }

    // Every element of every outfit part, in list order, flattened into a new list.
    std::vector<InventoryElement> GetOufit() const {
        std::vector<InventoryElement> elements;
        // Elements are copied, duplicates included, so changing the result leaves the preset as it
        // was. Two outfits of one part each, with 3 and 2 elements, give 5.
        for (const auto& outfit : characterOutfit)
            for (const auto& part : outfit.outfit)
                elements.insert(elements.end(), part.data.begin(), part.data.end());
        return elements;
    }

    template <class V>
    void Fields(V& v) {
        v("characterId", characterId);
        v("characterName", characterName);
        v("characterIcon", characterIcon);
        v("characterFaceset", characterFaceset);
        v("characterOutfit", characterOutfit);
        v("techniques", techniques);
    }
};

// A preset of the hub's character list.
struct Character : BaseCharacter {};
