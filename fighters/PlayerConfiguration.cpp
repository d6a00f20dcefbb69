/*
 * Turns the values a fighter is created with into a working fighter and later changes its outfit,
 * techniques, stand, layer and pipe motion. Creation data runs through ConfigureFromSpawn in a
 * fixed order: identity, then race, outfit and techniques, then attributes. InitializeClient or
 * InitializeProxy can then read the race and vocation left in the attributes, and OnSpawnComplete
 * puts the fighter on its team's layer. `_instance` serves both kinds of fighter, while
 * `_playerInstance` is set for the local one and `_opponentInstance` for a copy, so a method for
 * one kind returns early on the other. Outfit faults are gathered in an OutfitTally and logged
 * once per build. OnDestroy releases the joystick, the running update, the registration and the
 * stand.
 */
#include "fighters/PlayerConfiguration.h"

#include "appearance/CharacterOutfit.h"
#include "appearance/RaceObject.h"
#include "core/GameMasterHandler.h"
#include "core/GameSettings.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/VocationProperty.h"
#include "core/WebRecords.h"
#include "economy/HyperSoulInventory.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ComboDatabase.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTeleport.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/CustomEasyUpdate.h"
#include "fighters/JoystickController.h"
#include "fighters/OpponentController.h"
#include "fighters/PlayerInstance.h"
#include "fighters/PlayerManager.h"
#include "fighters/PlayerSpawnData.h"
#include "fighters/StandAnimationController.h"
#include "fighters/StandController.h"
#include "fighters/StandManager.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "match/RPCS.h"
#include "platform/content/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/RichText.h"
#include "records/BaseCharacter.h"
#include "records/ColorObject.h"
#include "records/HyperSoulCharacter.h"
#include "records/PhysicsLayer.h"
#include "records/UserTechnique.h"
#include "ui/BaseHUDBar.h"

// What was wrong with one creation's outfit, told in one line however long the outfit: an
// outfit of hundreds of bad pieces is one fault of its sender.
struct OutfitTally {
    // Readable and unreadable entries together. Zero when BuildOutfit starts means that nobody has
    // counted yet, and BuildOutfit then counts for itself.
    size_t entries = 0;
    int unreadable = 0;
    int missing = 0;
    // Counts colour slots, not pieces: one piece with three bad slots adds 3.
    int colours = 0;
    bool defaultWorn = false;
    // The first fault's text. Report takes an empty one as nothing to tell, so whoever raises a
    // count must also call Note.
    std::string first;

    // Keeps the first text and drops later ones. It raises no count; the caller does that beside
    // it.
    void Note(std::string problem) {
        if (first.empty()) first = std::move(problem);
    }
    // Writes one line from the counts that are not zero. With 3 entries, 1 missing piece and 2
    // colours for race 2 it reads: outfit of 3 entries: 1 piece not in the catalogue of race 2
    // left out, 2 colours replaced by their pieces' defaults; then the first fault.
    void Report(int raceId) const {
        if (first.empty()) return;
        std::string line = "fighter creation: outfit of " + std::to_string(entries) +
                           (entries == 1 ? " entry" : " entries");
        // The first part follows a colon and the later ones a comma; `add` switches the joint once
        // it has written something, so skipped counts leave no stray separator.
        const char* joint = ": ";
        auto add = [&](int count, const std::string& what) {
            if (count == 0) return;
            line += joint + std::to_string(count) + " " + what;
            joint = ", ";
        };
        add(unreadable,
            unreadable == 1 ? "unreadable entry skipped" : "unreadable entries skipped");
        add(missing, (missing == 1 ? "piece" : "pieces") +
                         std::string(" not in the catalogue of race ") + std::to_string(raceId) +
                         " left out");
        add(colours, colours == 1 ? "colour replaced by its piece's default"
                                  : "colours replaced by their pieces' defaults");
        if (defaultWorn) line += "; outfit unreadable; the race's default outfit is worn";
        platform::Log::Warning(line, "; the first: ", first);
    }
};

namespace {

constexpr int kLocalLayer = LayerNumber(Layer::Fighter);
constexpr int kRemoteLayer = LayerNumber(Layer::Copy);
constexpr int kTeam1Layer = LayerNumber(Layer::T1);
constexpr int kTeam2Layer = LayerNumber(Layer::T2);
// The technique every fighter has in the walkable lobby.
constexpr int kLobbyTechniqueSlot = 4;
constexpr int kLobbyTechniqueId = 53;
// The pipes: how long the fighter sinks, rises and flies through everything, how fast it moves
// in the pipe, and the layer and sounds of the effects.
constexpr double kPipeSeconds = 2;
constexpr double kPipeJumpFlight = 0.6;
// Units per second along y; EnterPipe negates it to sink. Over the 2 seconds of kPipeSeconds the
// fighter moves about 2 units.
constexpr float kPipeSpeed = 1;
constexpr int kPipeJumpLayer = LayerNumber(Layer::PipeJump);
constexpr int kPipeSinkSound = 14;
constexpr int kPipeJumpSound = 12;
// A stand's moves reach further than the fighter's own; a copy's hit box with a stand out.
constexpr float kStandMeleeDistance = 0.75f;
constexpr platform::Vector2 kStandColliderOffset{0.45f, 0.28f};
constexpr platform::Vector2 kStandColliderSize{0.76f, 0.5f};

// Stays silent when the hub or its sound manager is absent, so callers need no test of their own.
void PlaySound(int slot) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlaySound(slot);
}

// A spawn value's text read as T; text that does not read leaves `fallback` and a logged line
// naming the value.
template <class T>
T ReadSpawnJson(const std::string& text, const char* what, T fallback = T{}) {
    auto read = platform::FromJsonText<T>(text, std::string("fighter creation: ") + what);
    if (!read) {
        // A bad value does not stop the creation. No call here passes a fallback, so the field
        // becomes an empty list or a default AttributeData and the remaining values are still
        // applied.
        platform::Log::Warning(read.ErrorMessage(), "; ", what, " left empty");
        return fallback;
    }
    return std::move(read.Value());
}

std::string DescribeElement(const InventoryElement& element) {
    return ItemTypeName(element.Type) + " " + std::to_string(element.ItemId);
}

// The element's colours fitted to its piece: one palette position per colour slot, a missing or
// out-of-palette one replaced by the piece's default.
std::vector<int> FitColors(const InventoryElement& element, const BaseOutfitPiece& piece,
                           size_t paletteSize, OutfitTally& tally) {
    // Works on a copy: the element in the inventory keeps the colours it came with.
    std::vector<int> colors = element.ColorData;
    const auto& defaults = piece.colorSlot;
    if (colors.size() < defaults.size()) {
        tally.Note("outfit " + DescribeElement(element) + ": " + std::to_string(colors.size()) +
                   " colours for " + std::to_string(defaults.size()) + " colour slots");
        // Counted before the insert, which changes the size it is worked out from. With 2 colours
        // for 5 slots this adds 3, and the defaults of slots 2 to 4 are appended.
        tally.colours += static_cast<int>(defaults.size() - colors.size());
        colors.insert(colors.end(), defaults.begin() + static_cast<std::ptrdiff_t>(colors.size()),
                      defaults.end());
    }
    // Colours beyond the piece's slots are neither checked nor removed.
    for (size_t i = 0; i < colors.size() && i < defaults.size(); ++i) {
        // With a palette of 10, positions 0 to 9 pass and 10 or -1 fall to the default. A palette
        // size of 0, as without a hub, sends every slot to its default.
        if (colors[i] >= 0 && static_cast<size_t>(colors[i]) < paletteSize) continue;
        tally.Note("outfit " + DescribeElement(element) + ": palette position " +
                   std::to_string(colors[i]) + " of colour slot " + std::to_string(i) +
                   " is outside the palette");
        ++tally.colours;
        colors[i] = defaults[i];
    }
    return colors;
}

}  // namespace

PlayerConfiguration::PlayerConfiguration() = default;
// Defined here, where CustomEasyUpdate is a complete type, because destroying the owned
// `customUpdate` needs its full definition.
PlayerConfiguration::~PlayerConfiguration() = default;

// The order matters at the end: ConfigureCustomization hands the attributes their race, upgrades
// and vocation, and ConfigureAttribute then lays the base values and points on them and resets the
// speed.
void PlayerConfiguration::ConfigureFromSpawn(const PlayerSpawnData& d) {
    Configure(d.userName, d.clanName, d.slotName, d.userTeam, d.networkId, d.rendererLayer,
              d.privilege);
    ConfigureCustomization(d.techniqueData, d.outfitData, d.raceId, d.alignmentId, d.vocationId,
                           d.upgradeData, d.idleAnimation, d.chargeAnimation, d.runAnimation,
                           d.transformationData, d.targetTransformation, d.transformationId);
    ConfigureAttribute(d.attributeData, d.characterAttribute);
}

void PlayerConfiguration::Configure(const std::string& userName, const std::string& clanName,
                                    const std::string& slotName, const std::string& team,
                                    int networkId, int rendererLayer, int privilegies) {
    if (_instance) _instance->networkId = networkId;
    gameObject->SetName(userName);
    userTeam = team;
    // Only recorded here; the object's own layer changes in ConfigureUserLayer or SetLayer.
    Layer = rendererLayer;
    if (_instance && _instance->_userBar)
        _instance->_userBar->SetNickname(GetNickname(userName, clanName, slotName, privilegies));
    // Only one of the two handles is filled, and later methods use it as their test. On a copy
    // `_playerInstance` stays as it was, so the stand toggle, the pipe effects and
    // InitializeClient do nothing when it is empty.
    if (IsLocal())
        _playerInstance = gameObject->GetComponent<PlayerInstance>();
    else
        _opponentInstance = gameObject->GetComponent<OpponentController>();
}

// Builds the plate from top to bottom: an optional privilege tag on its own line, the user name on
// the next, then the clan, if there is one, and the slot name together on the last. User, clan and
// slot names are escaped; the tag and its colour go in just as the table holds them.
std::string PlayerConfiguration::GetNickname(const std::string& userName,
                                             const std::string& clanName,
                                             const std::string& slotName, int privilege) {
    using platform::RichText;
    std::string plate;
    if (privilege != 0) {
        // A privilege without a table or a record simply gives no tag line.
        auto* table = GameMasterHandler::Instance();
        if (const PrivilegiesData* tag = table ? table->Get(privilege) : nullptr)
            plate += "<color=" + tag->colorHash + ">[<size=1>" + tag->tag + "</size>]</color> \n";
    }
    plate += "<color=yellow>-<size=1>" + RichText::Escape(userName) + "</size>-</color> \n";
    if (!clanName.empty())
        plate += "<color=#00FF00>[<size=1>" + RichText::Escape(clanName) + "</size>]</color> ";
    plate += RichText::Escape(slotName);
    return plate;
}

void PlayerConfiguration::ConfigureCustomization(const std::string& techniqueData,
                                                 const std::string& outfitData, int race,
                                                 int alignment, int vocation,
                                                 const std::string& upgradeData, int idleAnimation,
                                                 int chargeAnimation, int runAnimation,
                                                 const std::string& transformations,
                                                 int targetTransformation, int transformationId) {
    // Set before anything else, because Race() looks the record up by this number and the outfit,
    // the attributes and the warnings below all depend on it.
    raceId = race;
    alignmentId = alignment;
    vocationId = vocation;
    upgradeReference = ReadSpawnJson<std::vector<APICharacterUpgrade>>(upgradeData, "upgrades");

    std::vector<std::string> problems;
    outfitInventory =
        ReadInventoryElementsLeniently(outfitData, "fighter creation: outfit", problems);
    OutfitTally tally;
    // The reader returns what it could read and lists the rest as problems, so 5 elements and 2
    // problems make 7 entries.
    tally.entries = outfitInventory.size() + problems.size();
    tally.unreadable = static_cast<int>(problems.size());
    if (!problems.empty()) tally.Note(problems.front());
    // An outfit that reads correctly but is empty stays empty, and one readable element is enough
    // to keep the sent outfit. The default is for the case where there were entries and none could
    // be read.
    if (outfitInventory.empty() && !problems.empty()) {
        // Nothing of the outfit could be read: the race's default outfit, so the fighter is seen.
        if (const RaceObject* record = Race()) {
            // The default pieces do not raise `entries`. One unreadable entry replaced by four
            // default pieces is still reported as an outfit of 1 entry.
            tally.defaultWorn = true;
            for (const auto& element : record->defaultElement)
                if (auto piece = record->outfitDatabase.GetItem(element.type, element.itemId))
                    outfitInventory.emplace_back(element.itemId, element.type, element.layer,
                                                 piece->colorSlot);
        }
    }

    if (_instance && _instance->attributes) {
        _instance->attributes->Configure(Race(), upgradeReference, alignmentId);
        auto* hub = StaticComponents::instance.Get();
        const GameSettings* settings = hub ? hub->gameSettings : nullptr;
        // Must be set before InitializeClient, which takes the dash and teleport properties from
        // it. A missing record leaves it null, and both controllers then receive null.
        _instance->attributes->Vocation =
            settings ? settings->GetVocation(static_cast<::Vocation>(vocationId)) : nullptr;
        if (!_instance->attributes->Vocation)
            platform::Log::Warning("vocation ", vocationId,
                                   " has no record; the fighter has no dash or teleport");
    }
    if (_instance && _instance->_animation)
        _instance->_animation->Configure(idleAnimation, chargeAnimation, runAnimation);

    transformationData = ReadSpawnJson<std::vector<int>>(transformations, "transformation levels");
    ControllerTransformation* stage = _instance ? _instance->_transformationController : nullptr;
    // Comes before BuildOutfit, which asks this controller for the current transformation to
    // choose the look.
    if (stage) stage->Configure(transformationData, targetTransformation, transformationId);
    // Kept apart from `technique` so that a later ConfigureTechnique(nullptr) can bring the
    // fighter's own list back.
    baseTechniques = ReadSpawnJson<std::vector<LocalTechniqueData>>(techniqueData, "techniques");
    ConfigureTechnique(nullptr);
    BuildOutfit(nullptr, tally);
    // Reported only after the build, since missing pieces and replaced colours are found there.
    tally.Report(raceId);
    // Runs last, on a fighter whose techniques and outfit are already in place. A copy does not
    // start it.
    if (stage && IsLocal()) stage->ConfigureTransformationOnAwake();
}

// Both values are stored in members before they are applied, so ApplyAttribute can be run again
// without the spawn text.
void PlayerConfiguration::ConfigureAttribute(const std::string& attributeData,
                                             const std::string& characterAttribute) {
    baseAttribute = ReadSpawnJson<AttributeData>(attributeData, "base attributes");
    characterAttributeData =
        ReadSpawnJson<std::vector<AttributeFactor>>(characterAttribute, "attribute points");
    ApplyAttribute();
    // Follows ApplyAttribute so that the speed is reset against the new values and not the earlier
    // ones.
    if (_instance && _instance->attributes) _instance->attributes->ResetSpeed();
}

// Hands each controller of the local fighter its data. ConfigureFromSpawn has to come first: it
// fills the handle tested here as well as the race and the vocation.
void PlayerConfiguration::InitializeClient() {
    PlayerInstance* p = _playerInstance.Get();
    if (!p) return;
    auto* hub = StaticComponents::instance.Get();
    const bool ranked = hub && hub->networkClient && hub->networkClient->IsRankedMatch;
    // Both switches are off in a ranked match and on otherwise; without a hub or a network client
    // the match counts as unranked.
    if (::ControllerDeath* death = p->ControllerDeath()) death->Initialize(!ranked, !ranked);
    const VocationProperty* vocation = p->Attributes() ? p->Attributes()->Vocation : nullptr;
    if (::ControllerDash* dash = p->ControllerDash())
        dash->Initialize(vocation ? vocation->GetDashProperty() : nullptr);
    if (::ControllerTeleport* teleport = p->ControllerTeleport())
        teleport->Initialize(vocation ? vocation->GetTeleportProperty() : nullptr);
    if (::ControllerCharging* charging = p->ControllerCharging()) charging->Initialize();
    if (::ControllerCombat* combat = p->ControllerCombat()) {
        // The race's steps, the table the victims look the hit up in.
        const RaceObject* race = Race();
        // The test for an empty database also guards the front() below, which is undefined on an
        // empty list.
        if (race && race->meleeDatabase && !race->meleeDatabase->database.empty()) {
            combat->MeleeData = race->meleeDatabase->database;
            combat->currentMeleeProperty = combat->MeleeData.front();
        } else {
            platform::Log::Warning("race ", raceId,
                                   " has no melee steps; the fighter cannot fight");
        }
        // Runs even when the race has no steps, after the data has been set if there is any.
        combat->Init(false);
    }
}

// The copy's counterpart of InitializeClient. It passes on the race that the attributes already
// hold, so ConfigureCustomization must have run.
void PlayerConfiguration::InitializeProxy() {
    OpponentController* controller = _opponentInstance.Get();
    if (!controller || !_instance || !_instance->attributes) return;
    // The race numbers are the race records' ids.
    const RaceObject* record = _instance->attributes->RaceObject();
    controller->Configure(record ? static_cast<::Race>(record->id) : ::Race::None,
                          _instance->attributes->RaceProperty());
}

// The base values go in first and the character's points are then laid over them; in the other
// order the base could overwrite the points.
void PlayerConfiguration::ApplyAttribute() {
    if (!_instance || !_instance->attributes) return;
    _instance->attributes->ConfigureAttribute(baseAttribute);
    _instance->attributes->OverrideAttribute(characterAttributeData);
}

// A list replaces the current techniques, and null restores the ones from the creation.
// `baseTechniques` is not touched, so replacements can follow one another without losing the
// original.
void PlayerConfiguration::ConfigureTechnique(const std::vector<LocalTechniqueData>* list) {
    technique = list ? *list : baseTechniques;
    if (IsLocal())
        if (GameplayComponents* arena = GameplayComponents::instance.Get())
            if (GameplayUI* ui = arena->MatchUI.Get()) ui->ConfigureTechnique(technique);
    if (!_instance || !_instance->attributes) return;
    _instance->attributes->ConfigureTechnique(technique);
    auto* hub = StaticComponents::instance.Get();
    // Added after the list has been configured and only to the attributes: neither `technique` nor
    // the match buttons receive it, and every reconfiguration in the lobby adds it anew.
    if (hub && hub->networkClient && hub->networkClient->OnLobby)
        _instance->attributes->InsertTechnique(
            LocalTechniqueData(kLobbyTechniqueSlot, kLobbyTechniqueId, {7, 5}));
}

// Starts with an empty tally, so BuildOutfit counts the entries. A null character rebuilds the
// look from `outfitInventory`.
void PlayerConfiguration::ConfigureOutfit(const BaseCharacter* character) {
    OutfitTally tally;
    BuildOutfit(character, tally);
    tally.Report(raceId);
}

// Resolves every element to a catalogue piece with fitted colours, then dresses the fighter in the
// result. Pieces that are not found are tallied and left out, and the rest are still worn.
void PlayerConfiguration::BuildOutfit(const BaseCharacter* character, OutfitTally& tally) {
    // Fixed before the first element. `add` raises `entries` itself, so testing the count inside
    // it would stop the counting after one element.
    const bool counted = tally.entries > 0;
    const RaceObject* race = Race();
    auto* hub = StaticComponents::instance.Get();
    const size_t paletteSize = hub ? hub->colorDatabase.size() : 0;
    std::vector<OutfitData> outfit;
    auto add = [&](const InventoryElement& element) {
        if (!counted) ++tally.entries;
        // Without a race record no piece can be found, so every element is tallied as missing.
        auto piece = race ? race->outfitDatabase.GetItem(element.Type, element.ItemId) : nullptr;
        if (!piece) {
            tally.Note("item not found: " + DescribeElement(element) + " of race " +
                       std::to_string(raceId));
            ++tally.missing;
            return;
        }
        outfit.emplace_back(piece, FitColors(element, *piece, paletteSize, tally), element.Layer);
    };
    if (character) {
        for (const auto& group : character->characterOutfit)
            for (const auto& part : group.outfit)
                for (const auto& element : part.data) add(element);
    } else {
        for (const auto& element : outfitInventory) add(element);
    }
    // Placed after the loop, so the tally is complete even for a fighter that has no outfit
    // component.
    if (!_instance || !_instance->_characterOutfit) return;
    CharacterOutfit& look = *_instance->_characterOutfit;
    look.Configure(outfit);
    look.Initialize();
    const ControllerTransformation* stage = _instance->_transformationController;
    // The rebuilt outfit is the plain one, so a fighter that is already transformed gets its
    // transformed look put back on top. The face is set after that, on the final look.
    if (stage && stage->currentTransformation > 0 && stage->TransformationProperty())
        look.OnTransformation(*stage->TransformationProperty());
    configureFaceset(*_instance, false);
}

// Ends the spawn phase: damage counts again, the outfit finishes its spawn, and the fighter takes
// its team's layer.
void PlayerConfiguration::OnSpawnComplete() {
    if (_instance) {
        _instance->IgnoreDamage(false);
        if (_instance->_characterOutfit) _instance->_characterOutfit->OnCompleteSpawn();
    }
    SpawnComplete = true;
    ConfigureUserLayer();
}

// Changes the stage itself: the local fighter executes the transformation, while a copy only
// follows one made elsewhere. The overload below changes the look alone.
void PlayerConfiguration::ConfigureOnTransformation(int value, const std::string& /*attributes*/) {
    ControllerTransformation* stage = _instance ? _instance->_transformationController : nullptr;
    if (!stage) return;
    if (IsLocal())
        stage->ExecuteTransformation(value);
    else
        stage->OnProxyTransformation(value);
}

void PlayerConfiguration::ConfigureOnTransformation(const TransformationProperty* property) {
    if (!_instance || !_instance->_characterOutfit) return;
    CharacterOutfit& look = *_instance->_characterOutfit;
    const ControllerTransformation* stage = _instance->_transformationController;
    // An override counts as transformed even while the current number is 0. The look still needs a
    // property; with a null one the outfit goes back to its plain state.
    const bool transformed =
        stage && (stage->currentTransformation != 0 || stage->OnOverrideTransformation);
    if (transformed && property) {
        look.OnTransformation(*property);
        configureFaceset(*_instance, false);
    } else {
        look.ResetTransformation();
        configureFaceset(*_instance, true);
    }
}

void PlayerConfiguration::DirectTransformation(int transformationId) {
    auto* hub = StaticComponents::instance.Get();
    const GameSettings* settings = hub ? hub->gameSettings : nullptr;
    const TransformationProperty* property =
        settings ? settings->GetDirectTransformation(transformationId) : nullptr;
    // Checked before anything is touched, so an unknown id neither stops the fighter's movement
    // nor reaches the network.
    if (!property) {
        platform::Log::Warning("TransformationProperty is null: direct transformation ",
                               transformationId);
        return;
    }
    ControllerTransformation* stage = _instance ? _instance->_transformationController : nullptr;
    if (!stage) return;
    // Movement is ended first, then the transformation is applied here, and last it is announced
    // to the others by its id.
    stage->DisposePlayerMovement();
    stage->DirectTransformation(*property);
    if (RPCS* calls = _instance->NetworkPlayer())
        calls->RequestPropertyTransformation(transformationId);
}

// ---- the stand companion ------------------------------------------------------------------------

void PlayerConfiguration::ActiveStand() {
    PlayerInstance* p = _playerInstance.Get();
    if (!p) return;
    RPCS* calls = p->NetworkPlayer();
    ::ControllerCombat* combat = p->ControllerCombat();
    // The same call works as a toggle: with a stand out it sends the stand away and gives back the
    // fighter's own combos and melee reach.
    if (standEnabled) {
        if (calls) calls->DisposeStand();
        DisposeStand();
        if (combat) {
            combat->OverrideCombos(nullptr);
            combat->OverrideMeleeDistance(ControllerCombat::BASE_MELEE_DISTANCE);
        }
        return;
    }
    HyperSoulInventory* companions = HyperSoulInventory::Instance();
    const int standId = companions ? companions->equippedId : HyperSoulInventory::kNone;
    // Returns nothing; whether it worked is read from the `StandController` handle that it fills
    // on success.
    RequestStand(standId);
    // A companion this client cannot call is not announced either.
    ::StandController* stand = StandController.Get();
    if (!stand) return;
    if (calls) calls->RequestStand(standId);
    if (combat) {
        combat->OverrideMeleeDistance(kStandMeleeDistance);
        // A stand without moves of its own leaves the fighter's combos in place but still gives
        // the longer reach.
        if (stand->Property() && !stand->Property()->meleeData.empty())
            combat->OverrideCombos(&stand->Property()->meleeData);
    }
}

void PlayerConfiguration::RequestStand(int hyperSoulId) {
    // One stand at a time: while one is out, another request changes nothing.
    if (standEnabled) return;
    StandManager* manager = StandManager::Instance();
    if (!manager) platform::Log::Warning("stand: the arena has no stand manager");
    ::StandController* stand = manager ? manager->RequestStand(hyperSoulId) : nullptr;
    if (!stand) return;
    // Set only once a stand has been obtained. After a failed request the flag stays false, and
    // the next ActiveStand tries to call one again instead of dismissing.
    standEnabled = true;
    StandController = stand;
    // Beside the fighter's figure, turning with it.
    ::ControllerTransform* facing = _instance ? _instance->ControllerTransform() : nullptr;
    // Without a facing controller the stand hangs on the fighter's own transform.
    stand->SetParent(facing ? facing->animationObject : transform, StandController::kRestOffset);
    // The fighter's animation gets a handle to the stand's; DisposeStand has to clear it again.
    if (_instance && _instance->Animation())
        _instance->Animation()->StandController = stand->_animation;
    if (!IsLocal())
        if (OpponentController* copy = _opponentInstance.Get())
            copy->ConfigureCollider(kStandColliderOffset.x, kStandColliderOffset.y,
                                    kStandColliderSize.x, kStandColliderSize.y);
}

// Undoes RequestStand. It also works when the stand object has already gone: the flag and handles
// are still cleared and a copy still gets its normal hit box back.
void PlayerConfiguration::DisposeStand() {
    standEnabled = false;
    ::StandController* stand = StandController.Get();
    if (stand) {
        stand->Dispose();
        // Destroyed after its own Dispose, which still needs a live object.
        platform::GameObject::Destroy(stand->gameObject);
    }
    StandController = {};
    if (_instance && _instance->Animation()) _instance->Animation()->StandController = {};
    if (!IsLocal())
        if (OpponentController* copy = _opponentInstance.Get()) copy->ResetCollider();
}

// Derives the layers from the team text. A local fighter of T1 stands on the T1 layer and aims its
// melee probe at T2; a copy of T2 puts its hit box on T2, where that probe finds it.
// PipeJumpEffect calls this too, to leave the layer of the jump.
void PlayerConfiguration::ConfigureUserLayer() {
    const bool local = IsLocal();
    int teamLayer = 0, opponentLayer = 0;
    // Stays null for any text other than T1 and T2, which marks a fighter without a team.
    const char* tag = nullptr;
    if (userTeam == "T1") {
        teamLayer = kTeam1Layer;
        opponentLayer = kTeam2Layer;
        tag = "team 1";
    } else if (userTeam == "T2") {
        teamLayer = kTeam2Layer;
        opponentLayer = kTeam1Layer;
        tag = "team 2";
    }
    if (!tag) {
        // Without teams the layers separate the local fighter from the copies instead.
        gameObject->SetLayer(local ? kLocalLayer : kRemoteLayer);
        return;
    }
    // The melee probe of the local fighter meets the other team; a copy's hit box is on its own.
    if (local && _instance) _instance->ConfigureCombat(opponentLayer);
    if (!local)
        if (OpponentController* controller = _opponentInstance.Get())
            controller->ConfigureLayer(teamLayer);
    gameObject->SetLayer(teamLayer);
    Layer = teamLayer;
    gameObject->SetTag(tag);
}

// Changes the recorded number and the object together, so that the two agree.
void PlayerConfiguration::SetLayer(int layer) {
    Layer = layer;
    gameObject->SetLayer(layer);
}

// False as well while there is no instance, so an unbound configuration takes the copy's branches.
bool PlayerConfiguration::IsLocal() const {
    return _instance && _instance->isNetworkClient;
}

// Caches the record under the number it was asked for and looks it up again when `raceId` changes.
const RaceObject* PlayerConfiguration::Race() const {
    if (raceRecord && raceRecordId == raceId) return raceRecord.get();
    auto* hub = StaticComponents::instance.Get();
    const GameSettings* settings = hub ? hub->gameSettings : nullptr;
    // Nothing is cached here, so a call made before the settings exist returns null and a later
    // one can still succeed.
    if (!settings || settings->raceDatabase.empty()) return nullptr;
    raceRecord = settings->FindRace(raceId);
    if (!raceRecord) {
        platform::Log::Warning("race ", raceId, " is not a race; the first race is used");
        // The substitute is cached under the unknown number, so the warning comes once and not on
        // every call. The record's own id then differs from `raceId`.
        raceRecord = settings->raceDatabase.front();
    }
    raceRecordId = raceId;
    return raceRecord.get();
}

void PlayerConfiguration::StartCustomUpdate(float unitsPerSecond) {
    // Ends a running motion first; otherwise two updates would move the fighter at once.
    StopCustomUpdate();
    PlayerInstance* p = _playerInstance.Get();
    if (!p || !p->ControllerUpdate()) return;
    // The callback holds a handle and not `this`, so it finds null and does nothing if the
    // configuration has gone.
    platform::Handle<PlayerConfiguration> self(this);
    customUpdate = std::make_unique<CustomEasyUpdate>([self, unitsPerSecond] {
        PlayerConfiguration* me = self.Get();
        PlayerInstance* fighter = me ? me->_playerInstance.Get() : nullptr;
        if (!fighter) return;
        // A fighter that died in the pipe stays where it fell.
        if (fighter->Dead) {
            // Only unregistered, not reset: this code is running inside that very object, and
            // freeing it here would destroy the callback while it executes. StopCustomUpdate or
            // the next start frees it.
            if (fighter->ControllerUpdate())
                fighter->ControllerUpdate()->RemoveUpdate(me->customUpdate.get());
            return;
        }
        // Scaled by the frame time, so the path does not depend on the frame rate: at -1 unit per
        // second a frame of 0.02 seconds moves the fighter down by 0.02.
        fighter->transform->Translate(
            {0, unitsPerSecond * static_cast<float>(platform::Time::DeltaTime()), 0});
    });
    p->ControllerUpdate()->InsertUpdate(customUpdate.get());
}

// Can be called at any time; without a motion it does nothing.
void PlayerConfiguration::StopCustomUpdate() {
    if (!customUpdate) return;
    // Unregistered before the reset, because the update controller was given a raw pointer that
    // the reset would leave dangling.
    if (PlayerInstance* p = _playerInstance.Get(); p && p->ControllerUpdate())
        p->ControllerUpdate()->RemoveUpdate(customUpdate.get());
    customUpdate.reset();
}

// Shared start of both pipe effects. The handle is not tested here, so callers must do it first,
// as both do.
void PlayerConfiguration::EnterPipe() {
    PlayerInstance* p = _playerInstance.Get();
    p->OnCustomEffect = true;
    StartCustomUpdate(-kPipeSpeed);
    // The body goes kinematic and the colliders go off so that neither physics nor the ground
    // opposes the sinking, which moves the transform directly.
    if (::ControllerRigidbody* body = p->ControllerRigidbody()) body->ForceKinemactic();
    if (::ControllerCollider* collider = p->ControllerCollider()) collider->EnableColliders(false);
    if (::ControllerJump* jump = p->ControllerJump()) jump->Enable(false);
}

// Gives back what EnterPipe took, except the kinematic body: the caller must release that first.
// The teleport does so just before this call, the jump already at launch so that the body can fly
// without colliders.
void PlayerConfiguration::LeavePipe() {
    PlayerInstance* p = _playerInstance.Get();
    if (!p) return;
    if (::ControllerCollider* collider = p->ControllerCollider()) collider->EnableColliders(true);
    p->OnCustomEffect = false;
    if (::ControllerStamina* stamina = p->ControllerStamina()) stamina->InitializeRestaure();
    if (::ControllerJump* jump = p->ControllerJump()) jump->Enable(true);
}

// The waits are the fighter's own, not the hub's: they end with the fighter, so nothing runs on a
// fighter that has gone.
void PlayerConfiguration::PipeTeleportEffect(platform::Vector2 targetPos,
                                             std::function<void()> /*onFinish*/) {
    if (!_playerInstance) return;
    EnterPipe();
    // First half of the teleport: sink for 2 seconds, then ask for the move. The fighter stays
    // kinematic and without colliders until OnPipeTeleportComplete runs the second half.
    StartWait(kPipeSeconds, [this, targetPos] {
        StopCustomUpdate();
        PlaySound(kPipeSinkSound);
        // Raised before the request goes out, so that an arrival reported during the call itself
        // is still accepted.
        pipeTeleportWaiting_ = true;
        if (PlayerInstance* p = _playerInstance.Get(); p && p->NetworkPlayer())
            p->NetworkPlayer()->PipeTeleport(targetPos);
    });
}

void PlayerConfiguration::OnPipeTeleportComplete() {
    if (!pipeTeleportWaiting_) {
        platform::Log::Warning("pipe teleport arrival without a pipe teleport; ignored");
        return;
    }
    // Cleared at once, so a second report of the same arrival is turned away above.
    pipeTeleportWaiting_ = false;
    // Rises for as long and as fast as it sank, this time from the place of arrival.
    StartCustomUpdate(kPipeSpeed);
    StartWait(kPipeSeconds, [this] {
        StopCustomUpdate();
        PlayerInstance* p = _playerInstance.Get();
        if (!p) return;
        // The body is released only after the rise has stopped, so physics and the scripted motion
        // do not both move it.
        if (::ControllerRigidbody* body = p->ControllerRigidbody()) body->SetKinematic(false);
        LeavePipe();
        JoystickController* joystick = JoystickController::Instance();
        // A direction still held on the joystick when the fighter comes out is taken up again as
        // walking.
        if (joystick && joystick->Pressed() && p->ControllerMovement())
            p->ControllerMovement()->DoMovement(joystick->GetDirection(), false);
    });
}

void PlayerConfiguration::PipeJumpEffect(float force) {
    if (!_playerInstance) return;
    EnterPipe();
    if (JoystickController* joystick = JoystickController::Instance()) {
        joystick->BlockJoystick = true;
        // Remembers that this fighter set the block, so OnDestroy lifts it only in that case.
        blockedJoystick_ = true;
    }
    StartWait(kPipeSeconds, [this, force] {
        StopCustomUpdate();
        PlayerInstance* p = _playerInstance.Get();
        if (!p) return;
        if (p->Animation()) p->Animation()->SyncedAnimation("J1");
        // The layer holds during the flight, while the colliders are still off; ConfigureUserLayer
        // takes the fighter off it at the end.
        SetLayer(kPipeJumpLayer);
        if (::ControllerRigidbody* body = p->ControllerRigidbody()) {
            // Released before the push, so that the upward velocity can act on the body.
            body->SetKinematic(false);
            body->IncreaseVelocity(::Axis::Y, force);
        }
        PlaySound(kPipeJumpSound);
        // Started from inside the first wait, so the flight counts from the launch: control comes
        // back about 2.6 seconds after the effect began.
        StartWait(kPipeJumpFlight, [this] {
            LeavePipe();
            ConfigureUserLayer();
            if (JoystickController* joystick = JoystickController::Instance())
                joystick->BlockJoystick = false;
            blockedJoystick_ = false;
        });
    });
}

void PlayerConfiguration::OnDestroy() {
    // The joystick stays with the arena: a fighter gone mid-jump must not leave it blocked.
    if (blockedJoystick_)
        if (JoystickController* joystick = JoystickController::Instance())
            joystick->BlockJoystick = false;
    // Comes before the test of `_instance`, so a pipe motion is ended and freed even if the
    // instance has gone.
    StopCustomUpdate();
    if (!_instance) return;
    // The match room's record goes with the creation that made it (OnInstantiate).
    if (auto* players = platform::GameObject::FindObjectOfType<PlayerManager>())
        players->DeRegister(_instance);
    if (_instance->_characterOutfit) _instance->_characterOutfit->Dispose();
    if (_instance->_controllerTransform) _instance->_controllerTransform->DisposeElements();
    // The stand is an object of its own and must be destroyed explicitly. The flag is tested
    // because DisposeStand also resets a copy's hit box, which is needless without a stand.
    if (standEnabled) DisposeStand();
}
