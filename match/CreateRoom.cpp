/*
 * Runs room creation as a chain of callbacks over one shared dialog. The picker's choice fills
 * roomData and opens the form, the form's controls write straight into roomData, and a confirmed
 * form closes before the request goes to the network client. Initialize comes first, since it sets
 * the close callback, the map list and the first game mode that later steps read. A refusal from
 * the server leads back to the form, and the form's close button leads back to the picker.
 * Callbacks hold a Handle instead of a plain pointer, so each one checks that the form still
 * exists before touching it.
 */
#include "match/CreateRoom.h"

#include "core/GameSettings.h"
#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserProfile.h"
#include "match/MapSelection.h"
#include "match/NetworkClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/ui/RichText.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleElementSettings.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleInputSettings.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleNumeral.h"
#include "ui/FlexibleToggle.h"
#include "ui/FlexibleWindow.h"

namespace {

constexpr float kFormWidth = 275;
constexpr float kFormHeight = 266;
// The wait around an advert before the request goes.
constexpr double kAdvertPause = 0.5;

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

std::string T(const char* key) {
    return TranslateHandler::GetMessage(key);
}

// Counts UTF-16 units, so a character outside the basic plane counts as two: two such emoji
// already reach the minimum name length of 4.
int Length(const std::string& text) {
    return static_cast<int>(platform::Utf16Length(text));
}

// Falls back to a static empty vector, so callers can hold the reference and test for empty
// without checking the hub themselves.
const std::vector<GameMode>& Modes() {
    static const std::vector<GameMode> none;
    StaticComponents* hub = Hub();
    return hub && hub->gameSettings ? hub->gameSettings->GameModes() : none;
}

// Yields 0 without a hub or a profile, so the caller can compare the level without a null check.
int AccountLevel() {
    StaticComponents* hub = Hub();
    return hub && hub->userProfile ? hub->userProfile->userData.data.userData.level : 0;
}

}  // namespace

bool CreateRoom::ValidName(const std::string& name) {
    const int length = Length(name);
    return length >= kNameMin && length <= kNameMax;
}

bool CreateRoom::ValidPassword(const std::string& password) {
    const int length = Length(password);
    // Zero is let through ahead of the range test because going without a password is a valid
    // choice; at the low end only lengths 1 and 2 fail.
    return length == 0 || (length >= kPasswordMin && length <= kPasswordMax);
}

// The mode list is tested before any member is written, so a failed start leaves the earlier state
// untouched and modes.front() is never reached on an empty list.
void CreateRoom::Initialize(std::function<void()> onClose_, std::optional<std::vector<int>> maps) {
    const std::vector<GameMode>& modes = Modes();
    if (modes.empty()) {
        // Nothing to offer: back where the player came from.
        platform::Log::Error("room creation: the game settings offer no game mode");
        if (onClose_) onClose_();
        return;
    }
    gameModeIndex = 0;
    roomData.gameMode = modes.front();
    onClose = std::move(onClose_);
    mapData = std::move(maps);
    CreateMapSelection();
}

// The list is rebuilt on each call, since the form's close button comes back here too. It follows
// the order of mapData, not of the catalogue, and ids the catalogue lacks drop out: mapData {7, 3}
// over a catalogue of 1, 3, 7 gives the picker 7, then 3.
void CreateRoom::CreateMapSelection() {
    StaticComponents* hub = Hub();
    MapSelection* picker = _mapSelection.Get();
    if (!hub || !hub->Orvane() || !picker) return;
    const std::vector<MapVariation>& catalogue = hub->Orvane()->Maps().Data();
    std::vector<MapVariation> maps;
    // An absent list and an empty one differ: absent offers the whole catalogue, empty offers no
    // map.
    if (mapData) {
        for (int id : *mapData)
            for (const MapVariation& entry : catalogue)
                if (entry.id == id) maps.push_back(entry);
    } else {
        maps = catalogue;
    }
    platform::Handle<CreateRoom> self(this);
    // onClose is passed without being moved, because a return from the form requests the picker
    // again with the same callback.
    picker->RequestMapSelection(
        maps,
        [self](const ::Map& map, int variation) {
            if (CreateRoom* form = self.Get()) form->OnSelectMap(map, variation);
        },
        onClose);
}

// A new map starts the room at its full size: with a playerQuantity of 8, the limit, the counter
// and the request all become 8, so the form opens with increase off and decrease on. A count
// chosen for an earlier map is dropped.
void CreateRoom::OnSelectMap(const ::Map& map, int variation) {
    roomData.map = map;
    maxUserCount = userCount = roomData.playerCount = map.playerQuantity;
    mapVariationIndex = roomData.mapVariation = variation;
    ConfigureWindow();
}

// Builds the form anew after a map choice and after a refusal. The name and password start over,
// but the player count and game mode index carry over, because only OnSelectMap and Initialize
// reset those.
void CreateRoom::ConfigureWindow() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    // The inputs open empty, and so does what they stand for: a name typed in an earlier form
    // must not go out unseen.
    roomData.name.clear();
    roomData.password.clear();
    dialog->ConfigureTittle(T("Configure"));
    dialog->Clear();
    platform::Handle<CreateRoom> self(this);
    platform::Handle<FlexibleWindow> box(dialog);
    // The form and the dialog are looked up again inside the callback, as either may be gone by
    // the time it runs.
    dialog->ExternalOpen([self, box] {
        CreateRoom* form = self.Get();
        FlexibleWindow* dialog = box.Get();
        if (!form || !dialog) return;
        dialog->RequestElement<FlexibleInput>(FlexibleInputSettings(
            T("roomname") + " \n<color=yellow><size=8>(min 4)</size></color>", kNameMin, kNameMax,
            "", [self](const std::string& text, const FlexibleInputSettings&) {
                if (CreateRoom* f = self.Get()) f->OnInputRoomName(text);
            }));
        dialog->RequestElement<FlexibleInput>(FlexibleInputSettings(
            T("password") + " \n<color=yellow><size=8>(" + T("optional") +
                ", min 3)</size></color>",
            kPasswordMin, kPasswordMax, "",
            [self](const std::string& text, const FlexibleInputSettings& settings) {
                if (CreateRoom* f = self.Get()) f->OnInputRoomPassword(text, settings);
            }));
        FlexibleNumeral* stepper = dialog->RequestElement<FlexibleNumeral>(
            FlexibleNumeralSettings(T("playercount"), std::to_string(form->roomData.playerCount),
                                    [self](bool up, Ref<std::string>& value) {
                                        if (CreateRoom* f = self.Get())
                                            f->OnIncreasePlayerCount(up, value);
                                    }));
        form->numeralReference = stepper;
        if (stepper) {
            // Each arrow is off where its step would leave the range from kFewestPlayers to
            // maxUserCount. OnIncreasePlayerCount repeats the same two tests after a step, so the
            // two places must stay in agreement.
            stepper->EnableIncreaseButton(form->userCount < form->maxUserCount);
            stepper->EnableDecreaseButton(form->userCount > kFewestPlayers);
        }
        dialog->RequestElement<FlexibleToggle>(
            ToggleSettings(T("directTransformation"), true, [self](bool on) {
                SoundManager::ButtonClick();
                if (CreateRoom* f = self.Get()) f->roomData.reverseTransformation = on;
            }));
        // Matches the toggle's starting state. The field is otherwise written only by the toggle's
        // callback, so a false left by an earlier form would go out under a toggle that shows on.
        form->roomData.reverseTransformation = true;
        FlexibleMode* mode = dialog->RequestElement<FlexibleMode>(FlexibleNumeralSettings(
            T("gameMode"), "-", [self](bool direction, Ref<std::string>& value) {
                if (CreateRoom* f = self.Get()) f->OnChangeGameMode(direction, value);
            }));
        form->gameModeReference = mode;
        // The element is created with a dash and gets its real label here, taken from the current
        // gameModeIndex, so a reopened form shows the mode chosen before.
        if (mode) {
            Ref<std::string> shown;
            form->OnSelectGameMode(shown);
            mode->UpdateNumerical(shown.Value);
        }
        // Starts disabled because the name was just cleared and CanCreate cannot hold yet. The
        // pointer is shared with the dialog, which is how EnableCreateButton later reaches the
        // button.
        form->createRoomButton = std::make_shared<FlexibleButtonData>(
            T("createRoom"),
            [self] {
                if (CreateRoom* f = self.Get()) f->RequestCreateRoom();
            },
            false);
        dialog->ConfigureFlexibleButton({form->createRoomButton});
        dialog->RequestElement<FlexibleToggle>(ToggleSettings("Gadgets", true, [self](bool on) {
            SoundManager::ButtonClick();
            if (CreateRoom* f = self.Get()) f->roomData.useGadgets = on;
        }));
        // Set for the same reason as the transformation flag: the toggle opens on, whatever the
        // last form left here.
        form->roomData.useGadgets = true;
        dialog->OverrideLimit(true, kFormHeight);
        dialog->Configure(kFormWidth);
        // Back to the maps.
        dialog->ConfigureCloseButton([self, box] {
            if (FlexibleWindow* d = box.Get())
                d->Close([self] {
                    if (CreateRoom* f = self.Get()) f->CreateMapSelection();
                });
        });
    });
}

// The state goes into the shared data first and then to the component if there is one, so it is
// kept even while no button exists.
void CreateRoom::EnableCreateButton() {
    if (!createRoomButton) return;
    createRoomButton->buttonState = CanCreate();
    if (FlexibleLayoutButton* button = createRoomButton->Component.Get())
        button->EnableButton(createRoomButton->buttonState);
}

// The text is stored even when its length breaks the rule; the button's state alone tells the
// player, and RequestCreateRoom tests the rule again.
void CreateRoom::OnInputRoomName(const std::string& value) {
    roomData.name = value;
    EnableCreateButton();
}

void CreateRoom::OnInputRoomPassword(const std::string& value,
                                     const FlexibleInputSettings& /*settings*/) {
    roomData.password = value;
    EnableCreateButton();
}

// Writes the new count back through text for the stepper to show. The limits hold even if a press
// arrives at the edge: at 8 of 8 an increase gives min(9, 8) = 8, and at 2 a decrease is skipped.
void CreateRoom::OnIncreasePlayerCount(bool increase, Ref<std::string>& text) {
    SoundManager::ButtonClick();
    if (increase)
        userCount = std::min(userCount + 1, maxUserCount);
    else if (userCount > kFewestPlayers)
        --userCount;
    if (FlexibleNumeral* stepper = numeralReference.Get()) {
        stepper->EnableIncreaseButton(userCount < maxUserCount);
        stepper->EnableDecreaseButton(userCount > kFewestPlayers);
    }
    text.Value = std::to_string(userCount);
    roomData.playerCount = userCount;
}

void CreateRoom::OnChangeGameMode(bool direction, Ref<std::string>& text) {
    SoundManager::ButtonClick();
    const int count = static_cast<int>(Modes().size());
    if (count == 0) return;
    // Adding count before subtracting keeps the left side of % from going negative: with 4 modes,
    // stepping back from 0 gives (0 + 4 - 1) % 4 = 3, and stepping forward from 3 gives 0.
    gameModeIndex = direction ? (gameModeIndex + count - 1) % count : (gameModeIndex + 1) % count;
    OnSelectGameMode(text);
    if (FlexibleMode* mode = gameModeReference.Get()) mode->UpdateNumerical(text.Value);
}

void CreateRoom::OnSelectGameMode(Ref<std::string>& text) {
    const std::vector<GameMode>& modes = Modes();
    if (modes.empty()) return;
    // The index outlives a form while the list is fetched anew each time, so an index that no
    // longer fits falls back to the first mode.
    if (gameModeIndex < 0 || gameModeIndex >= static_cast<int>(modes.size())) gameModeIndex = 0;
    roomData.gameMode = modes[gameModeIndex];
    text.Value = TranslateHandler::GetMessage(ModeName(roomData.gameMode));
}

void CreateRoom::RequestCreateRoom() {
    SoundManager::ButtonClick();
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    // The button follows the rule; a press that comes all the same is held to it.
    if (!CanCreate()) return;
    platform::Handle<CreateRoom> self(this);
    dialog->Close([self] {
        CreateRoom* form = self.Get();
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        if (!form || !dialog) return;
        // The limit itself still passes: level 25 may create a Beginners room, level 26 gets the
        // notice and then the form again.
        if (form->roomData.gameMode == GameMode::Beginners && AccountLevel() > kBeginnersLevel) {
            dialog->OnNotice(
                "Error", T("onFailRoomDueParameters"),
                [self] {
                    if (CreateRoom* f = self.Get()) f->ConfigureWindow();
                },
                nullptr);
            return;
        }
        dialog->RequestNotice("Server", T("createRoomMessage"), nullptr, [self] {
            CreateRoom* f = self.Get();
            if (!f) return;
            if (!f->showAdsBeforeCreateRoom) {
                f->SendCreateRoom();
                return;
            }
            f->showBottomBanner();
            // With adverts on, the request waits twice: 0.5 before the interstitial and 0.5 after
            // it finishes, so at least 1.0 in total.
            f->StartWait(kAdvertPause, [self] {
                CreateRoom* f = self.Get();
                if (!f) return;
                auto next = [self] {
                    if (CreateRoom* f = self.Get())
                        f->StartWait(kAdvertPause, [self] {
                            if (CreateRoom* f = self.Get()) f->SendCreateRoom();
                        });
                };
                // Without adverts there is none to wait for.
                const bool adverts = static_cast<bool>(f->requestInterstitial);
                // A connected seam receives next to run when the advert finishes. Running it here
                // as well would send the request twice, hence the test on adverts.
                f->requestInterstitial(next);
                if (!adverts) next();
            });
        });
    });
}

void CreateRoom::SendCreateRoom() {
    StaticComponents* hub = Hub();
    NetworkClient* network = hub ? hub->networkClient : nullptr;
    if (!network) return FailNotice("#01");
    platform::Handle<CreateRoom> self(this);
    // Success puts the player into the room ("Vesk_ConnectedToRoom"); a refusal or no connection
    // comes back here.
    network->CreateRoom(roomData, [self](const std::string& error) {
        if (CreateRoom* f = self.Get()) f->FailNotice(error);
    });
    // With adverts on, the banner was already shown before the waits, so it is shown here only on
    // the direct path.
    if (network->IsConnected() && !showAdsBeforeCreateRoom) showBottomBanner();
}

// "#01" is the code SendCreateRoom passes without a network client, and it ends in a closed
// dialog. Other texts are shown to the player, and closing that notice reopens the form. Both ways
// hide the banner.
void CreateRoom::FailNotice(const std::string& error) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<CreateRoom> self(this);
    if (error == "#01") {
        // Without a connection the form has nowhere to go.
        dialog->OverrideNotice("Error on create room", [self] {
            CreateRoom* f = self.Get();
            if (FlexibleWindow* d = FlexibleWindow::Instance()) d->Close(nullptr);
            if (f) f->hideBanner();
        });
        return;
    }
    // The server's reason, as written; the form opens again to change what it refused.
    dialog->OverrideNotice("Error on create room: " + platform::RichText::Escape(error), [self] {
        CreateRoom* f = self.Get();
        if (f) f->hideBanner();
        if (FlexibleWindow* d = FlexibleWindow::Instance())
            d->Close([self] {
                if (CreateRoom* f = self.Get()) f->ConfigureWindow();
            });
    });
}
