/*
 * Takes a player from sign-in to a spawned fighter as a state machine whose position is step_.
 * Start opens with the platform sign-in or, for an entry made in the lobby, with the account
 * downloads; callbacks then lead through the character to the server connection, and from there
 * Update polls the windows and the network client frame by frame. Begin stamps the time from which
 * Update measures a step's limit, while Pass and Fail tell the listener or keep the news for
 * Replay. Spawned and Failed are final for the steps: Fail does nothing once either is reached.
 */
#include "app/MatchEntry.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "appearance/SlotManager.h"
#include "core/APIDatabase.h"
#include "core/GooglePlayLogin.h"
#include "core/InventoryService.h"
#include "core/LobbyManager.h"
#include "core/LoginService.h"
#include "core/Orvane.h"
#include "core/PHPService.h"
#include "core/PHPServiceForm.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserData.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "core/UserTechniqueInventory.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/PlayerInstance.h"
#include "match/ArenaAssembly.h"
#include "match/GameplayComponents.h"
#include "match/GameplayHUD.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/content/Json.h"
#include "platform/content/ShownText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/services/PlatformSignIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/BaseCharacter.h"
#include "records/InventoryElement.h"
#include "records/LocalTechniqueData.h"
#include "records/UserTechnique.h"
#include "ui/DynamicButton.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"
#include "world/BaseInteractableHandler.h"

namespace {

// Where the arena's HUD keeps its on-screen controls.
const std::string kHudControls = "Gameplay UI/Gameplay Window/";

// Null when there is no instance. Start checks the services that later steps dereference without a
// test of their own, so a new dependency of those steps belongs in that check too.
StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

// Every fighter the server created on this client, whether or not the room has registered it.
template <class F>
void ForEachFighter(F&& visit) {
    // Objects no longer alive are skipped before their components are read. The visitor cannot end
    // the walk early, so a search has to keep its own best candidate, as OwnFighter does.
    for (const auto& object : platform::Engine::Require().Objects())
        if (object->IsAlive())
            if (auto* fighter = object->GetComponent<BasePlayerInstance>())
                visit(*object, *fighter);
}

}  // namespace

// Labels for progress and failure lines. The switch has no default, so a compiler that warns about
// unhandled enumerators points at a step added without a label.
const char* MatchEntry::Name(Step step) {
    switch (step) {
        case Step::SignIn:
            return "sign-in";
        case Step::Character:
            return "character";
        case Step::LoadAccount:
            return "account";
        case Step::Connect:
            return "connect";
        case Step::Choose:
            return "play window";
        case Step::Queue:
            return "ranked queue";
        case Step::WalkableLobby:
            return "walkable lobby";
        case Step::ListRooms:
            return "rooms";
        case Step::JoinGroup:
            return "enter the match";
        case Step::Spawn:
            return "spawn";
        case Step::Spawned:
            return "spawned";
        case Step::Failed:
            return "failed";
    }
    // Reached only by a value that is no enumerator.
    return "?";
}

BasePlayerInstance* MatchEntry::OwnFighter() {
    // After a defeat the fallen fighter may still be there when the new one arrives.
    BasePlayerInstance* own = nullptr;
    ForEachFighter([&](platform::GameObject&, BasePlayerInstance& fighter) {
        // The first own fighter found is kept unless it is dead and a standing one follows: dead A
        // then standing B gives B, standing A then dead B keeps A, and of two dead ones the first
        // stays.
        if (fighter.IsNetworkClient() && (!own || (own->Dead && !fighter.Dead))) own = &fighter;
    });
    return own;
}

// Fallen opponents are listed too, since Dead is not looked at here.
std::vector<std::string> MatchEntry::OpponentNames() {
    std::vector<std::string> names;
    ForEachFighter([&](const platform::GameObject& object, const BasePlayerInstance& fighter) {
        if (!fighter.IsNetworkClient()) names.push_back(object.Name());
    });
    return names;
}

// Timed steps are entered through here, because the limit in Update counts from stepStarted_.
// Setting step_ alone would leave the new step with the time already used by the one before.
void MatchEntry::Begin(Step step) {
    step_ = step;
    stepStarted_ = platform::Time::TimeSinceStart();
}

// Setting onProgress later does not deliver the stored lines; the listener has to call Replay for
// them.
void MatchEntry::Pass(const std::string& line) {
    if (onProgress)
        onProgress(line);
    else
        unheard_.push_back(line);
}

// The first failure wins. A late error reply after the spawn or after another failure is dropped
// here, which lets callbacks call Fail without checking the state first.
void MatchEntry::Fail(const std::string& reason) {
    if (Spawned() || Failed()) return;
    // Saved before step_ is overwritten, so that the report names the step that broke and not
    // Failed itself.
    failedStep_ = step_;
    failure_ = reason;
    // Set before the callback, so a listener that asks Failed() gets true and a nested Fail
    // returns at once.
    step_ = Step::Failed;
    if (onFailed) onFailed(failedStep_, reason);
}

void MatchEntry::Replay() {
    std::vector<std::string> lines;
    // The swap empties unheard_ before any callback runs, so a line is told once even if a
    // listener calls Replay again. The lines are taken out with or without a listener, so
    // onProgress must be set first.
    lines.swap(unheard_);
    if (onProgress)
        for (const std::string& line : lines) onProgress(line);
    // Unlike the lines, the final state is not used up: each Replay reports the failure or the
    // spawn again.
    if (Failed() && onFailed) onFailed(failedStep_, failure_);
    if (Spawned() && onSpawned) onSpawned();
}

// Reasons other than the two named ones read as closed by the server.
std::string MatchEntry::SessionEnded(int reason) {
    switch (reason) {
        case platform::NetDisconnectReason::kLost:
            return "the session ended (lost)";
        case platform::NetDisconnectReason::kRedirecting:
            return "the session ended (redirected to another server)";
        default:
            return "the session ended (closed by the server)";
    }
}

// Makes the entry only when no other is still at work. The road and nickname passed in are ignored
// when a running entry is returned.
MatchEntry* MatchEntry::StartFromLobby(const std::string& nickname, Road road) {
    StaticComponents* hub = Hub();
    if (MatchEntry* running = Current()) {
        // Over means failed, or spawned while the network client no longer plays. With no hub or
        // network client a spawned entry counts as running, because the end of its match cannot be
        // told.
        const bool over = running->Failed() || (running->Spawned() && hub && hub->networkClient &&
                                                !hub->networkClient->IsPlaying);
        if (!over) return running;
        platform::GameObject::Destroy(running->gameObject);
    }
    auto* object = platform::GameObject::Create("Match Entry");
    // The way leads through scene changes, and the entry has to live through them to see the
    // fighter appear.
    platform::GameObject::DontDestroyOnLoad(object);
    auto* entry = object->AddComponent<MatchEntry>();
    // Start reads these fields, so they have to be set before it first runs.
    entry->fromLobby = true;
    entry->road = road;
    entry->nickname = nickname;
    if (hub && hub->userProfile && !hub->userProfile->userNickname.empty())
        entry->nickname = hub->userProfile->userNickname;
    return entry;
}

// With several entries alive the last one in the object list is returned, as the loop does not
// stop at the first.
MatchEntry* MatchEntry::Current() {
    MatchEntry* found = nullptr;
    for (const auto& object : platform::Engine::Require().Objects())
        if (object->IsAlive())
            if (auto* entry = object->GetComponent<MatchEntry>()) found = entry;
    return found;
}

void MatchEntry::Start() {
    StaticComponents* hub = Hub();
    if (!hub || !hub->PHPService || !hub->userProfile || !hub->networkClient || !hub->Orvane() ||
        !hub->GooglePlayLogin)
        return Fail("the service hub is not complete");
    // The callback holds a bare this, so OnDestroy must remove it by its token. It is added before
    // the two ways in part, so a session that ends during the downloads is noticed as well.
    disconnectedToken_ = platform::GameNetwork::Instance().Disconnected().Add(
        [this](int reason) { OnDisconnected(reason); });
    // Tells OnDestroy that the token is real; Start may have failed before it got one.
    listening_ = true;
    // The sign-in step is left out altogether: the profile is taken to be filled already, and
    // step_ goes directly to LoadAccount.
    if (fromLobby) {
        Pass("playing from the lobby as " + platform::ShownText(nickname));
        return LoadAccount();
    }
    Pass("signing in as " + nickname + " at " + hub->PHPService->baseURL);
    Begin(Step::SignIn);
    // The platform's player id is the account key; the web sign-in follows.
    platform::PlatformSignIn::Instance().UsePlayerId(playerId);
    // The platform may answer after this entry was destroyed. The handle then yields null and the
    // answer is dropped, where a captured this would dangle.
    platform::Handle<MatchEntry> self(this);
    hub->GooglePlayLogin->Login(
        [self] {
            if (MatchEntry* entry = self.Get()) entry->Login();
        },
        [self] {
            if (MatchEntry* entry = self.Get()) entry->Fail("the platform sign-in failed");
        });
}

// The held control goes first, so that an entry destroyed in mid-walk does not leave the HUD
// button pressed.
void MatchEntry::OnDestroy() {
    ReleaseMove();
    if (!listening_) return;
    // The network is looked up with Current and may be null here, in which case there is nothing
    // left to unsubscribe from.
    if (platform::GameNetwork* network = platform::GameNetwork::Current())
        network->Disconnected().Remove(disconnectedToken_);
}

void MatchEntry::OnDisconnected(int reason) {
    // The session's objects are gone by now: told as the session's end, not as a fighter lost.
    if (Failed()) return;
    // Before the spawn the end of the session is the failure of the present step. After it step_
    // stays Spawned and only the listener is told.
    if (!Spawned()) return Fail(SessionEnded(reason));
    if (onSessionEnded) onSessionEnded(SessionEnded(reason));
}

// The steps are tested with separate ifs against the present step_, so one that ends can hand on
// to the next in the same frame: when Choose opens the rooms, the room block below already acts.
// The order of the tests follows the order of the steps and should be kept.
void MatchEntry::Update() {
    if (Failed()) return;
    if (Spawned()) {
        // The arena asks for a spawn in its dialog (which leaves the room when it times out); this
        // player has spawned already, so while the fighter is in the fight the dialog has nothing
        // to ask (after a defeat it asks again).
        BasePlayerInstance* own = OwnFighter();
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        // A ranked match has no spawn window: its windows are the rounds' own.
        if (road == Road::Arena && own && !own->Dead && dialog && dialog->IsOpenned &&
            !dialog->OnAnimation)
            dialog->Close(nullptr);
        // Nothing below applies after the spawn, the time limit included.
        return;
    }
    StaticComponents* hub = Hub();
    NetworkClient* network = hub ? hub->networkClient : nullptr;
    if (!network) return Fail("the service hub is gone");
    const double now = platform::Time::TimeSinceStart();
    if (step_ == Step::Choose) Choose();
    if (step_ == Step::Queue) Queue();
    if (step_ == Step::WalkableLobby) WalkToRoomDoor();
    // While the entry picks the room, the choice stays driven in JoinGroup until the match plays,
    // because Act is what notices a refusal shown in a window after the click. A player who picks
    // reads such a notice themselves.
    if (step_ == Step::ListRooms ||
        (step_ == Step::JoinGroup && pickRoom && !network->IsPlaying && road == Road::Arena)) {
        // Copied every time, so a change of pickRoom reaches a choice that is already under way.
        rooms_.pick = pickRoom;
        if (!rooms_.Act(now)) return Fail(rooms_.Failure());
        // When the player picks, this is true as soon as the list has been read, and the player's
        // own choice then happens during JoinGroup.
        if (step_ == Step::ListRooms && rooms_.Chosen()) {
            // The count comes from the room's row as read before joining, so it leaves this player
            // out: a row of 1/2 means one opponent.
            expectedOpponents_ = rooms_.chosenPlayers;
            Begin(Step::JoinGroup);
        }
    }
    // The walkable lobby's group is no room's: the chosen room's group comes after its scene.
    if (step_ == Step::JoinGroup && network->IsPlaying && !network->OnLobby) {
        // A room the player chose: the others in it are those the server counted besides them.
        if (!pickRoom && road == Road::Arena)
            expectedOpponents_ = std::max(0, network->roomData.roomCurrentPlayers - 1);
        Pass("in the match of room " + std::to_string(network->roomData.groupID) +
             " (joined its group)");
        // The own fighter is looked for from the next frame on, in a ranked match too, where this
        // call changes nothing but the step.
        Spawn();
    } else if (step_ == Step::Spawn && OwnFighter() && !OwnFighter()->Dead) {
        Pass("spawned: the own fighter is created");
        // Set without Begin, as no limit applies any more, and before the callback so that a
        // listener sees Spawned() as true.
        step_ = Step::Spawned;
        if (onSpawned) onSpawned();
        return;
    }
    // The character windows, and the rooms when the player chooses, wait for the player.
    if (step_ == Step::Character) return;
    if (!pickRoom && (step_ == Step::ListRooms || step_ == Step::JoinGroup) &&
        platform::SceneManager::GetActiveScene().name != NetworkClient::kArenaScene)
        return;
    // Finding an opponent takes as long as other players take to come.
    const double limit = step_ == Step::Queue ? queueTimeout : stepTimeout;
    // The time in now was read at the top of the frame, so a step begun since then shows zero or
    // less and cannot run out here. The cast cuts the limit to whole seconds for the message: 90
    // gives "no answer within 90 s".
    if (!Spawned() && !Failed() && now - stepStarted_ > limit)
        Fail("no answer within " + std::to_string(static_cast<int>(limit)) + " s");
}

// ---- sign-in ------------------------------------------------------------------------------------

void MatchEntry::Login() {
    APIComponents* api = APIComponents::Instance();
    if (!api || !api->LoginService) return Fail("the scene has no login service");
    // Runs from the success callback of the platform sign-in, and the key is read from the profile
    // at this moment. Neither this request nor a registration after it begins a new step, so
    // platform sign-in, login and registration share one stepTimeout.
    api->LoginService->RequestLogin(
        Hub()->userProfile->socialKey,
        [this](const std::string& reply) { OnAccount(reply, false); },
        [this](int code) {
            // An unknown player is asked to register, as the sign-in screen would.
            if (code == 401) return Register();
            // Code 0 stands for no answer at all; other codes are shown as the status they are.
            Fail(code == 0 ? "the web backend did not answer"
                           : "login refused with status " + std::to_string(code));
        },
        this);
}

// Entered only after a login refused with 401. A refusal here is final: the entry fails and does
// not ask for another name.
void MatchEntry::Register() {
    APIComponents* api = APIComponents::Instance();
    if (!api || !api->LoginService) return Fail("the scene has no login service");
    api->LoginService->RequestRegister(
        Hub()->userProfile->socialKey, nickname,
        [this](const std::string& reply) { OnAccount(reply, true); },
        [this](int code) {
            // The backend answers 422 for a nickname already in use (or not a nickname at all).
            Fail(code == 0     ? "the web backend did not answer"
                 : code == 422 ? "registration refused: the nickname " + nickname +
                                     " is taken or not allowed (choose another with --nickname)"
                               : "registration refused with status " + std::to_string(code));
        },
        this);
}

// Login and registration replies are read the same way; the flag changes only the progress line.
void MatchEntry::OnAccount(const std::string& reply, bool registered) {
    UserProfile& profile = *Hub()->userProfile;
    // The result tests false when the reply could not be taken in, and then carries the message.
    // The account must not load before this, as LoadAccount takes the characters from the profile.
    if (auto signedIn = profile.Register(reply); !signedIn) return Fail(signedIn.ErrorMessage());
    // The name shown is the profile's after the reply, which for an existing account may differ
    // from the nickname set on this entry.
    Pass(std::string(registered ? "registered and signed in as " : "signed in as ") +
         platform::ShownText(profile.userNickname));
    LoadAccount();
}

// Sends the downloads without waiting for one another and counts the replies in accountParts_. One
// failed download fails the entry, so the summary is made only when all have arrived.
void MatchEntry::LoadAccount() {
    InventoryService* service = Hub()->InventoryService();
    if (!service) return Fail("the service hub has no inventory service");
    Begin(Step::LoadAccount);
    auto part = [this](const std::string&) { OnAccountPart(); };
    // Builds an error handler that knows which download it belongs to. The name is kept as a
    // pointer, so it must be a string literal or live as long as the request.
    auto failed = [this](const char* what) {
        return [this, what](int code) {
            Fail(std::string("the account's ") + what + " did not download (" +
                 (code == 0 ? std::string("no answer") : "status " + std::to_string(code)) + ")");
        };
    };
    // A copy, so that the count and the loop see the same list even if a reply changes the profile
    // in between.
    const std::vector<APIBaseCharacter> characters = Hub()->userProfile->characterData;
    // Two lists for the account, and four parts for each character: two skin lists, its data, and
    // the techniques asked for once the data is there. Two characters give 2 + 4 * 2 = 10, none
    // gives 2. It must be set before the first request, since replies count it down, and must
    // change with the requests below.
    accountParts_ = 2 + 4 * static_cast<int>(characters.size());
    service->RequestAvaiableItem(part, failed("item catalogue"), this);
    service->RequestInventoryItem(part, failed("items"), this);
    for (const APIBaseCharacter& owned : characters) {
        const int id = owned.characterId;
        service->RequestCharacterSkinInventory(id, part, failed("skins"), this);
        service->RequestCharacterSkinAvaiable(id, part, failed("skins on offer"), this);
        // The techniques on offer are those of the character's equipped skin.
        service->RequestCharacterData(
            id,
            [this, service, part, failed](const UserCharacter& character) {
                service->RequestAvaiableTechnique(character.character_id,
                                                  character.character_skin_id, part,
                                                  failed("techniques on offer"), this);
                // Counted after the technique request is sent. This part is still open until then,
                // so the total cannot reach zero early even if that request were answered at once.
                OnAccountPart();
            },
            failed("characters"), this);
    }
}

void MatchEntry::OnAccountPart() {
    // The step is tested first, so a reply that comes after a failure neither counts nor moves the
    // entry on. Of ten parts nine return here, and the tenth brings the count to 0 and passes.
    if (step_ != Step::LoadAccount || --accountParts_ > 0) return;
    Pass("account: " + AccountSummary());
    ChooseCharacter();
}

// ---- the character ------------------------------------------------------------------------------

void MatchEntry::ChooseCharacter() {
    Begin(Step::Character);
    UserData* slots = Hub()->UserData();
    if (!slots) return Fail("the service hub has no character slots");
    // The account key is known now: its slots and the stores of the current one.
    slots->Load();
    // A new account: the entry stays in Character, which has no time limit, until the windows call
    // back with the slot.
    if (slots->characterData.empty()) {
        SlotManager* screens = SlotManager::Instance();
        if (!screens) return Fail("the scene has no character windows");
        Pass("no character yet: the first one is made in the character windows");
        platform::Handle<MatchEntry> self(this);
        screens->RequestCreateFirstSlot([self](std::shared_ptr<CustomCharacter> slot) {
            if (MatchEntry* entry = self.Get()) entry->OnCharacter(slot, true);
        });
        return;
    }
    // A current id whose slot is gone: the first slot becomes the current one.
    if (!slots->selectedSlot) {
        // SetSlot makes the slot current and the second Load then brings in its stores; in the
        // reverse order selectedSlot would not follow the change.
        slots->SetSlot(*slots->characterData.front());
        slots->Load();
    }
    OnCharacter(slots->selectedSlot, false);
}

void MatchEntry::OnCharacter(const std::shared_ptr<CustomCharacter>& slot, bool created) {
    // Keeps a repeated or late callback from the windows from connecting a second time.
    if (step_ != Step::Character) return;
    UserData* slots = Hub()->UserData();
    if (!slot || !slots) return Fail("no character was made");
    if (created) {
        // As the title menu does with a new slot: the current one, with its stores.
        slots->SetSlot(*slot);
        slots->Load();
    }
    // Read back from the slots and not taken from the argument, so a slot that was not kept is
    // caught before the match needs it.
    const CustomCharacter* playing = slots->SelectedSlot();
    if (!playing) return Fail("the character's slot is not kept");
    Pass(std::string(created ? "made the character " : "plays the character ") +
         platform::ShownText(playing->characterName) + " (slot " + std::to_string(playing->slotId) +
         ")");
    UserTechniqueInventory* techniques = UserTechniqueInventory::instance.Get();
    // Only an empty inventory gets the starting technique, so a player's own choice is not
    // overwritten. Without a technique inventory the entry goes on as it is.
    if (techniques && techniques->TechniqueInventory().empty()) {
        techniques->EquipTechnique(kFirstTechnique, 0, {});
        Pass("the character has no technique yet: technique " + std::to_string(kFirstTechnique) +
             " goes in its first place");
    }
    Connect();
}

std::string MatchEntry::AccountSummary() const {
    const StaticComponents* hub = Hub();
    const UserInventory& owned = *hub->UserInventory();
    const APIDatabase& offered = *hub->APIDatabase();
    size_t skins = 0, skinsOffered = 0, techniquesOffered = 0;
    // Skins and techniques are kept in groups, so the group sizes are added up: groups of 2 and 3
    // count as 5, not as 2.
    for (const auto& entry : owned.characterSkinInventory) skins += entry.Data.size();
    for (const auto& entry : offered.skinData) skinsOffered += entry.data.size();
    for (const auto& entry : offered.techniqueData) techniquesOffered += entry.Data.size();
    return std::to_string(owned.characterInventory.size()) + " character(s) with " +
           std::to_string(skins) + " skin(s), " + std::to_string(owned.itemInventory.size()) +
           " item(s), " + std::to_string(hub->userProfile->coinData.size()) +
           " coin balance(s); on offer " + std::to_string(offered.itemData.size()) + " item(s), " +
           std::to_string(skinsOffered) + " skin(s), " + std::to_string(techniquesOffered) +
           " technique(s)";
}

// ---- the game server ----------------------------------------------------------------------------

void MatchEntry::Connect() {
    // Connected by the lobby's play window (or back from a match on the same connection).
    if (Hub()->networkClient->IsConnected()) return Begin(Step::Choose);
    // Only the first host of the first group is used. Both levels are tested before front(), which
    // is undefined on an empty container.
    const auto& groups = Hub()->Orvane()->Host();
    if (groups.empty() || groups.front().hostList.empty())
        return Fail("the configuration lists no game server");
    const Host& host = groups.front().hostList.front();
    Begin(Step::Connect);
    platform::Handle<MatchEntry> self(this);
    Hub()->networkClient->Connect(
        host,
        [self, host] {
            // The answer may come after the entry was destroyed or has run out of time; in either
            // case it must not open the rooms. The host is captured by copy, so it can still be
            // named here.
            MatchEntry* entry = self.Get();
            if (!entry || entry->step_ != Step::Connect) return;
            entry->Pass("connected to the game server at " + host.ipToConnect + ":" +
                        std::to_string(host.port));
            // The Choose step is passed over: it acts on the play window that goes with a
            // connection made in the lobby.
            entry->OpenRooms();
        },
        [self] {
            if (MatchEntry* entry = self.Get())
                entry->Fail("the game server refused or did not answer");
        });
}

void MatchEntry::Choose() {
    FlexibleWindow* dialog = FlexibleWindow::instance.Get();
    if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) {
        // Without the play window (closed already, or never opened) the room road goes on.
        if (road == Road::Arena && (!dialog || !dialog->OnAnimation)) OpenRooms();
        return;
    }
    platform::Button* versus = nullptr;
    platform::Button* lobby = nullptr;
    // The buttons are told apart by their titles, so these strings must match what the play window
    // shows. Hidden ones are skipped.
    for (FlexibleGridButton* button :
         dialog->gameObject->GetComponentsInChildren<FlexibleGridButton>()) {
        if (!button->tittle_text || !button->gameObject->ActiveInHierarchy()) continue;
        if (button->tittle_text->text == "Versus") versus = button->button_component.Get();
        if (button->tittle_text->text == "Lobby") lobby = button->button_component.Get();
    }
    FlexibleWindowUI* ui = dialog->_ui.Get();
    // The close button is not pressed here. Together with "Versus" it serves to recognise the play
    // window, and a dialog lacking either fails the step.
    platform::Button* close = ui ? ui->CloseButton() : nullptr;
    if (!versus || !close) return Fail("the play window is not open");
    if (road == Road::Arena) {
        if (!lobby) return Fail("the play window offers no \"Lobby\"");
        // A click that does not land leaves the step as it is, so it is tried again next frame
        // until the time limit.
        if (!platform::UI::Click(lobby->gameObject)) return;
        Pass("play window: pressed \"Lobby\"");
        // Cleared so that this visit to the lobby reports its arrival once.
        lobbySeen_ = false;
        return Begin(Step::WalkableLobby);
    }
    if (!platform::UI::Click(versus->gameObject)) return;
    Pass("play window: pressed \"Versus\"");
    queueSeen_ = false;
    Begin(Step::Queue);
}

void MatchEntry::Queue() {
    NetworkClient* network = Hub()->networkClient;
    FlexibleWindow* dialog = FlexibleWindow::instance.Get();
    // The notice is recognised by comparing its text with the translated message. This serves only
    // the progress line, told once; the match below is accepted whether or not the notice was
    // seen.
    if (!queueSeen_ && dialog && dialog->IsOpenned && !dialog->OnAnimation &&
        dialog->textComponent && dialog->textComponent->text &&
        dialog->textComponent->text->text == TranslateHandler::GetMessage("waitingForOpponents")) {
        queueSeen_ = true;
        Pass("ranked queue: waiting for an opponent");
    }
    // Both are needed: the flag tells a ranked match from other rooms, and the scene tells that it
    // has been entered.
    if (network->IsRankedMatch &&
        platform::SceneManager::GetActiveScene().name == NetworkClient::kArenaScene) {
        Pass("matched: entered the ranked room " + std::to_string(network->roomData.groupID));
        // One opponent, whose fighter the ranked match creates with this player's.
        expectedOpponents_ = 1;
        Begin(Step::JoinGroup);
    }
}

void MatchEntry::WalkToRoomDoor() {
    NetworkClient* network = Hub()->networkClient;
    // Null when there is no own fighter yet or it is of another class; both simply mean waiting.
    auto* fighter = dynamic_cast<PlayerInstance*>(OwnFighter());
    if (!network->OnLobby || !fighter || fighter->IgnoreDamage() ||
        platform::SceneManager::GetActiveScene().name != NetworkClient::kArenaScene)
        return;
    if (!lobbySeen_) {
        lobbySeen_ = true;
        Pass("in the walkable lobby (room " + std::to_string(network->roomData.groupID) + ")");
    }
    // The first active object whose hash is "room" is taken; later ones do not replace it.
    BaseInteractableHandler* door = nullptr;
    for (const auto& object : platform::Engine::Require().Objects())
        if (object->IsAlive() && object->ActiveInHierarchy())
            if (auto* spot = object->GetComponent<BaseInteractableHandler>();
                spot && spot->hash == "room" && !door)
                door = spot;
    if (!door) return Fail("the walkable lobby has no room door");
    GameplayComponents* arena = GameplayComponents::instance.Get();
    GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr;
    GameplayHUD* hud = ui ? ui->HUDComponent.Get() : nullptr;
    if (!hud) return Fail("the walkable lobby has no HUD");
    // The fighter's own InteractableHandler says when the door is in reach, so no distance is
    // measured here.
    if (fighter->InteractableHandler.Get() != door) {
        const float doorX = door->gameObject->transform.Position().x;
        // A door at x 4 and a fighter at x 10 give "Left"; equal positions give "Right".
        const std::string toward = doorX < fighter->transform->Position().x ? "Left" : "Right";
        // The control is pressed once and stays held over the following frames.
        if (heldMove_ == toward) return;
        // If the fighter runs past the door the side changes, and the old control must be let go
        // before the other is pressed.
        ReleaseMove();
        platform::GameObject* control = platform::UI::Find(kHudControls + toward);
        if (!control || !platform::UI::Press(control))
            return Fail("the HUD has no \"" + toward + "\" control");
        // Noted only after the press succeeded, so ReleaseMove has something to release exactly
        // when a control is down.
        heldMove_ = toward;
        return;
    }
    ReleaseMove();
    // The door's action is the HUD's first action button.
    DynamicButton* action = hud->dynamicButtons.empty() ? nullptr : hud->dynamicButtons[0].Get();
    // The button may appear a little after the door comes into reach; until then the frame passes
    // without a failure.
    if (!action || !action->gameObject->ActiveInHierarchy()) return;
    if (!platform::UI::Click(action->gameObject)) return;
    char at[32];
    // The %g format drops trailing zeros, so 12.5 prints as "12.5" where std::to_string would give
    // "12.500000".
    std::snprintf(at, sizeof at, "%g", door->gameObject->transform.Position().x);
    Pass(std::string("walked to the room door at x ") + at + "; pressed its button");
    // The door's button brings up the browser itself, so the choice starts at reading the list and
    // leaves out the lobby's "Rooms" button.
    OpenRooms(RoomChoice::Stage::ReadList);
}

// May be called with nothing held. The name is cleared even when the control has gone with its
// scene, so a later walk starts by pressing afresh.
void MatchEntry::ReleaseMove() {
    if (heldMove_.empty()) return;
    if (platform::GameObject* control = platform::UI::Find(kHudControls + heldMove_))
        platform::UI::Release(control);
    heldMove_.clear();
}

void MatchEntry::OpenRooms(RoomChoice::Stage first) {
    Begin(Step::ListRooms);
    // The lobby's room button follows the connection made here.
    if (LobbyManager* lobby = LobbyManager::instance.Get()) lobby->TellConnectionState();
    // A fresh object, so no stage or failure of an earlier choice remains. It replaces all the
    // fields, which is why pick and onProgress are set after it.
    rooms_ = RoomChoice(first);
    rooms_.pick = pickRoom;
    // Holding this is enough here, as rooms_ is a member and ends with the entry.
    rooms_.onProgress = [this](const std::string& line) { Pass(line); };
}

void MatchEntry::Spawn() {
    Begin(Step::Spawn);
    // A ranked match spawns the fighters itself once both players are ready.
    if (road == Road::Versus) return;
    // The step has begun already, so a missing room is reported as a failure of the spawn. The
    // fighter does not come from this call's result: Update watches for it.
    Room* room = Room::instance.Get();
    if (!room) return Fail("the match room was not created");
    room->Respaw(ArenaAssembly::SelectedCharacter());
}
