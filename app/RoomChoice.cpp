/*
 * Works the room windows the way a player would, with at most one press or entry for each call of
 * Act, until a room is chosen or a failure is noted. The caller passes in the time on every frame;
 * a stage whose window is not ready returns true and is tried again, so the limit on waiting is
 * the caller's to keep. From the room list the path either ends at a click on a fitting row or
 * goes on through the map picker and the creation form. The helpers yield null for windows that
 * are closed or still moving, which keeps clicks off them.
 */
#include "app/RoomChoice.h"

#include <cstdlib>
#include <typeinfo>

#include "core/LobbyManager.h"
#include "core/MenuManager.h"
#include "core/TranslateHandler.h"
#include "match/RoomManager.h"
#include "match/TemplateMap.h"
#include "match/TemplateRoom.h"
#include "platform/content/ShownText.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleNumeral.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"

namespace {

// Seconds between two actions, as a player reads and taps.
constexpr double kPause = 0.3;

// Null for a dialog that is closed or in its animation, so a result can be read and clicked right
// away.
FlexibleWindow* StillDialog() {
    FlexibleWindow* dialog = FlexibleWindow::instance.Get();
    if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) return nullptr;
    return dialog;
}

// Not the opposite of StillDialog: a dialog in mid-animation is busy and yet not still.
bool DialogBusy() {
    FlexibleWindow* dialog = FlexibleWindow::instance.Get();
    return dialog && (dialog->IsOpenned || dialog->OnAnimation);
}

// The list popup when it is open and hosts a list of class List.
template <class List>
List* OpenList() {
    DynamicScrollWindow* popup = DynamicScrollWindow::instance.Get();
    if (!popup || !popup->Oppened || DialogBusy()) return nullptr;
    // One popup hosts different lists, so the cast also tells which is shown: asking for the maps
    // while the rooms are still up gives null, and the stage waits.
    return dynamic_cast<List*>(popup->componentInterface.Get());
}

// Finds a button by its shown label, among those that can be pressed and are visible. A disabled
// button counts as missing, which callers treat as a refusal. It is a template so that the popup's
// and the dialog's button containers both fit.
template <class Buttons>
platform::GameObject* Footer(const Buttons& buttons, const std::string& label) {
    for (const auto& handle : buttons) {
        FlexibleLayoutButton* button = handle.Get();
        platform::Text* text = button ? button->tittle_text.Get() : nullptr;
        platform::Button* control = button ? button->button_component.Get() : nullptr;
        if (text && control && text->text == label && control->IsInteractable() &&
            control->gameObject->ActiveInHierarchy())
            return control->gameObject;
    }
    return nullptr;
}

std::string BoxText(const FlexibleWindow& dialog) {
    const FlexibleText* element = dialog.textComponent.Get();
    const platform::Text* text = element ? element->text.Get() : nullptr;
    return text ? text->PlainText() : "";
}

}  // namespace

void RoomChoice::Pass(const std::string& line) {
    if (onProgress) onProgress(line);
}

// Returns false so that Act can end with it in one statement; the stage then makes later calls
// return false too.
bool RoomChoice::Fail(const std::string& reason) {
    failure_ = reason;
    stage_ = Stage::Failed;
    return false;
}

// An action at 10.0 s lets the next one happen from 10.3 s on.
void RoomChoice::Next(Stage stage, double now) {
    stage_ = stage;
    nextAction_ = now + kPause;
}

// False means the choice has failed and failure_ says why; true means it goes on or is complete,
// which the stage tells.
bool RoomChoice::Act(double now) {
    if (stage_ == Stage::Failed) return false;
    if (now < nextAction_) return true;
    // A notice the room windows show, which the player must close, ends the choice: the browser
    // refused, or the server did. (The form and the map picker have their own close buttons.)
    const bool choosing =
        stage_ == Stage::PickMap || stage_ == Stage::FillForm || stage_ == Stage::Create;
    if (FlexibleWindow* dialog = StillDialog(); dialog && !choosing) {
        FlexibleWindowUI* ui = dialog->_ui.Get();
        platform::Button* close = ui ? ui->CloseButton() : nullptr;
        if (close && close->gameObject->ActiveInHierarchy())
            return Fail("the room windows say: " + platform::ShownText(BoxText(*dialog)));
    }
    // Comes after the notice check on purpose: a refusal that appears once the room was clicked
    // still turns the choice into a failure.
    if (stage_ == Stage::Chosen) return true;
    const std::string create = TranslateHandler::GetMessage("createRoom");
    switch (stage_) {
        case Stage::PressRooms: {
            MenuManager* menu = MenuManager::instance.Get();
            LobbyManager* lobby = LobbyManager::instance.Get();
            platform::Button* rooms = lobby ? lobby->buttonRoom.Get() : nullptr;
            if (!menu || menu->onWindow != OnWindow::Lobby || DialogBusy() || !rooms ||
                !rooms->IsInteractable())
                return true;
            if (!platform::UI::Click(rooms->gameObject)) return true;
            Pass("lobby: pressed \"Rooms\"");
            Next(Stage::ReadList, now);
            return true;
        }
        case Stage::ReadList: {
            auto* list = OpenList<TemplateRoomManager>();
            auto* browser = platform::GameObject::FindObjectOfType<RoomManager>();
            // A list still waiting for its answer must not be read, or it would look like one
            // without rooms.
            if (!list || !browser || browser->Waiting()) return true;
            const auto& rows = browser->Rows();
            Pass("room list: " + std::to_string(rows.size()) + " open room(s)");
            // With the player picking, the work ends once the list is up; no row is pressed.
            if (!pick) {
                Next(Stage::Chosen, now);
                return true;
            }
            for (size_t i = 0; i < rows.size(); ++i) {
                const RoomObject& room = rows[i];
                // Only an open room of the wanted name with a free place will do: 1/2 is taken,
                // 2/2 is passed over.
                if (room.roomName != roomName || room.hasPassword ||
                    room.currentPlayer >= room.maxPlayer)
                    continue;
                // The same index is used for the data and for the shown row, so the two must keep
                // the same order.
                TemplateRoom* row = list->GetElement(static_cast<int>(i));
                if (!row || !platform::UI::Click(row->gameObject)) continue;
                Pass("joining room " + std::to_string(room.roomId) + " \"" + roomName + "\" (" +
                     std::to_string(room.currentPlayer) + "/" + std::to_string(room.maxPlayer) +
                     ")");
                chosenPlayers = room.currentPlayer;
                Next(Stage::Chosen, now);
                return true;
            }
            // The popup is known to exist here, as OpenList found a list in it above.
            platform::GameObject* button =
                Footer(DynamicScrollWindow::instance->horizontalButtonData, create);
            if (!button) return Fail("the room list offers no \"" + create + "\"");
            if (!platform::UI::Click(button)) return true;
            Pass("no room \"" + roomName + "\" to join: pressed \"" + create + "\"");
            Next(Stage::PickMap, now);
            return true;
        }
        case Stage::PickMap: {
            // The maps, then the variants of a map that has several: the first of each.
            if (StillDialog()) {
                Next(Stage::FillForm, now);
                return true;
            }
            auto* list = OpenList<TemplateMapManager>();
            if (!list) return true;
            if (list->ActiveElements().empty()) return Fail("the map picker offers no map");
            TemplateMap* first = list->ActiveElements().front().Get();
            if (!first || !platform::UI::Click(first->gameObject)) return true;
            Pass("map picker: pressed " + platform::ShownText(first->data.Tittle));
            // The stage stays the same, so a second list with the variants is handled by this code
            // again; an open dialog is what ends it.
            nextAction_ = now + kPause;
            return true;
        }
        case Stage::FillForm: {
            FlexibleWindow* dialog = StillDialog();
            if (!dialog) return true;
            // The name goes in once, and the pause after it gives the form time to take it before
            // the steppers are read.
            if (!named_) {
                auto* input = dialog->gameObject->GetComponentInChildren<FlexibleInput>();
                platform::InputField* field = input ? input->inputField.Get() : nullptr;
                if (!field || !field->gameObject->ActiveInHierarchy())
                    return Fail("the room form has no name field");
                platform::UI::Type(field->gameObject, roomName);
                platform::UI::Submit(field->gameObject);
                named_ = true;
                nextAction_ = now + kPause;
                return true;
            }
            for (FlexibleNumeral* stepper :
                 dialog->gameObject->GetComponentsInChildren<FlexibleNumeral>()) {
                // The exact type is compared, so steppers of a derived class are left alone.
                if (typeid(*stepper) != typeid(FlexibleNumeral) || !stepper->Enabled()) continue;
                platform::Text* value = stepper->value_text.Get();
                if (!value || stepper->buttons.size() < 2) continue;
                // Text that is no number reads as 0, which is not above the wanted count, so such
                // a stepper is not pressed.
                const int shown = std::atoi(value->text.c_str());
                platform::Button* fewer = stepper->buttons[1].Get();
                // One press per call, at a third of the usual pause. If a press takes off one, 4
                // shown with 2 wanted needs two calls. The count is only ever lowered, so a
                // smaller one stays.
                if (shown > players && fewer && platform::UI::Click(fewer->gameObject)) {
                    nextAction_ = now + kPause / 3;
                    return true;
                }
            }
            Next(Stage::Create, now);
            return true;
        }
        case Stage::Create: {
            FlexibleWindow* dialog = StillDialog();
            if (!dialog) return true;
            platform::GameObject* button = Footer(dialog->horizontalButtonData, create);
            // A button that is missing or disabled at this point is taken as the form's refusal of
            // the name.
            if (!button) return Fail("the room form does not take the name " + roomName);
            if (!platform::UI::Click(button)) return true;
            Pass("room form: named the room \"" + roomName + "\" for " + std::to_string(players) +
                 " players; pressed \"" + create + "\"");
            Next(Stage::Chosen, now);
            return true;
        }
        // Both stages have returned further up; the cases are here to complete the switch.
        case Stage::Chosen:
        case Stage::Failed:
            break;
    }
    return stage_ != Stage::Failed;
}
