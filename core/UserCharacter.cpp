/*
 * Answers questions about an owned character by searching the lists the server sent with it.
 * Nothing is changed, and a missing entry gives null or 0. Returned pointers refer to elements of
 * this record's vectors, so they last only as long as those vectors stay unchanged.
 */
#include "core/UserCharacter.h"

const APICharacterUpgrade* UserCharacter::GetUpgrade(AttributeType type) const {
    for (const auto& upgrade : upgradeData)
        if (upgrade.upgradeType == type) return &upgrade;
    return nullptr;
}

int UserCharacter::GetTransformationIndex() const {
    return transformationData.empty() ? 0 : transformationData.front().index;
}

int UserCharacter::GetMaxTransformation() const {
    return transformationSettings.empty() ? 0 : transformationSettings.front().MaxTransformation;
}

const TransformationSettings* UserCharacter::GetTransformationSettings(int type) const {
    for (const auto& settings : transformationSettings)
        if (settings.Type == type) return &settings;
    return nullptr;
}

int UserCharacter::GetCharacterMaxTransformation(int type) const {
    const TransformationSettings* settings = GetTransformationSettings(type);
    return settings ? settings->MaxTransformation : 0;
}

bool UserCharacter::IsTransformationAvaiable(int type) const {
    // A line that is absent and a line whose maximum is 0 both count as unavailable.
    return GetCharacterMaxTransformation(type) > 0;
}
