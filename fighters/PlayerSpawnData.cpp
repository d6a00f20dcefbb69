/*
 * Converts a fighter's creation values between a positional list of typed network values and named
 * fields. One table indexed by stream position drives both directions: Read walks it to fill
 * members and Write walks it to emit them, so both use the same order. A place without a member is
 * still type-checked on reading and is written as an empty string or a zero, which keeps the
 * places after it at their positions.
 */
#include "fighters/PlayerSpawnData.h"

#include <variant>

#include "platform/engine/Log.h"

namespace {

// Each place of the stream: its name in log lines and the member it fills (none: dropped).
struct Place {
    const char* name;
    std::variant<std::monostate, std::string PlayerSpawnData::*, int PlayerSpawnData::*> member;
    // Must agree with the member's type, because Read checks the incoming type by this flag but
    // picks String() or Int() by the member's alternative. For a place without a member it is the
    // sole record of the type.
    bool isString;
};

// Row order is the stream format: row i describes value i, so moving or removing a row changes
// what both ends exchange. A list with fewer than kCount rows would still compile and leave rows
// with a null name at the end.
const Place kPlaces[PlayerSpawnData::kCount] = {
    {"user name", &PlayerSpawnData::userName, true},
    {"network id", &PlayerSpawnData::networkId, false},
    {"team", &PlayerSpawnData::userTeam, true},
    {"upgrades", &PlayerSpawnData::upgradeData, true},
    {"layer", &PlayerSpawnData::rendererLayer, false},
    {"outfit", &PlayerSpawnData::outfitData, true},
    {"techniques", &PlayerSpawnData::techniqueData, true},
    {"transformation levels", &PlayerSpawnData::transformationData, true},
    {"idle animation", &PlayerSpawnData::idleAnimation, false},
    {"charge animation", &PlayerSpawnData::chargeAnimation, false},
    {"run animation", &PlayerSpawnData::runAnimation, false},
    {"unused 12", std::monostate{}, false},
    {"unused 13", std::monostate{}, false},
    {"unused 14", std::monostate{}, true},
    {"base attributes", &PlayerSpawnData::attributeData, true},
    {"attribute points", &PlayerSpawnData::characterAttribute, true},
    {"target transformation", &PlayerSpawnData::targetTransformation, false},
    {"race id", &PlayerSpawnData::raceId, false},
    {"alignment id", &PlayerSpawnData::alignmentId, false},
    {"vocation id", &PlayerSpawnData::vocationId, false},
    {"slot name", &PlayerSpawnData::slotName, true},
    {"privilege", &PlayerSpawnData::privilege, false},
    {"transformation id", &PlayerSpawnData::transformationId, false},
    {"guild name", &PlayerSpawnData::clanName, true},
    {"unused 25", std::monostate{}, false},
};

}  // namespace

PlayerSpawnData PlayerSpawnData::Read(const platform::NetArgs& values) {
    PlayerSpawnData data;
    if (values.size() < kCount)
        platform::Log::Warning("fighter creation: ", values.size(), " of ", kCount,
                               " values; the missing ones keep their defaults");
    // Bounded by both sizes: with 20 values, rows 0 to 19 are read, and the slot name and
    // everything after it keep their defaults.
    for (size_t i = 0; i < kCount && i < values.size(); ++i) {
        const Place& place = kPlaces[i];
        const platform::NetValue& value = values[i];
        const platform::NetType expected =
            place.isString ? platform::NetType::String : platform::NetType::Int;
        if (value.Type() != expected) {
            platform::Log::Warning("fighter creation: value ", i + 1, " (", place.name,
                                   ") has type ", platform::NetTypeName(value.Type()),
                                   ", expected ", platform::NetTypeName(expected),
                                   "; its default is used");
            continue;
        }
        if (auto* s = std::get_if<std::string PlayerSpawnData::*>(&place.member))
            data.** s = value.String();
        else if (auto* n = std::get_if<int PlayerSpawnData::*>(&place.member))
            data.** n = value.Int();
    }
    return data;
}

platform::NetArgs PlayerSpawnData::Write() const {
    platform::NetArgs values;
    values.reserve(kCount);
    // The result has kCount values whatever the fields hold, so Read accepts it without a warning.
    for (const Place& place : kPlaces) {
        if (auto* s = std::get_if<std::string PlayerSpawnData::*>(&place.member))
            values.emplace_back(this->**s);
        else if (auto* n = std::get_if<int PlayerSpawnData::*>(&place.member))
            values.emplace_back(static_cast<int32_t>(this->**n));
        else if (place.isString)
            values.emplace_back(std::string());
        else
            values.emplace_back(int32_t{0});
    }
    return values;
}
