/*
 * Plays a new account's character creation through the real windows: two typed inputs, then a
 * series of choice lists. Nothing is clicked until its window is open and filled, and each wait is
 * limited to five seconds, so a stuck step returns false instead of hanging the test.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "appearance/TemplateSlotElement.h"
#include "platform/engine/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleWindow.h"

namespace testing_support {

// A new account's first character made in the slot windows by clicks, as a player would: the
// name and the description typed, then the first choice of each of the wizard's steps, until
// `made` holds.
inline bool MakeFirstCharacter(platform::Engine& engine, const std::string& name,
                               const std::string& description, const std::function<bool()>& made) {
    // Checking the title matters because both inputs come through the same dialog instance:
    // without it, the description could be typed into the name field.
    auto inputTitled = [](const std::string& title) -> platform::InputField* {
        FlexibleWindow* dialog = FlexibleWindow::instance.Get();
        if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) return nullptr;
        auto* input = dialog->gameObject->GetComponentInChildren<FlexibleInput>();
        platform::InputField* field = input ? input->inputField.Get() : nullptr;
        if (!field || !field->gameObject->ActiveInHierarchy() || input->settings.tittle != title)
            return nullptr;
        return field;
    };
    for (const auto& [title, text] :
         {std::pair<std::string, std::string>{"Name", name},
          std::pair<std::string, std::string>{"Description", description}}) {
        if (!engine.RunUntil([&] { return inputTitled(title) != nullptr; }, 5.0)) return false;
        platform::InputField* field = inputTitled(title);
        platform::UI::Type(field->gameObject, text);
        platform::UI::Submit(field->gameObject);
    }
    // Null until the popup is open and its list has a row, so front() below has an element to
    // return. The cast on the null gives the lambda's returns one type.
    auto list = [] {
        DynamicScrollWindow* popup = DynamicScrollWindow::instance.Get();
        if (!popup || !popup->Oppened || !popup->UI()) return (TemplateSlotElementManager*)nullptr;
        auto* rows = dynamic_cast<TemplateSlotElementManager*>(popup->componentInterface.Get());
        return rows && !rows->ActiveElements().empty() ? rows : nullptr;
    };
    auto stepTitle = [] { return DynamicScrollWindow::instance->UI()->tittle_text->PlainText(); };
    // Title of the step last answered. A list still showing it has not moved on yet and must not
    // be clicked again.
    std::string done;
    // Race, alignment, vocation (and an essence step where the data has one).
    for (int step = 0; step < 6; ++step) {
        // `made` is tested first because the windows may close once the character exists.
        if (!engine.RunUntil([&] { return made() || (list() && stepTitle() != done); }, 5.0))
            return false;
        if (made()) return true;
        done = stepTitle();
        if (!platform::UI::Click(list()->ActiveElements().front()->gameObject)) return false;
        // Gives the choice a frame to take effect before the buttons are examined.
        engine.Tick();
        FlexibleLayoutButton* next = nullptr;
        // With several enabled buttons the last one wins.
        for (const auto& button : DynamicScrollWindow::instance->horizontalButtonData)
            if (button && button->Enabled()) next = button.Get();
        if (!next || !platform::UI::Click(next->gameObject)) return false;
    }
    // Six answered steps are the limit; the last may still need time to produce the character.
    return engine.RunUntil(made, 5.0);
}

}  // namespace testing_support
