#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appearance/TemplateSlotElement.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

struct CustomCharacter;
struct FlexibleButtonData;
struct FlexibleInputSettings;
struct VocationProperty;

// Changes a slot's name, description, alignment and (when more than one is offered) vocation: an
// options box in the dialog, a text input or a choice list for the field, the change stored at
// once, then an interstitial advert behind the network-wait box, after which the caller hears of
// a name, alignment or vocation change. The race cannot be changed.
class SlotEditor : public platform::Behaviour {
public:
    using SlotAction = std::function<void(std::shared_ptr<CustomCharacter>)>;

    std::shared_ptr<CustomCharacter> targetSlot;
    SlotAction onEditSlot;
    float windowHeight = 260;
    std::shared_ptr<FlexibleButtonData> applyButton;
    platform::Handle<TemplateSlotElement> selectedElement;

    // The full-screen advert between screens; runs its action when it is over, at once when none
    // is loaded.
    platform::Seam<void(std::function<void()> onFinish)> requestInterstitial{
        "SlotEditor.requestInterstitial"};

    // Keeps both and opens the options.
    void Request(std::shared_ptr<CustomCharacter> slot, SlotAction onEdit);
    void CreateOptions();
    void OnChooseEditName();
    void OnChooseEditDescription();
    void OnChooseEditAlignment();
    void OnChooseEditVocation(std::vector<std::shared_ptr<const VocationProperty>> vocations);
    void OnInputCharacterName(const std::string& text, const FlexibleInputSettings& settings);
    void OnInputCharacterDescription(const std::string& text,
                                     const FlexibleInputSettings& settings);
    // The choice list; applying row `index` runs `onApply(index)`.
    void CustomDynamicWindow(const std::string& tittle, const std::vector<GenericData>& rows,
                             std::function<void(int index)> onApply);
    void OnSelectElement(int index);
    // Closes the list (or the dialog) and opens the options again.
    void RequestPreviousWindow(bool isDynamicWindow);
    // The ending of an alignment or vocation change.
    void RequestClose(bool isDynamicWindow);
    // One second of game time, then the interstitial, then `onEvent`.
    void GenericTimer(std::function<void()> onEvent);
    template <class T>
    static std::vector<GenericData> GetGenericData(const std::vector<std::shared_ptr<const T>>& l) {
        return ::GetGenericData(l);
    }

private:
    // The network-wait box, the advert, then `then` with the box closed.
    void AdvertEnding(std::function<void()> then);
    void CloseInput();
    void Notice(const std::string& message, std::function<void()> again);
};
