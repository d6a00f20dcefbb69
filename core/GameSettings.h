#pragma once

#include <memory>
#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "records/TransformationElement.h"

struct RaceObject;
struct VocationProperty;

// Start-up data of the web backend and the authored races, vocations, transformations and game
// modes; the races, vocations and transformations are here so far, the rest comes with the game
// settings.
class GameSettings : public platform::Behaviour {
public:
    // The most character slots an account keeps on a device.
    static constexpr int MAX_CUSTOM_SLOT = 3;

    // The playable races, each with its id (races.json).
    std::vector<std::shared_ptr<const RaceObject>> raceDatabase;
    // The authored vocations, in order (vocations.json).
    std::vector<std::shared_ptr<const VocationProperty>> vocationDatabase;
    // The item-unlocked transformations of each vocation (static_components.json).
    std::vector<TransformationElement> transformations;

    const std::vector<std::shared_ptr<const RaceObject>>& RaceDatabase() const {
        return raceDatabase;
    }
    // The first race whose id equals, or none.
    const RaceObject* GetRace(int id) const { return FindRace(id).get(); }
    // The same, shared with the content, for holders that keep it.
    std::shared_ptr<const RaceObject> FindRace(int id) const;
    // The race at that position of the list, or none.
    const RaceObject* GetRaceByIndex(int index) const;
    // The record of that vocation, or none.
    const VocationProperty* GetVocation(::Vocation vocation) const;
    // In authored order: the default vocations and those whose unlocking item the account owns
    // with an amount above 0.
    std::vector<std::shared_ptr<const VocationProperty>> GetAvaiableVocations() const;
    // The transformations of one vocation, in authored order.
    std::vector<const TransformationElement*> GetTransformations(::Vocation vocation) const;

    // The configured values of static_components.json.
    template <class V>
    void Fields(V& v) {
        v("transformations", transformations);
    }
};
