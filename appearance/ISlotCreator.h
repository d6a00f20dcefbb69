#pragma once

#include <memory>

struct AlignmentProperty;
struct EssenceProperty;
struct RaceObject;
struct VocationProperty;

// The owner of the slot wizard's choices: the wizard hands each choice over and reads them back,
// so that the owner decides what a finished wizard registers.
class ISlotCreator {
public:
    virtual ~ISlotCreator() = default;
    virtual void OnSelectElement(std::shared_ptr<const RaceObject> race) = 0;
    virtual void OnSelectElement(std::shared_ptr<const AlignmentProperty> alignment) = 0;
    virtual void OnSelectElement(std::shared_ptr<const EssenceProperty> essence) = 0;
    virtual void OnSelectElement(std::shared_ptr<const VocationProperty> vocation) = 0;
    // Clears all four choices.
    virtual void OnResetComponent() = 0;
    virtual const std::shared_ptr<const RaceObject>& GetRaceProperty() const = 0;
    virtual const std::shared_ptr<const AlignmentProperty>& GetAlignmentProperty() const = 0;
    virtual const std::shared_ptr<const EssenceProperty>& GetEssenceProperty() const = 0;
    virtual const std::shared_ptr<const VocationProperty>& GetVocationProperty() const = 0;
};
