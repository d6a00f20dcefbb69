#pragma once

#include <string>
#include <string_view>

// The stored values of a character slot, under a name, the slot id and the signed-in account's
// key. A separator stands between the slot id and the account key, so that slot 1 of an account
// whose key begins with a digit and slot 12 of another never share a key. Values that an earlier
// build stored under the joined key (no separator) are moved to the new key the first time they
// are read.
namespace SlotSettings {

// The signed-in account's key (`UserProfile.socialKey`); empty before sign-in.
std::string AccountKey();
// name + slot id + ":" + account key.
std::string Key(std::string_view name, int slotId);
// name + slot id + account key, as earlier builds stored it.
std::string LegacyKey(std::string_view name, int slotId);
// The stored text, empty when there is none.
std::string Read(std::string_view name, int slotId);
void Write(std::string_view name, int slotId, std::string_view text);

}  // namespace SlotSettings
