/*
 * Clicks through the menus as a state machine. Update runs the handler of the current step, which
 * looks at what is on screen and returns without a change until the control or state it waits for
 * is there. It then reports through Pass and moves on through Begin, which also restarts the
 * step's clock. The order is not a straight line: without a session Title leads to SignIn, perhaps
 * by way of Register, and back to Title, whose button then leads to Lobby. Once the step is Done
 * or Failed, Update does nothing more.
 */
#include "app/WayIn.h"

#include <cstdio>

#include "core/InitializeManager.h"
#include "core/LobbyManager.h"
#include "core/LobbyUser.h"
#include "core/Login.h"
#include "core/MenuManager.h"
#include "core/Orvane.h"
#include "core/PatcherManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserData.h"
#include "core/UserProfile.h"
#include "match/NetworkClient.h"
#include "match/TemplateHost.h"
#include "platform/content/ShownText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"

namespace {

// The dialog when a box is up and still, else none.
FlexibleWindow* StillDialog() {
    // A box that is still opening or closing counts as none, so the steps read and press only a
    // box at rest.
    FlexibleWindow* dialog = FlexibleWindow::instance.Get();
    if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) return nullptr;
    return dialog;
}

// A box without its text element gives "", so callers can compare the result without checks of
// their own.
std::string BoxText(const FlexibleWindow& dialog) {
    const FlexibleText* element = dialog.textComponent.Get();
    const platform::Text* text = element ? element->text.Get() : nullptr;
    return text ? text->text : "";
}

// Takes null, so the result of a failed lookup can be passed straight in.
bool Usable(const platform::Button* button) {
    return button && button->IsInteractable() && button->gameObject->ActiveInHierarchy();
}

// The menu's current window once its switch is over.
bool MenuShows(OnWindow window) {
    MenuManager* menu = MenuManager::instance.Get();
    // StillDialog rules out a box at rest and the last test one in motion, so the menu counts as
    // shown only with no box in the way.
    return menu && menu->onWindow == window && !StillDialog() &&
           !(FlexibleWindow::instance.Get() && FlexibleWindow::instance->OnAnimation);
}

// Finds a button by its exact visible label and skips hidden ones. It does not ask whether the
// button can be pressed: the caller does that with Usable.
platform::Button* FooterButton(const FlexibleWindow& dialog, const std::string& label) {
    for (const auto& entry : dialog.horizontalButtonData) {
        FlexibleLayoutButton* button = entry.Get();
        platform::Text* text = button ? button->tittle_text.Get() : nullptr;
        platform::Button* control = button ? button->button_component.Get() : nullptr;
        if (text && control && text->text == label && control->gameObject->ActiveInHierarchy())
            return control;
    }
    return nullptr;
}

}  // namespace

const char* WayIn::Name(Step step) {
    switch (step) {
        case Step::StartUp:
            return "start-up window";
        case Step::Title:
            return "title menu";
        case Step::SignIn:
            return "sign-in";
        case Step::Register:
            return "registration";
        case Step::Lobby:
            return "lobby";
        case Step::Connect:
            return "server choice";
        case Step::Done:
            return "done";
        case Step::Failed:
            return "failed";
    }
    // Reached only with a value outside the enum. Without a default case, compilers can warn when
    // a new step has no name here.
    return "?";
}

// The clock restarts with each step, so stepTimeout limits one step and not the whole way.
void WayIn::Begin(Step step) {
    step_ = step;
    stepStarted_ = platform::Time::TimeSinceStart();
}

void WayIn::Pass(const std::string& line) {
    if (onProgress) onProgress(line);
}

void WayIn::Fail(const std::string& reason) {
    // Only the first failure is reported, and none after the way is done.
    if (step_ == Step::Failed || step_ == Step::Done) return;
    // Kept before step_ is overwritten, since the report must name the step that failed.
    Step failed = step_;
    step_ = Step::Failed;
    if (onFailed) onFailed(failed, reason);
}

void WayIn::Start() {
    Begin(Step::StartUp);
}

void WayIn::Update() {
    switch (step_) {
        case Step::StartUp:
            StartUp();
            break;
        case Step::Title:
            Title();
            break;
        case Step::SignIn:
            SignIn();
            break;
        case Step::Register:
            FillRegistration();
            break;
        case Step::Lobby:
            Lobby();
            break;
        case Step::Connect:
            Connect();
            break;
        default:
            return;
    }
    // Checked after the handler, which may have just ended the way or begun a new step with a
    // fresh clock. The message cuts the limit to whole seconds: 20 gives "20 s", 2.5 gives "2 s".
    if (step_ != Step::Done && step_ != Step::Failed &&
        platform::Time::TimeSinceStart() - stepStarted_ > stepTimeout)
        Fail("no answer within " + std::to_string(static_cast<int>(stepTimeout)) + " s");
}

void WayIn::StartUp() {
    auto* window = platform::GameObject::FindObjectOfType<InitializeManager>();
    if (!window) return;
    // A notice of the start-up window (no answer from the backend) is the player's to close.
    if (FlexibleWindow* dialog = StillDialog()) {
        const std::string text = BoxText(*dialog);
        return Fail("the start-up window says: " + platform::ShownText(text));
    }
    platform::Button* play = window->_ui.play_button.Get();
    platform::Text* label = window->_ui.play_button_text.Get();
    // A usable button is not enough: its label must read "Play" too, else the step goes on
    // waiting.
    if (!Usable(play) || !label || label->text != "Play") return;
    // A click that does not land changes nothing, so the next frame tries again until the step's
    // time is up. The other steps treat their clicks the same way.
    if (!platform::UI::Click(play->gameObject)) return;
    Pass("start-up window: the start-up data is in; pressed \"Play\"");
    Begin(Step::Title);
}

void WayIn::Title() {
    if (!MenuShows(OnWindow::Patcher)) return;
    PatcherManager* title = PatcherManager::instance.Get();
    platform::Text* label = title ? title->button_text.Get() : nullptr;
    platform::Transform* button = title ? title->gameObject->transform.Find("Login") : nullptr;
    if (!label || !button) return;
    // One button serves both cases, and its label tells them apart: "Lobby" means signed in, and
    // other text leads to the sign-in. It is read before the click, so the next step follows the
    // label that was pressed.
    const bool signedIn = label->text == "Lobby";
    StaticComponents* hub = StaticComponents::instance.Get();
    // Noted before the click, while the character list is still empty: by the time Lobby checks
    // the result, the new character would be in it. It stays false when there is no user data.
    makesFirstCharacter_ =
        signedIn && hub && hub->UserData() && hub->UserData()->characterData.empty();
    if (!platform::UI::Click(button->gameObject)) return;
    Pass(std::string("title menu: pressed \"") + label->text + "\"");
    Begin(signedIn ? Step::Lobby : Step::SignIn);
}

void WayIn::SignIn() {
    if (FlexibleWindow* dialog = StillDialog()) {
        const std::string text = BoxText(*dialog);
        if (text == Login::kNotFound) {
            FlexibleWindowUI* ui = dialog->_ui.Get();
            platform::Button* close = ui ? ui->CloseButton() : nullptr;
            if (!Usable(close) || !platform::UI::Click(close->gameObject)) return;
            Pass("sign-in: this player has no account yet; the registration form follows");
            // Cleared so that the form is filled in afresh on each visit to Register.
            typed_ = false;
            Begin(Step::Register);
        } else if (text == Login::kFailed) {
            Fail("the sign-in failed: " + text);
        }
        // A box with other text is neither pressed nor a failure. The step waits for it to go, and
        // times out if it stays.
        return;
    }
    PatcherManager* title = PatcherManager::instance.Get();
    platform::Text* label = title ? title->button_text.Get() : nullptr;
    StaticComponents* hub = StaticComponents::instance.Get();
    // Both signs are needed, the title button's new label and the hub's account flag, so that
    // Title does not take the old label for a missing session.
    if (!label || label->text != "Lobby" || !hub || !hub->ConnectedToAccount) return;
    if (!MenuShows(OnWindow::Patcher)) return;
    Pass(std::string(registered_ ? "registered and signed in as " : "signed in as ") +
         platform::ShownText(hub->userProfile->userNickname));
    // Back to the title menu, whose button now reads "Lobby" and so leads on to the lobby.
    Begin(Step::Title);
}

// Works over at least two frames: one types the nickname and returns, a later one judges and
// presses the button.
void WayIn::FillRegistration() {
    FlexibleWindow* dialog = StillDialog();
    if (!dialog) return;
    if (!typed_) {
        // Only the first visible field is filled. While none is visible, the step looks again on
        // the next frame.
        for (FlexibleInput* input : dialog->gameObject->GetComponentsInChildren<FlexibleInput>()) {
            platform::InputField* field = input->inputField.Get();
            if (!field || !field->gameObject->ActiveInHierarchy()) continue;
            if (!platform::UI::Type(field->gameObject, nickname + "\n")) return;
            typed_ = true;
            return;
        }
        return;
    }
    // Looked at only after the typing, when a button that cannot be pressed is taken as a refusal
    // of the name. "player1" has 7 characters, just the shortest length the message allows.
    platform::Button* send = FooterButton(*dialog, "Register");
    if (!Usable(send))
        return Fail("the nickname " + nickname + " is refused by the form (7 to 12 characters)");
    if (!platform::UI::Click(send->gameObject)) return;
    Pass("registration: typed the nickname " + nickname + " and pressed \"Register\"");
    registered_ = true;
    // SignIn waits for the outcome, and registered_ makes its report say "registered and signed
    // in".
    Begin(Step::SignIn);
}

void WayIn::Lobby() {
    // A new account makes its first character in the slot windows before the lobby opens; the
    // scripted player fills them in.
    MenuManager* menu = MenuManager::instance.Get();
    // Asks only for the window and not through MenuShows, because the notice handled below may be
    // standing over it.
    if (!menu || menu->onWindow != OnWindow::Lobby) return;
    if (makesFirstCharacter_) {
        // Cleared first, so the new character is checked and reported once although this handler
        // runs on many frames.
        makesFirstCharacter_ = false;
        StaticComponents* hub = StaticComponents::instance.Get();
        const CustomCharacter* made =
            hub && hub->UserData() ? hub->UserData()->SelectedSlot() : nullptr;
        if (!made) return Fail("the first character was not made");
        Pass("made the character " + platform::ShownText(made->characterName) + " (slot " +
             std::to_string(made->slotId) + ")");
    }
    // The daily gift's notice greets the player first.
    if (FlexibleWindow* dialog = StillDialog()) {
        FlexibleWindowUI* ui = dialog->_ui.Get();
        platform::Button* close = ui ? ui->CloseButton() : nullptr;
        if (Usable(close)) platform::UI::Click(close->gameObject);
        // Closing the notice leaves the step and its clock as they are. The "Play" button gets its
        // turn on a later frame, when no box is up or moving.
        return;
    }
    if (!MenuShows(OnWindow::Lobby)) return;
    LobbyManager* lobby = LobbyManager::instance.Get();
    if (!lobby) return;
    platform::Transform* play = lobby->gameObject->transform.Find("Play");
    if (!play || !platform::UI::Click(play->gameObject)) return;
    std::string card;
    // The level is an extra for the report: without a card or its text the step goes on all the
    // same.
    if (LobbyUser* user = lobby->LobbyUser())
        if (platform::Text* level = user->level_text.Get()) card = ", level " + level->text;
    Pass("lobby: the player card shows" + card + "; pressed \"Play\"");
    Begin(Step::Connect);
}

void WayIn::Connect() {
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* network = hub ? hub->networkClient : nullptr;
    // Several host groups: the server list, whose first row is chosen.
    DynamicScrollWindow* popup = DynamicScrollWindow::instance.Get();
    // The list comes before the dialog checks, since it is a window of its own. While a box is
    // moving this branch is passed over, and StillDialog below then ends the frame.
    if (popup && popup->Oppened &&
        !(FlexibleWindow::instance && FlexibleWindow::instance->OnAnimation)) {
        auto* list = dynamic_cast<TemplateHostManager*>(popup->componentInterface.Get());
        if (!list) return;
        // One row is pressed once; the list may stay open for some frames while the choice takes
        // effect.
        if (serverChosen_) return;
        // An open list without rows fails at once instead of using up the step's time.
        if (list->ActiveElements().empty()) return Fail("the server list is empty");
        TemplateHost* first = list->ActiveElements().front().Get();
        if (!first || !first->button || !platform::UI::Click(first->button->gameObject)) return;
        serverChosen_ = true;
        Pass("server list: " + std::to_string(list->ElementDataCount()) + " server(s); chose " +
             first->data.Tittle + " at " + first->data.IP + ":" + std::to_string(first->data.Port));
        return;
    }
    FlexibleWindow* dialog = StillDialog();
    if (!dialog) return;
    const std::string text = BoxText(*dialog);
    FlexibleWindowUI* ui = dialog->_ui.Get();
    platform::Button* close = ui ? ui->CloseButton() : nullptr;
    // The failure text counts only once the box can be closed; until then the step keeps waiting.
    if (text == TranslateHandler::GetMessage("onConnectingToServerFail") && Usable(close))
        return Fail("the server choice says: " + text);
    bool playWindow = false;
    // The play window is known by its visible "Versus" button, as it is shown in the same kind of
    // dialog as the notices.
    for (FlexibleGridButton* button :
         dialog->gameObject->GetComponentsInChildren<FlexibleGridButton>())
        if (button->tittle_text && button->tittle_text->text == "Versus" &&
            button->gameObject->ActiveInHierarchy())
            playWindow = true;
    // The window alone does not prove a connection, so the network client must report one too.
    if (!playWindow || !network || !network->IsConnected()) return;
    std::string where;
    // Names the address only for a single host group that has a host. With several groups the line
    // about the chosen row has already named it.
    if (const Orvane* config = hub->Orvane();
        config && config->Host().size() == 1 && !config->Host().front().hostList.empty()) {
        const Host& host = config->Host().front().hostList.front();
        where = " at " + host.ipToConnect + ":" + std::to_string(host.port);
    }
    Pass("connected to the game server" + where + "; the play window offers Lobby, Versus and " +
         TranslateHandler::GetMessage("disconnect"));
    // Set before the callback, so that onPlay already finds CurrentStep at Done.
    Begin(Step::Done);
    if (onPlay) onPlay();
}
