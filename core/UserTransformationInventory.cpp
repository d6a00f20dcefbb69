/*
 * Keeps one transformation choice in memory and mirrors it as JSON text in the slot settings. Load
 * takes the slot from its caller, while the changing methods edit the record and then write it
 * through Store, which uses the slot selected in the hub's user data. The two meet on the same
 * slot only if the selected slot was the one loaded last.
 */
#include "core/UserTransformationInventory.h"

#include <string>

#include "core/SlotSettings.h"
#include "core/StaticComponents.h"
#include "core/TransformationElement.h"
#include "core/UserData.h"
#include "core/UserInventory.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"

platform::EngineHandle<UserTransformationInventory> UserTransformationInventory::instance;

void UserTransformationInventory::Awake() {
    // The first instance to wake stays the shared one for as long as its handle is live.
    if (!instance) instance = this;
}

std::string UserTransformationInventory::KeyName() const {
    // Version 1 gives the key "UserTransformation1"; another version reads and writes under its
    // own key and leaves the older text alone.
    return kKey + std::to_string(version);
}

void UserTransformationInventory::Load(int slotIndex) {
    const std::string text = SlotSettings::Read(KeyName(), slotIndex);
    if (!text.empty()) {
        auto read = platform::FromJsonText<TransformationData>(
            text, "the stored transformation of slot " + std::to_string(slotIndex));
        if (read) {
            transformationData = std::move(read.Value());
            return;
        }
        // Unreadable text ends in the same reset as no text, but it stays stored until the next
        // save overwrites it.
        platform::Log::Error(read.ErrorMessage());
    }
    Clear();
}

void UserTransformationInventory::Save(int slotIndex) const {
    SlotSettings::Write(KeyName(), slotIndex, platform::ToJson(transformationData).dump());
}

void UserTransformationInventory::Store() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    const CustomCharacter* slot =
        hub && hub->UserData() ? hub->UserData()->SelectedSlot() : nullptr;
    if (!slot) {
        platform::Log::Error("no slot is selected: the transformation choice is not stored");
        return;
    }
    Save(slot->slotId);
}

void UserTransformationInventory::ClearTransformation() {
    Clear();
    Store();
}

void UserTransformationInventory::RegisterTransformationIndex(const TransformationElement& element,
                                                              int index) {
    // Levels belong to one element, so those of the previous one are dropped before the new id is
    // set; the same element keeps its levels and only this index changes.
    if (transformationData.currentTransformationId != element.id) {
        Clear();
        transformationData.currentTransformationId = element.id;
    }
    transformationData.RegisterTransformationIndex(index);
    Store();
}

void UserTransformationInventory::RegisterTransformation(const TransformationElement& element) {
    Clear();
    StaticComponents* hub = StaticComponents::instance.Get();
    const APIItemInventory* item = hub && hub->UserInventory()
                                       ? hub->UserInventory()->GetItem(element.requiredItemId)
                                       : nullptr;
    if (!item) {
        platform::Log::Info("no license on Transformation");
        return;
    }
    transformationData.Register(element.id, item->amount);
    Store();
}
