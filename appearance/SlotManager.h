#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appearance/ISlotCreator.h"
#include "appearance/TemplateSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

struct CustomCharacter;
struct FlexibleInputSettings;
class SlotCreator;

// The account's character slots as a row of cards in the list popup, and the making of new ones:
// a name and a description in the dialog, then the race, alignment and vocation wizard, then the
// slot with its race's default outfit. The menus open it; the lobby lists the slots (Open), the
// title menu makes the first slot (RequestCreateFirstSlot). The wizard's choices are kept here.
class SlotManager : public platform::Behaviour, public ISlotCreator {
public:
    static constexpr const char* kTemplateName = "Slot Manager";
    using SlotAction = std::function<void(std::shared_ptr<CustomCharacter>)>;

    // Name and description limits, in UTF-16 code units.
    static constexpr int kNameMin = 3;
    static constexpr int kNameMax = 12;
    static constexpr int kDescriptionMin = 10;
    static constexpr int kDescriptionMax = 100;
    // Characters a name may not hold.
    static constexpr const char* kRefusedInName = "/<";

    platform::Handle<SlotCreator> _slotCreator;
    float windowHeight = 260;
    std::string targetName;
    std::string targetDescription;
    std::shared_ptr<const RaceObject> raceProperty;
    std::shared_ptr<const AlignmentProperty> alignmentProperty;
    std::shared_ptr<const EssenceProperty> essenceProperty;
    std::shared_ptr<const VocationProperty> vocationProperty;
    // The cards of the list.
    std::vector<TemplateSlotData> data;
    // The list offers "newSlot".
    bool enabledToCreateSlot = false;
    // Receives the slot chosen from the list.
    SlotAction onSelectSlot;
    // Receives the first slot made; used once.
    SlotAction onCreateSlotSucess;

    static platform::EngineHandle<SlotManager> instance;
    // The scene's slot screens, found on first use; made from their template when the scene has
    // none.
    static SlotManager* Instance();

    // Lists the slots (the creation of one when the account has none); a chosen card's slot goes
    // to `onSelectSlot`.
    void Open(SlotAction onSelectSlot);
    // The welcome notice, then the creation of the account's first slot, which goes to
    // `onCreateSlotSucess`.
    void RequestCreateFirstSlot(SlotAction onCreateSlotSucess);
    // Empties the texts and the choices.
    void Clear();
    // After `seconds` of game time, `onEvent` (when given).
    void GenericTimer(float seconds, std::function<void()> onEvent);

    // The creation steps.
    void RequestCreateSlot();
    void OnInputCharacterName(const std::string& text, const FlexibleInputSettings& settings);
    void RequestCreateDescription();
    void OnInputCharacterDescription(const std::string& text,
                                     const FlexibleInputSettings& settings);
    void CreateSlot();
    void CloseInput();
    // A card was chosen.
    void OnSelectSlot(const TemplateSlotData& card, int index);

    // The notice of a text of the wrong length, with the limits in yellow.
    static std::string LengthNotice(int minimum, int maximum);

    // ISlotCreator
    void OnSelectElement(std::shared_ptr<const RaceObject> race) override;
    void OnSelectElement(std::shared_ptr<const AlignmentProperty> alignment) override;
    void OnSelectElement(std::shared_ptr<const EssenceProperty> essence) override;
    void OnSelectElement(std::shared_ptr<const VocationProperty> vocation) override;
    void OnResetComponent() override;
    const std::shared_ptr<const RaceObject>& GetRaceProperty() const override {
        return raceProperty;
    }
    const std::shared_ptr<const AlignmentProperty>& GetAlignmentProperty() const override {
        return alignmentProperty;
    }
    const std::shared_ptr<const EssenceProperty>& GetEssenceProperty() const override {
        return essenceProperty;
    }
    const std::shared_ptr<const VocationProperty>& GetVocationProperty() const override {
        return vocationProperty;
    }

protected:
    void Awake() override;

private:
    void ShowList();
    // The error notice; its close button asks `again`.
    void Notice(const std::string& message, std::function<void()> again);
};
