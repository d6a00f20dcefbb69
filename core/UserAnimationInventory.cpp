/*
 * Resolves which variant of an animation kind to use, from the slot's own choices laid over
 * authored defaults. Load replaces the choices with those stored for a slot, and Register changes
 * one and writes the whole list back under the selected slot. The defaults are only read here and
 * are not part of what Save writes.
 */
#include "core/UserAnimationInventory.h"

#include <algorithm>
#include <string>

#include "core/SlotSettings.h"
#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"

platform::EngineHandle<UserAnimationInventory> UserAnimationInventory::instance;

void UserAnimationInventory::Awake() {
    if (!instance) instance = this;
}

std::string UserAnimationInventory::KeyName() const {
    return kKey + std::to_string(version);
}

void UserAnimationInventory::Load(int slotIndex) {
    // Cleared first, so missing or unreadable text leaves the slot with the authored defaults
    // instead of the previous slot's choices.
    userAnimations.clear();
    const std::string text = SlotSettings::Read(KeyName(), slotIndex);
    if (text.empty()) return;
    auto read = platform::FromJsonText<std::vector<UserAnimation>>(
        text, "the stored animation variants of slot " + std::to_string(slotIndex));
    if (!read) {
        // The stored text is left alone here; the next successful save writes the list in memory
        // over it.
        platform::Log::Error(read.ErrorMessage());
        return;
    }
    userAnimations = std::move(read.Value());
}

void UserAnimationInventory::Save(int slotIndex) const {
    SlotSettings::Write(KeyName(), slotIndex, platform::ToJson(userAnimations).dump());
}

void UserAnimationInventory::Register(AnimationType type, int animationIndex) {
    auto it = std::find_if(userAnimations.begin(), userAnimations.end(),
                           [type](const UserAnimation& a) { return a.type == type; });
    if (it != userAnimations.end()) userAnimations.erase(it);
    // The new choice goes to the end, so the list follows the order of the latest changes and not
    // the order of the kinds.
    userAnimations.emplace_back(type, animationIndex);
    StaticComponents* hub = StaticComponents::instance.Get();
    const CustomCharacter* slot =
        hub && hub->UserData() ? hub->UserData()->SelectedSlot() : nullptr;
    // Without a selected slot the choice still holds in memory, but the next Load discards it.
    if (slot)
        Save(slot->slotId);
    else
        platform::Log::Error("no slot is selected: the animation variants are not stored");
}

const UserAnimation* UserAnimationInventory::GetUserAnimation(AnimationType type) const {
    for (const auto& entry : userAnimations)
        if (entry.type == type) return &entry;
    return nullptr;
}

const UserAnimation* UserAnimationInventory::GetDefaultAnimation(AnimationType type) const {
    for (const auto& entry : defaultAnimations)
        if (entry.type == type) return &entry;
    return nullptr;
}

// A choice beats the default, and the default beats the fallback. With default 3 and choice 2 the
// result is 2; without the choice it is 3; with neither it is 1, and the warning is logged on each
// such call.
int UserAnimationInventory::GetAnimation(AnimationType type) const {
    if (const UserAnimation* chosen = GetUserAnimation(type)) return chosen->animationIndex;
    if (const UserAnimation* authored = GetDefaultAnimation(type)) return authored->animationIndex;
    platform::Log::Warning("no animation variant of kind ", static_cast<int>(type),
                           " is authored; variant ", kFallbackAnimation, " is used");
    return kFallbackAnimation;
}
