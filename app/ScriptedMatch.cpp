#include "app/ScriptedMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/MatchEntry.h"
#include "app/WayIn.h"
#include "appearance/SlotManager.h"
#include "appearance/TemplateSlotElement.h"
#include "core/MenuManager.h"
#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserData.h"
#include "core/UserProfile.h"
#include "economy/HyperSoulInventory.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/OpponentController.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/StandController.h"
#include "match/CameraEffects.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/Timer.h"
#include "platform/content/ShownText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Utf8.h"
#include "platform/input/Input.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/FighterEnums.h"
#include "records/HyperSoulCharacter.h"
#include "records/TechniqueSettings.h"
#include "records/UserTechnique.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniquePooling.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleScore.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"

namespace {

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

using platform::KeyCode;

// Within this distance the fighters reach each other in melee.
constexpr float kMeleeReach = 0.7f;
// How far the fighter walks before it counts as having walked, and how far a jump must lift it.
constexpr float kWalkReach = 1.0f;
constexpr float kJumpHeight = 0.4f;
// Back this near the height it jumped from, the fighter has landed.
constexpr float kLanded = 0.15f;
// How far the fighter paces either side of the opponent while it waits for its blows.
constexpr float kPace = 0.6f;
// Seconds between melee strikes while the script waits for a hit.
constexpr double kStrikeEvery = 0.4;
// Seconds between presses of a command that has not taken yet (a cooldown, a hurt moment).
constexpr double kRetryEvery = 1.0;
// The sample arena's pit: the gap in its floor (x 6 to 8) above the death zone.
constexpr float kPitX = 6.8f;
// The dash goes left, away from the pit, unless the fighter stands this near the spikes by the
// left wall.
constexpr float kDashLeftFrom = -10;
// A key pressed is seen by the fighter's command layer by then.
constexpr double kKeyTakes = 0.05;
// Seconds a player that has finished its fight stays for the opponent to finish.
constexpr double kLinger = 5.0;
// Seconds between two actions in the character windows, as a player reads and taps.
constexpr double kWindowPause = 0.5;
// What the script writes about its character.
constexpr const char* kCharacterDescription = "A fighter of the arena.";
constexpr const char* kDefaultCharacterName = "Fighter";
// Facing the opponent's shots: at least this far from it, so that a shot that starts ahead of a
// fighter's hand starts short of the other; and how often the fighter casts back there.
constexpr float kDuelDistance = 1.5f;
// Closer than this, two fighters stand on one spot.
constexpr float kSameSpot = 0.3f;
// How near the pit's edge a fighter backs off, and where the spikes by the left wall stand.
constexpr float kPitMargin = 2.0f;
constexpr float kSpikesX = -16.0f;
// Two players who cast in step would each be shielded by their own wind-up when the other's shot
// arrives, or their shots would meet halfway; both recharge between casts at the same rate, so
// the one with the higher player number waits a while with its energy ready before each cast.
constexpr double kCastEvery = 1.2;
constexpr double kLaterPlayerDelay = 2.0;
// A shot that has flown this far has been seen to fly.
constexpr float kSeenFlying = 0.3f;

std::string Shown(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

struct Fighters {
    PlayerInstance* own = nullptr;
    BasePlayerInstance* target = nullptr;
};

// The own fighter and the opponent's by name; none for those not there (or dying away).
Fighters FindFighters(const std::string& target) {
    Fighters found;
    if (BasePlayerInstance* own = MatchEntry::OwnFighter())
        found.own = own->gameObject->GetComponent<PlayerInstance>();
    for (const auto& object : platform::Engine::Require().Objects()) {
        if (!object->IsAlive()) continue;
        auto* fighter = object->GetComponent<BasePlayerInstance>();
        if (fighter && !fighter->IsNetworkClient() && object->Name() == target)
            found.target = fighter;
    }
    return found;
}

// The technique the spawn equips, its id and the energy its first step costs.
constexpr int kTechniqueId = 1;
float EnergyFor(const BasePlayerInstance& fighter, int techniqueId) {
    const ControllerAttributes* attributes = fighter.Attributes();
    const TechniqueCustomObject* technique =
        attributes ? attributes->GetTechnique(techniqueId) : nullptr;
    if (!technique || technique->Settings().empty() || !technique->Settings().front().Settings)
        return 0;
    return technique->Settings().front().Settings->mp;
}

// The fighter's network view: a respawned fighter is a new object with a view of its own.
uint32_t ViewOf(const BasePlayerInstance& fighter) {
    const auto* view = fighter.gameObject->GetComponent<platform::NetworkView>();
    return view ? view->ViewId() : 0;
}

float X(const BasePlayerInstance& fighter) {
    return fighter.gameObject->transform.Position().x;
}
float Y(const BasePlayerInstance& fighter) {
    return fighter.gameObject->transform.Position().y;
}

}  // namespace

const char* ScriptedMatch::Name(Step step) {
    switch (step) {
        case Step::Entering:
            return "entering";
        case Step::SeeOpponents:
            return "see the opponents";
        case Step::Walk:
            return "walk";
        case Step::Jump:
            return "jump";
        case Step::Dash:
            return "dash";
        case Step::Cast:
            return "cast";
        case Step::Melee:
            return "melee";
        case Step::Transform:
            return "transform";
        case Step::CallStand:
            return "call the stand";
        case Step::SeeOpponentMove:
            return "see the opponent move";
        case Step::SeeOpponentHit:
            return "see the opponent hit";
        case Step::TechniqueDuel:
            return "face the opponent's technique";
        case Step::GetHit:
            return "get hit";
        case Step::Fall:
            return "fall into the pit";
        case Step::Respawn:
            return "respawn";
        case Step::Linger:
            return "stay for the opponent";
        case Step::Ranked:
            return "ranked match";
        case Step::Leave:
            return "leave";
        case Step::Disconnect:
            return "disconnect";
        case Step::Done:
            return "done";
        case Step::Failed:
            return "failed";
    }
    return "?";
}

void ScriptedMatch::Begin(Step step) {
    step_ = step;
    stepStarted_ = platform::Time::TimeSinceStart();
    entered_ = false;
}

void ScriptedMatch::Pass(const std::string& line) {
    std::printf("match: %s\n", line.c_str());
    std::fflush(stdout);
}

void ScriptedMatch::Fail(const char* step, const std::string& reason) {
    if (Finished()) return;
    std::printf("match: FAILED at %s: %s\n", step, reason.c_str());
    std::fflush(stdout);
    step_ = Step::Failed;
}

void ScriptedMatch::Start() {
    // The windows first, as a player clicks through them; the lobby's play makes the entry.
    wayIn_ = gameObject->AddComponent<WayIn>();
    wayIn_->nickname = nickname;
    wayIn_->stepTimeout = stepTimeout;
    wayIn_->onProgress = [this](const std::string& line) { Pass(line); };
    wayIn_->onFailed = [this](WayIn::Step step, const std::string& reason) {
        Fail(WayIn::Name(step), reason);
    };
    Begin(Step::Entering);
}

void ScriptedMatch::Listen(MatchEntry* entry) {
    entry_ = entry;
    entry_->stepTimeout = stepTimeout;
    entry_->pickRoom = true;
    entry_->onProgress = [this](const std::string& line) { Pass(line); };
    entry_->onFailed = [this](MatchEntry::Step step, const std::string& reason) {
        Fail(MatchEntry::Name(step), reason);
    };
    entry_->onSpawned = [this] {
        Begin(road == MatchEntry::Road::Versus ? Step::Ranked : Step::SeeOpponents);
    };
    // Only the script's own disconnect ends the session as planned.
    entry_->onSessionEnded = [this](const std::string& reason) {
        if (step_ != Step::Disconnect) {
            ReleaseKeys();
            Fail(Name(step_), reason);
        }
    };
    entry_->Replay();
}

void ScriptedMatch::Update() {
    if (Finished()) return;
    if (step_ == Step::Entering) {
        // As soon as the slot is chosen, well before the match starts and shows its buttons.
        if (!companionEquipped_) EquipCompanion();
        if (entry_) {
            if (entry_->CurrentStep() == MatchEntry::Step::Character) DriveCharacterWindows();
            return;
        }
        if (wayIn_ && wayIn_->CurrentStep() == WayIn::Step::Lobby) {
            // The title menu's "Lobby" makes a new account's first character first.
            MenuManager* menu = MenuManager::instance.Get();
            if (menu && menu->onWindow == OnWindow::Patcher) DriveCharacterWindows();
            return;
        }
        if (!wayIn_ || wayIn_->CurrentStep() != WayIn::Step::Done) return;
        // The play window is up: the entry goes down the script's road from there.
        return Listen(MatchEntry::StartFromLobby(nickname, road));
    }
    StaticComponents* hub = Hub();
    NetworkClient* network = hub ? hub->networkClient : nullptr;
    if (!network) return Fail(Name(step_), "the service hub is gone");
    switch (step_) {
        case Step::SeeOpponents: {
            // The fighter takes no commands until the server has completed its spawn.
            if (BasePlayerInstance* own = MatchEntry::OwnFighter(); !own || own->IgnoreDamage())
                break;
            auto names = MatchEntry::OpponentNames();
            bool named = opponentName.empty() ||
                         std::find(names.begin(), names.end(), opponentName) != names.end();
            if (named && static_cast<int>(names.size()) >= entry_->ExpectedOpponents()) {
                std::string list;
                for (const auto& name : names)
                    list += (list.empty() ? "" : ", ") + platform::ShownText(name);
                Pass(names.empty() ? "no opponent in the room"
                                   : "sees the opponents' fighters: " + list);
                if (names.empty()) return Leave();
                target_ = opponentName.empty() ? names.front() : opponentName;
                Fighters fighters = FindFighters(target_);
                if (!fighters.own || !fighters.target)
                    return Fail(Name(step_), "the fighters went away");
                targetFirstX_ = X(*fighters.target);
                // Transformed, and with its stand out, before it goes near the opponent.
                Begin(Step::Transform);
                Play();
            }
            break;
        }
        case Step::Walk:
        case Step::Jump:
        case Step::Dash:
        case Step::Cast:
        case Step::Melee:
        case Step::Transform:
        case Step::CallStand:
        case Step::SeeOpponentMove:
        case Step::SeeOpponentHit:
        case Step::TechniqueDuel:
        case Step::GetHit:
        case Step::Fall:
        case Step::Respawn:
        case Step::Linger:
            Play();
            break;
        case Step::Ranked:
            PlayRanked();
            break;
        case Step::Leave:
            if (!network->IsPlaying && platform::SceneManager::GetActiveScene().name ==
                                           hub->Orvane()->SceneSettings().MainScene()) {
                Pass("left the match, back in the menu scene");
                Begin(Step::Disconnect);
                network->DisconnectFromServer();
            }
            break;
        case Step::Disconnect:
            if (!network->IsConnected()) {
                Pass("disconnected; the scripted match is complete");
                step_ = Step::Done;
            }
            break;
        default:
            break;
    }
    const bool trading =
        step_ == Step::SeeOpponentHit || step_ == Step::TechniqueDuel || step_ == Step::GetHit;
    const double limit = trading ? hitTimeout : stepTimeout;
    if (!Finished() && StepTimedOut(limit)) {
        ReleaseKeys();
        Fail(Name(step_), "no answer within " + std::to_string(static_cast<int>(limit)) + " s");
    }
}

bool ScriptedMatch::StepTimedOut(double limit) const {
    return platform::Time::TimeSinceStart() - stepStarted_ > limit;
}

// ---- the character windows, through the player's taps -------------------------------------------

std::string ScriptedMatch::CharacterName() const {
    const size_t length = platform::Utf16Length(nickname);
    const bool fits = length >= static_cast<size_t>(SlotManager::kNameMin) &&
                      length <= static_cast<size_t>(SlotManager::kNameMax) &&
                      nickname.find_first_of(SlotManager::kRefusedInName) == std::string::npos;
    return fits ? nickname : kDefaultCharacterName;
}

void ScriptedMatch::DriveCharacterWindows() {
    const double now = platform::Time::TimeSinceStart();
    if (now < nextWindowAction_) return;
    FlexibleWindow* dialog = FlexibleWindow::instance.Get();
    if (dialog && (dialog->IsOpenned || dialog->OnAnimation)) {
        if (dialog->OnAnimation) return;
        auto* input = dialog->gameObject->GetComponentInChildren<FlexibleInput>();
        platform::InputField* field = input ? input->inputField.Get() : nullptr;
        if (!field || !field->gameObject->ActiveInHierarchy()) {
            // Only the welcome notice, which goes by itself, is expected here.
            platform::Button* close = dialog->_ui ? dialog->_ui->CloseButton() : nullptr;
            if (close && close->gameObject->ActiveInHierarchy() && dialog->textComponent)
                Fail("character",
                     "the character windows said: " + dialog->textComponent->text->PlainText());
            return;
        }
        const bool name = input->settings.tittle == TranslateHandler::GetMessage("name");
        const std::string text = name ? CharacterName() : kCharacterDescription;
        platform::UI::Type(field->gameObject, text);
        platform::UI::Submit(field->gameObject);
        Pass(std::string("typed the character's ") + (name ? "name: " : "description: ") + text);
        nextWindowAction_ = now + kWindowPause;
        return;
    }
    DynamicScrollWindow* popup = DynamicScrollWindow::instance.Get();
    if (!popup || !popup->Oppened) return;
    auto* list = dynamic_cast<TemplateSlotElementManager*>(popup->componentInterface.Get());
    if (!list || list->ActiveElements().empty()) return;
    TemplateSlotElement* first = list->ActiveElements().front().Get();
    bool chosen = false;
    for (const auto& row : list->ActiveElements())
        if (row && row->Selected()) chosen = true;
    if (!chosen) {
        if (!first || !platform::UI::Click(first->gameObject)) return;
        const std::string step = popup->UI() ? popup->UI()->tittle_text->PlainText() : "";
        Pass("chose the " + step + ": " +
             (first->tittle_text ? first->tittle_text->PlainText() : ""));
        nextWindowAction_ = now + kWindowPause;
        return;
    }
    for (const auto& handle : popup->horizontalButtonData) {
        FlexibleLayoutButton* button = handle.Get();
        if (button && button->Enabled() && platform::UI::Click(button->gameObject)) {
            nextWindowAction_ = now + kWindowPause;
            return;
        }
    }
}

// ---- the fight, through the player's keys -------------------------------------------------------

void ScriptedMatch::Tap(int key) {
    // Pressed and released within the frame: the fighter sees it go down and up once.
    platform::Input::PressKey(static_cast<KeyCode>(key));
    platform::Input::ReleaseKey(static_cast<KeyCode>(key));
    tappedKey_ = key;
}

bool ScriptedMatch::ChargeTo(PlayerInstance& own, float energy, double now) {
    return ChargeUntil(own, own.ChargeEnergy >= energy, now);
}

bool ScriptedMatch::ChargeUntil(PlayerInstance& own, bool charged, double now) {
    if (own.Charging) {
        GameplayComponents* arena = GameplayComponents::instance.Get();
        const CameraEffects* effects = arena ? arena->CameraFX.Get() : nullptr;
        if (effects && effects->cameraMovementEnabled) shookWhileCharging_ = true;
    }
    if (charged) return true;
    const int charge = static_cast<int>(KeyCode::O);
    if (HoldKey(charge)) {
        nextStrike_ = now + kRetryEvery;
    } else if (!own.Charging && now >= nextStrike_) {
        // A blow ends charging: the key is let go, to be pressed again.
        ReleaseKeys();
    }
    return false;
}

bool ScriptedMatch::PressControl(const char* name) {
    platform::GameObject* control =
        platform::UI::Find(std::string("Gameplay UI/Gameplay Window/") + name);
    return control && control->ActiveInHierarchy() && platform::UI::Click(control);
}

void ScriptedMatch::EquipCompanion() {
    StaticComponents* hub = Hub();
    const Orvane* master = hub ? hub->Orvane() : nullptr;
    HyperSoulInventory* companions = HyperSoulInventory::Instance();
    const UserData* slots = hub ? hub->UserData() : nullptr;
    if (!slots || !slots->SelectedSlot()) return;
    companionEquipped_ = true;
    if (!master || master->HyperSoulDatabase().empty() || !companions) return;
    const HyperSoulCharacter& first = master->HyperSoulDatabase().front();
    companions->Equip(first);
    Pass("equipped the companion " + first.characterName + " for its stand");
}

bool ScriptedMatch::HoldKey(int key) {
    if (heldKey_ == key) return false;
    ReleaseKeys();
    platform::Input::PressKey(static_cast<KeyCode>(key));
    heldKey_ = key;
    return true;
}

void ScriptedMatch::ReleaseKeys() {
    if (heldKey_) platform::Input::ReleaseKey(static_cast<KeyCode>(heldKey_));
    heldKey_ = 0;
}

bool ScriptedMatch::Approach(float reach) {
    Fighters fighters = FindFighters(target_);
    if (!fighters.own || !fighters.target) return false;
    float dx = X(*fighters.target) - X(*fighters.own);
    int key = static_cast<int>(dx < 0 ? KeyCode::A : KeyCode::D);
    if (std::fabs(dx) <= reach) {
        ReleaseKeys();
        return true;
    }
    HoldKey(key);
    return false;
}

void ScriptedMatch::Pace() {
    Fighters fighters = FindFighters(target_);
    if (!fighters.own || !fighters.target) return;
    float goal = X(*fighters.target) + static_cast<float>(paceSide_) * kPace;
    float dx = goal - X(*fighters.own);
    if (std::fabs(dx) < 0.1f) {
        paceSide_ = -paceSide_;
        return;
    }
    int key = static_cast<int>(dx < 0 ? KeyCode::A : KeyCode::D);
    HoldKey(key);
}

void ScriptedMatch::Play() {
    Fighters fighters = FindFighters(target_);
    const double now = platform::Time::TimeSinceStart();
    const bool fresh = !entered_;
    entered_ = true;
    PlayerInstance* own = fighters.own;
    BasePlayerInstance* target = fighters.target;
    // What the opponent's copy shows is kept as it comes, so that a step still counts what came
    // before it (an opponent that has left has shown everything it sent before it left).
    if (target) {
        if (!targetMoved_ && std::fabs(X(*target) - targetFirstX_) > 0.5f) {
            targetMoved_ = true;
            targetMovedTo_ = X(*target);
        }
        if (targetHealth_ >= 1 && target->Health() && target->Health()->HealthReference() < 1)
            targetHealth_ = target->Health()->HealthReference();
        // The copy shows the owner's level and stand.
        const ControllerTransformation* level = target->TransformationController();
        if (!targetTransformed_ && level && level->currentTransformation > 0) {
            targetTransformed_ = true;
            Pass("sees " + platform::ShownText(target_) + "'s fighter transform: level " +
                 std::to_string(level->currentTransformation));
        }
        if (!targetStand_ && target->Configuration() && target->Configuration()->standEnabled) {
            targetStand_ = true;
            Pass("sees " + platform::ShownText(target_) + "'s stand companion beside its fighter");
        }
        // The copy shows the owner's dash by its aura.
        const auto* replay = target->gameObject->GetComponent<OpponentController>();
        if (!targetDashed_ && replay && replay->auraDashEnabled) {
            targetDashed_ = true;
            Pass("sees " + platform::ShownText(target_) + "'s fighter dash at x " +
                 Shown(X(*target)));
        }
    }
    if (own && ownHealth_ >= 1 && own->Health() && own->Health()->Life() < 1)
        ownHealth_ = own->Health()->Life();
    WatchTechniques(own, target);
    // Between its defeat and the new fighter the player may have none.
    if (step_ == Step::Respawn) return Respawn(own);
    if (own && own->Dead) {
        ReleaseKeys();
        fallen_ = ViewOf(*own);
        if (step_ == Step::Fall) {
            // The opponent's blows may have come first.
            Pass("defeated at x " + Shown(X(*own)) +
                 (X(*own) >= kPitX - 1 ? ", in the pit" : ", before the pit"));
        } else {
            // Beaten by the opponent in another step (the bot strikes whoever stands near, for as
            // long as the steps take): like a player, the script takes the respawn and goes on
            // where it was.
            resumeStep_ = step_;
            Pass("defeated by the opponent at x " + Shown(X(*own)) + " in the step \"" +
                 Name(step_) + "\"; takes the respawn");
        }
        return Begin(Step::Respawn);
    }
    const bool needsTarget = step_ == Step::Walk || step_ == Step::Melee ||
                             (step_ == Step::SeeOpponentMove && !targetMoved_) ||
                             (step_ == Step::SeeOpponentHit && targetHealth_ >= 1) ||
                             (step_ == Step::TechniqueDuel && !(shotSeen_ && hitByTechnique_));
    if (!own) return Fail(Name(step_), "the own fighter went away");
    if (needsTarget && !target)
        return Fail(Name(step_), platform::ShownText(target_) + "'s fighter went away");
    switch (step_) {
        case Step::Walk:
            if (fresh) startX_ = X(*own);
            if (Approach(kMeleeReach) || std::fabs(X(*own) - startX_) >= kWalkReach) {
                ReleaseKeys();
                Pass("walked toward " + platform::ShownText(target_) + ": x " + Shown(startX_) +
                     " to " + Shown(X(*own)));
                Begin(Step::Jump);
            }
            break;
        case Step::Jump:
            if (fresh) {
                startY_ = Y(*own);
                seen_ = false;
                platform::Input::PressKey(KeyCode::Space);
                heldKey_ = static_cast<int>(KeyCode::Space);
                nextStrike_ = now + kRetryEvery;
            }
            // A press that did not take (a hurt moment) is let go, then pressed again.
            if (!seen_ && now >= nextStrike_) {
                nextStrike_ = now + kRetryEvery;
                if (heldKey_) {
                    ReleaseKeys();
                } else {
                    platform::Input::PressKey(KeyCode::Space);
                    heldKey_ = static_cast<int>(KeyCode::Space);
                }
            }
            if (!seen_ && Y(*own) >= startY_ + kJumpHeight) {
                seen_ = true;
                ReleaseKeys();
                Pass("jumped: up to y " + Shown(Y(*own)) + " from " + Shown(startY_));
            }
            // On the ground again before the next move. The stand-in's bot strikes whoever stands
            // near: against it the fighter dashes only once it has respawned.
            if (seen_ && Y(*own) <= startY_ + kLanded)
                Begin(opponentName.empty() ? Step::Cast : Step::Dash);
            break;
        case Step::Dash: {
            // A dash costs energy, and goes the way the fighter walks: a direction held and the
            // dash key tapped.
            if (fresh) {
                seen_ = false;
                dashKey_ = static_cast<int>(X(*own) > kDashLeftFrom ? KeyCode::A : KeyCode::D);
            }
            const ControllerDash* dash = own->ControllerDash();
            if (!seen_ && own->OnDash()) {
                seen_ = true;
                startX_ = X(*own);
                ReleaseKeys();
            }
            if (!seen_) {
                if (!ChargeTo(*own, dash ? dash->MP : 1, now)) break;
                if (HoldKey(dashKey_)) {
                    // The dash key once the fighter walks with the direction held.
                    nextStrike_ = now + kKeyTakes;
                }
                if (now >= nextStrike_) {
                    nextStrike_ = now + kRetryEvery;
                    Tap(static_cast<int>(KeyCode::L));
                }
            } else if (!own->OnDash()) {
                Pass("dashed: x " + Shown(startX_) + " to " + Shown(X(*own)));
                if (respawned_) return Leave();
                Begin(Step::Cast);
            }
            break;
        }
        case Step::Cast:
            // A technique costs energy: the fighter charges (holding O) until it has enough.
            if (fresh) seen_ = false;
            if (!seen_) {
                if (!ChargeTo(*own, EnergyFor(*own, kTechniqueId), now)) break;
                seen_ = true;
                ReleaseKeys();
                Pass("charged its energy to " + Shown(own->ChargeEnergy) +
                     (shookWhileCharging_ ? "; the camera shook while it charged" : ""));
                nextStrike_ = now;
            }
            if (now >= nextStrike_) {
                nextStrike_ = now + kRetryEvery;
                // The key of the technique with id 1, the one the spawn equips.
                Tap(static_cast<int>(KeyCode::E));
            }
            if (own->OnTechnique || own->onTechniqueAnimation) {
                Pass("cast its first technique at x " + Shown(X(*own)));
                Begin(Step::Melee);
            }
            break;
        case Step::Melee:
            if (fresh) nextStrike_ = now;
            if (!own->OnTechnique && Approach(kMeleeReach) && now >= nextStrike_) {
                nextStrike_ = now + kRetryEvery;
                Tap(static_cast<int>(KeyCode::P));
            }
            if (own->OnCombat) {
                Pass("struck in melee at x " + Shown(X(*own)) + ", " +
                     platform::ShownText(target_) + " at x " + Shown(X(*target)));
                Begin(Step::SeeOpponentMove);
            }
            break;
        case Step::Transform: {
            // Full soul points offer the level above: charging (holding O) fills them, then the
            // HUD's transformation button asks for it.
            const ControllerTransformation* stage = own->TransformationController();
            if (fresh) {
                seen_ = false;
                startX_ = static_cast<float>(stage ? stage->currentTransformation : 0);
            }
            if (!stage) return Fail(Name(step_), "the fighter has no transformations");
            if (!seen_) {
                const bool offered =
                    own->ChargeSP >= ControllerTransformation::kSoulPointsToTransform &&
                    stage->NextTransformation() == Alternative::Alternative1;
                if (!ChargeUntil(*own, offered, now)) break;
                seen_ = true;
                ReleaseKeys();
                Pass("charged its soul points to " + Shown(own->ChargeSP) +
                     ": the transformation is offered");
                nextStrike_ = now + kKeyTakes;
            }
            if (!own->OnTransformation && stage->currentTransformation > startX_) {
                Pass("transformed: level " + std::to_string(stage->currentTransformation));
                Begin(Step::CallStand);
                break;
            }
            if (!own->OnTransformation && now >= nextStrike_) {
                nextStrike_ = now + kRetryEvery;
                PressControl("Transformation");
            }
            break;
        }
        case Step::CallStand: {
            const PlayerConfiguration* configuration = own->Configuration();
            if (fresh) nextStrike_ = now;
            if (configuration && configuration->standEnabled) {
                const StandController* stand = configuration->StandController.Get();
                Pass("called its stand companion" + (stand && stand->Property()
                                                         ? ": " + stand->Property()->characterName
                                                         : std::string()));
                Begin(Step::Walk);
                break;
            }
            if (now >= nextStrike_) {
                nextStrike_ = now + kRetryEvery;
                // While the controls show, a missing stand button is no companion equipped.
                platform::GameObject* controls = platform::UI::Find("Gameplay UI/Gameplay Window");
                if (!PressControl("Stand") && controls && controls->ActiveInHierarchy())
                    return Fail(Name(step_), "the match HUD shows no stand button");
            }
            break;
        }
        case Step::SeeOpponentMove:
            if (targetMoved_) {
                Pass("sees " + platform::ShownText(target_) + "'s fighter move: x " +
                     Shown(targetFirstX_) + " to " + Shown(targetMovedTo_));
                Begin(Step::SeeOpponentHit);
            }
            break;
        case Step::SeeOpponentHit:
            // Trading blows: a strike now and then, walking to and fro through the opponent's
            // reach, where its blows are found as the fighter walks into them.
            Pace();
            if (now >= nextStrike_) {
                nextStrike_ = now + kStrikeEvery;
                Tap(static_cast<int>(KeyCode::P));
            }
            if (targetHealth_ < 1) {
                Pass("sees " + platform::ShownText(target_) + "'s fighter hit: health " +
                     Shown(targetHealth_));
                ReleaseKeys();
                Begin(Step::TechniqueDuel);
            }
            break;
        case Step::TechniqueDuel: {
            if (fresh) {
                nextCast_ = now;
                readySince_ = -1;
                duelTargetHealth_ = target->Health() ? target->Health()->HealthReference() : 1;
            }
            // No blows are traded here, so the opponent's health falls only by what its own
            // client found this fighter's shots doing to it.
            const bool named = !opponentName.empty();
            if (named && target && target->Health() &&
                target->Health()->HealthReference() < duelTargetHealth_)
                hitLanded_ = true;
            if (!shotSeen_ || !hitByTechnique_ || (named && !hitLanded_)) {
                // The bot casts at the fighter by itself; a player is answered in kind until its
                // shots have told.
                Duel(*own, *target, named && !hitLanded_, kCastEvery);
                break;
            }
            ReleaseKeys();
            Pass("sees " + platform::ShownText(target_) + "'s technique fly: x " +
                 Shown(shotFrom_) + " to " + Shown(shotTo_));
            Pass("hit by " + platform::ShownText(target_) + "'s technique at x " + Shown(hitAt_));
            // Against the bot the defeat is the pit's (the own fighter's hits are the named
            // players' test).
            Begin(named ? Step::GetHit : Step::Fall);
            break;
        }
        case Step::Fall:
            if (X(*own) < kPitX) {
                HoldKey(static_cast<int>(KeyCode::D));
            } else {
                ReleaseKeys();
            }
            break;
        case Step::GetHit:
            Pace();
            if (ownHealth_ < 1) {
                ReleaseKeys();
                Pass("hit: health " + Shown(ownHealth_));
                // The first of the two to get here stays a moment, so that the other sees
                // everything it sent.
                Begin(Step::Linger);
            }
            break;
        case Step::Linger:
            if (!target || now - stepStarted_ >= kLinger) Leave();
            break;
        default:
            break;
    }
}

void ScriptedMatch::WatchTechniques(PlayerInstance* own, BasePlayerInstance* target) {
    TechniquePooling* pool = TechniquePooling::instance();
    if (!target || !pool) return;
    const int opponent = target->NetworkID();
    // The opponent's shots on this client are its copy's: another player's, with its id.
    if (!shotSeen_) {
        const TechniqueComponent* watched = nullptr;
        for (const auto& kind : pool->instantiatedList)
            for (const TechniqueComponent* shot : kind.data)
                if (shot == watchedShot_ && shot->launchSerial == watchedLaunch_) watched = shot;
        if (watched && !watched->enable) {
            shotSeen_ = true;  // it flew until it met something
        } else if (watched) {
            shotTo_ = watched->configuration->HeadTransform()->Position().x;
            shotSeen_ = std::fabs(shotTo_ - shotFrom_) >= kSeenFlying;
        } else {
            for (const auto& kind : pool->instantiatedList)
                for (const TechniqueComponent* shot : kind.data) {
                    const TechniqueConfiguration* c = shot->configuration;
                    if (!shot->enable || c->IsNetworkClient || c->PlayerNetworkId() != opponent)
                        continue;
                    watchedShot_ = shot;
                    watchedLaunch_ = shot->launchSerial;
                    shotFrom_ = shotTo_ = c->HeadTransform()->Position().x;
                }
        }
    }
    // The fighter's own hit detection keeps the last shot that hit it.
    ::ControllerCollider* contacts = own ? own->ControllerCollider() : nullptr;
    const TechniqueComponent* hit = contacts ? contacts->techniqueAcess.Get() : nullptr;
    if (!hitByTechnique_ && hit && hit->configuration->PlayerNetworkId() == opponent) {
        hitByTechnique_ = true;
        hitAt_ = X(*own);
    }
}

void ScriptedMatch::Duel(PlayerInstance& own, BasePlayerInstance& target, bool cast,
                         double castEvery) {
    const double now = platform::Time::TimeSinceStart();
    const float dx = X(target) - X(own);
    // Two fighters on one spot would each see the other's copy a little behind and back off the
    // same way together: there the lower player number goes left, the other right.
    int toward = dx < 0 ? -1 : 1;
    if (std::fabs(dx) < kSameSpot) toward = own.NetworkID() < target.NetworkID() ? 1 : -1;
    const int away = static_cast<int>(toward < 0 ? KeyCode::D : KeyCode::A);
    // Backing off stops short of the pit and of the spikes by the left wall.
    const bool cornered = toward < 0 ? X(own) >= kPitX - kPitMargin : X(own) <= kSpikesX + 2;
    if (std::fabs(dx) < kDuelDistance && !cornered) {
        HoldKey(away);
        return;
    }
    if (heldKey_ == away) ReleaseKeys();
    ::ControllerTransform* body = own.ControllerTransform();
    if (body && body->Direction() != toward && !own.OnTechnique) {
        Tap(static_cast<int>(toward < 0 ? KeyCode::A : KeyCode::D));
        return;
    }
    if (!cast || own.OnTechnique || own.onTechniqueAnimation) return;
    if (own.ChargeEnergy < EnergyFor(own, kTechniqueId)) {
        const int charge = static_cast<int>(KeyCode::O);
        if (!HoldKey(charge) && !own.Charging) {
            // A hit ended the charge: the key is let go, to be pressed again.
            ReleaseKeys();
        }
        readySince_ = -1;
        return;
    }
    ReleaseKeys();
    if (readySince_ < 0) readySince_ = now;
    const double wait = own.NetworkID() > target.NetworkID() ? kLaterPlayerDelay : 0;
    if (now < nextCast_ || now < readySince_ + wait) return;
    nextCast_ = now + castEvery;
    readySince_ = -1;
    Tap(static_cast<int>(KeyCode::E));
}

void ScriptedMatch::Respawn(PlayerInstance* own) {
    const double now = platform::Time::TimeSinceStart();
    if (own && ViewOf(*own) != fallen_ && !own->Dead && !own->IgnoreDamage()) {
        Pass("respawned: a new fighter at x " + Shown(X(*own)));
        if (resumeStep_) {
            const Step resumed = *resumeStep_;
            resumeStep_.reset();
            return Begin(resumed);
        }
        respawned_ = true;
        return Begin(Step::Dash);
    }
    // The arena offers the respawn in its dialog: the player presses "Spawn".
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog || !dialog->IsOpenned || dialog->OnAnimation || now < nextStrike_) return;
    for (const auto& entry : dialog->horizontalButtonData) {
        FlexibleLayoutButton* button = entry.Get();
        platform::Text* label = button ? button->tittle_text.Get() : nullptr;
        platform::Button* control = button ? button->button_component.Get() : nullptr;
        if (!label || !control || label->text != "Spawn") continue;
        nextStrike_ = now + kRetryEvery;
        if (platform::UI::Click(control->gameObject))
            Pass("pressed \"Spawn\" in the arena's dialog");
        return;
    }
}

void ScriptedMatch::Leave() {
    Begin(Step::Leave);
    Hub()->networkClient->AbandonarPartida();
}

// ---- the ranked match ---------------------------------------------------------------------------

namespace {

std::string DialogTitle(FlexibleWindow& dialog) {
    platform::GameObject* title =
        platform::UI::Find(dialog.gameObject, "Window/Background/Tittle/Text");
    platform::Text* text = title ? title->GetComponent<platform::Text>() : nullptr;
    return text ? text->PlainText() : "";
}

// What the dialog shows: its texts, the score row and the captions of its image cells.
std::string DialogContent(FlexibleWindow& dialog) {
    std::string shown;
    auto add = [&](const std::string& part) {
        std::string line = part;
        std::erase(line, '\n');
        while (!line.empty() && line.front() == ' ') line.erase(line.begin());
        if (!line.empty()) shown += (shown.empty() ? "" : "; ") + line;
    };
    for (auto* text : dialog.gameObject->GetComponentsInChildren<FlexibleText>())
        if (text->gameObject->ActiveInHierarchy() && text->text) add(text->text->PlainText());
    for (auto* score : dialog.gameObject->GetComponentsInChildren<FlexibleScore>())
        if (score->gameObject->ActiveInHierarchy())
            add(score->kill_text->PlainText() + ", " + score->death_text->PlainText() + ", " +
                score->score_text->PlainText() + ", " + score->percent_text->PlainText());
    for (auto* cell : dialog.gameObject->GetComponentsInChildren<FlexibleImage>())
        if (cell->gameObject->ActiveInHierarchy() && cell->tittle_text)
            add((cell->icon_image && cell->icon_image->sprite ? cell->icon_image->sprite.name
                                                              : std::string("?")) +
                " x" + cell->tittle_text->PlainText());
    return shown;
}

bool PressClose(FlexibleWindow& dialog) {
    platform::Button* close = dialog._ui ? dialog._ui->CloseButton() : nullptr;
    return close && close->gameObject->ActiveInHierarchy() &&
           platform::UI::Click(close->gameObject);
}

}  // namespace

void ScriptedMatch::AnswerRankedWindow() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) return;
    const std::string title = DialogTitle(*dialog);
    const std::string content = DialogContent(*dialog);
    const std::string key = title + "|" + content;
    if (key == answeredWindow_) return;
    const std::string own = Hub()->userProfile ? Hub()->userProfile->userNickname : nickname;
    if (title == "result") {
        ++roundsEnded_;
        const bool won = content.rfind(own + " ", 0) == 0;
        const bool tie = content == TranslateHandler::GetMessage("tieRondMessage");
        Pass("round " + std::to_string(roundsEnded_) + " " +
             (tie   ? "tied"
              : won ? "won"
                    : "lost") +
             ": " + platform::ShownText(content));
    } else if (title == TranslateHandler::GetMessage("resultTittle")) {
        if (!PressClose(*dialog)) return;
        Pass("match result: " + platform::ShownText(content) + "; closed the notice");
    } else if (title == "Game Over") {
        if (!PressClose(*dialog)) return;
        gameOverSeen_ = true;
        // The client's own texts and the server's numbers.
        Pass("game over window: " + content + "; closed it");
    } else if (title == "Level Up!") {
        if (!PressClose(*dialog)) return;
        Pass("level-up window: " + content + "; closed it");
    } else if (title == "loading") {
        Pass("the ready window: " + platform::ShownText(content));
    } else {
        return;
    }
    answeredWindow_ = key;
    // Each window is progress: the step's time starts again.
    stepStarted_ = platform::Time::TimeSinceStart();
}

void ScriptedMatch::PlayRanked() {
    StaticComponents* hub = Hub();
    AnswerRankedWindow();
    if (gameOverSeen_ && platform::SceneManager::GetActiveScene().name ==
                             hub->Orvane()->SceneSettings().MainScene()) {
        ReleaseKeys();
        Pass("back in the menu scene after the ranked match");
        Begin(Step::Disconnect);
        hub->networkClient->DisconnectFromServer();
        return;
    }
    BasePlayerInstance* ownFighter = MatchEntry::OwnFighter();
    PlayerInstance* own =
        ownFighter ? ownFighter->gameObject->GetComponent<PlayerInstance>() : nullptr;
    auto names = MatchEntry::OpponentNames();
    Fighters fighters = names.empty() ? Fighters{} : FindFighters(names.front());
    const Timer* timer = Timer::instance.Get();
    const bool fighting =
        own && fighters.target && timer && timer->running && !own->Dead && !own->IgnoreDamage();
    if (fighting && ViewOf(*own) != roundFighter_) {
        roundFighter_ = ViewOf(*own);
        const int round = roundsBegun_++;
        const bool lower = own->NetworkID() < fighters.target->NetworkID();
        losesRound_ = round % 2 == 0 ? !lower : lower;
        stepStarted_ = platform::Time::TimeSinceStart();
        Pass("round " + std::to_string(round + 1) + " fights " +
             platform::ShownText(names.front()) + ": " +
             (losesRound_ ? "walks into the pit" : "holds its ground"));
    }
    if (!fighting || !losesRound_) {
        ReleaseKeys();
        return;
    }
    if (X(*own) < kPitX) {
        HoldKey(static_cast<int>(KeyCode::D));
    } else {
        ReleaseKeys();
    }
}
