/*
 * Looks up characters by id, checks the inventory for an owned one and picks a random punch sound.
 */
#include "core/Orvane.h"

#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "platform/engine/Random.h"
#include "records/HyperSoulCharacter.h"

// Returns the first match, or null. The pointer leads into hyperSoulDatabase and is stale once
// that container changes.
const HyperSoulCharacter* Orvane::GetHyperSoulCharacter(int id) const {
    for (const auto& character : hyperSoulDatabase)
        if (character.characterId == id) return &character;
    return nullptr;
}

bool Orvane::AlreadyUnlockedHyperSoul() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->UserInventory()) return false;
    for (const auto& character : hyperSoulDatabase) {
        const APIItemInventory* owned = hub->UserInventory()->GetItem(character.characterId);
        // An inventory entry with amount 0 doesn't count as owned.
        if (owned && owned->amount > 0) return true;
    }
    return false;
}

platform::AudioClip SoundDatabase::GetRandomPunchFX() const {
    if (punchSounds.empty()) return {};
    // The upper bound is taken as exclusive: three sounds give 0 to 2.
    return punchSounds[static_cast<size_t>(
        platform::Random::Range(0, static_cast<int>(punchSounds.size())))];
}
