/*
 * Stores text per slot and account in the player preferences, with each read falling back to the
 * older key form and moving what it finds there.
 */
#include "core/SlotSettings.h"

#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"

using platform::PlayerPrefs;

namespace SlotSettings {

std::string AccountKey() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->UserProfile() ? hub->UserProfile()->socialKey : std::string();
}

// With slot 1 and account "2ab" the ending is "1:2ab", with slot 12 and account "ab" it is
// "12:ab"; LegacyKey gives "12ab" for both.
std::string Key(std::string_view name, int slotId) {
    return std::string(name) + std::to_string(slotId) + ":" + AccountKey();
}

std::string LegacyKey(std::string_view name, int slotId) {
    return std::string(name) + std::to_string(slotId) + AccountKey();
}

std::string Read(std::string_view name, int slotId) {
    const std::string key = Key(name, slotId);
    // A value under the new key wins, so after a Write any older one is ignored.
    if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetString(key);
    const std::string legacy = LegacyKey(name, slotId);
    if (!PlayerPrefs::HasKey(legacy)) return {};
    std::string text = PlayerPrefs::GetString(legacy);
    // The copy is stored before the old entry is deleted, so the text is under one of the keys
    // throughout.
    PlayerPrefs::SetString(key, text);
    PlayerPrefs::DeleteKey(legacy);
    platform::Log::Info("moved the stored ", name, " of slot ", slotId, " to its new key");
    return text;
}

void Write(std::string_view name, int slotId, std::string_view text) {
    PlayerPrefs::SetString(Key(name, slotId), text);
}

}  // namespace SlotSettings
