#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/TransformationData.h"

struct TransformationElement;

// The transformation choice of the slot last loaded, stored under the selected slot as it
// changes. A part of the service hub.
class UserTransformationInventory : public platform::Behaviour {
public:
    static constexpr const char* kKey = "UserTransformation";

    int version = 1;
    // The base form at first.
    TransformationData transformationData{0, {0}};

    static platform::EngineHandle<UserTransformationInventory> instance;

    const TransformationData& GetTransformationData() const { return transformationData; }

    // The stored choice of the slot; none stored resets it to the base form.
    void Load(int slotIndex);
    void Save(int slotIndex) const;
    // Back to the base form; nothing is stored.
    void Clear() { transformationData.Clear(); }
    // Back to the base form, stored.
    void ClearTransformation();
    // Switches one level of the element on or off (another element starts from the base form)
    // and stores.
    void RegisterTransformationIndex(const TransformationElement& element, int index);
    // The element with the levels the owned amount of its item unlocks, stored; without the item
    // the choice is reset in memory only.
    void RegisterTransformation(const TransformationElement& element);

protected:
    void Awake() override;

private:
    std::string KeyName() const;
    void Store() const;
};
