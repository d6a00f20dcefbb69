#pragma once

#include <vector>

#include "core/WebRecords.h"
#include "records/TransformationSettings.h"

// A server character the account owns. Lookups return the first match.
struct UserCharacter {
    int character_id = 0;
    // The equipped skin.
    int character_skin_id = 0;
    int score = 0;
    int xp = 0;
    int kill = 0;
    int death = 0;
    std::vector<TransformationSettings> transformationSettings;
    std::vector<APICharacterUpgrade> upgradeData;
    std::vector<APITransformation> transformationData;
    // The catalogue record.
    SingleAPICharacter characterData;
    // The equipped skin.
    APICharacterSkin characterSkin;

    // The upgrade of that attribute, or none.
    const APICharacterUpgrade* GetUpgrade(AttributeType type) const;
    // The level of the first bought transformation line; 0 without one.
    int GetTransformationIndex() const;
    int GetCurrentTransformation() const { return GetTransformationIndex(); }
    // The levels of the first transformation line; 0 without one.
    int GetMaxTransformation() const;
    const TransformationSettings* GetTransformationSettings(int type) const;
    // The levels of that line; 0 without it.
    int GetCharacterMaxTransformation(int type) const;
    bool IsTransformationAvaiable(int type) const;
    Race GetRace() const { return characterData.data.race; }

    template <class V>
    void Fields(V& v) {
        v("character_id", character_id);
        v("skin_id", character_skin_id);
        v("score", score);
        v("xp", xp);
        v("kill", kill);
        v("death", death);
        v("transformation_settings", transformationSettings);
        v("inventory_upgrade", upgradeData);
        v("transformation_inventory", transformationData);
        v("character", characterData);
        v("skin", characterSkin);
    }
};
