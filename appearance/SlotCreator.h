#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appearance/TemplateSlotElement.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class ISlotCreator;
struct VocationProperty;

// The race, alignment and vocation steps of a new slot, in the shared list popup: one list of
// choices per step, a footer button that goes on once a choice is made and the popup's back
// button that returns to the race step. The choices are kept by the owner (ISlotCreator); the
// wizard ends through `onFinishEvent` (the popup stays open for the owner to close) or, from its
// first step, through `onCloseEvent` once the popup has closed.
class SlotCreator : public platform::Behaviour {
public:
    using Action = std::function<void()>;

    float windowHeight = 260;
    platform::Handle<TemplateSlotElement> selectedElement;
    Action onCloseEvent;
    Action onFinishEvent;
    std::vector<std::shared_ptr<const VocationProperty>> avaiableVocations;

    // The owner of the choices, or none once it has gone.
    ISlotCreator* IInterface() const;

    void Open(Action onClose, Action onFinish, ISlotCreator& owner);
    void RequestRace();
    void RequestAlignment();
    void RequestVocation();
    void RequestRegisterSlot();
    void OnSelectRace(const GenericData& row, int index);
    void OnSelectAlignment(const GenericData& row, int index);
    void OnSelectVocation(const GenericData& row, int index);

    // The popup's title and list of choice rows.
    void UpdateWindow(const std::string& tittle, const std::vector<GenericData>& rows,
                      std::function<void(const GenericData&, int)> onClick);
    // The same through the popup's first fill, which sizes the window.
    void ConfigureWindow(const std::string& tittle, const std::vector<GenericData>& rows,
                         std::function<void(const GenericData&, int)> onClick);
    // One footer button in place of the popup's others.
    void CreateSelectOption(const std::string& tittle, Action onSelect, bool interactable);
    // The row at that place, the row chosen before back to its default background.
    TemplateSlotElement* GetElement(int index);

private:
    void OpenRaceStep();
    std::vector<GenericData> Races() const;
    platform::Handle<platform::Behaviour> owner_;
};
