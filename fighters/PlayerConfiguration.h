#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AttributeData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

struct APICharacterUpgrade;
struct BaseCharacter;
class BasePlayerInstance;
class CustomEasyUpdate;
struct InventoryElement;
struct LocalTechniqueData;
class OpponentController;
class PlayerInstance;
struct BaseCharacter;
struct OutfitTally;
struct PlayerSpawnData;
struct RaceObject;
class StandController;
struct TransformationProperty;

// Sets a fighter, local or remote, up from its spawn values and applies later changes.
class PlayerConfiguration : public platform::Behaviour {
public:
    PlayerConfiguration();
    ~PlayerConfiguration() override;

    // False until the server's spawn-complete call; the outfit's colouring reads it.
    bool SpawnComplete = false;
    // This fighter's root, set on the template.
    BasePlayerInstance* _instance = nullptr;
    platform::Handle<OpponentController> _opponentInstance;
    platform::Handle<PlayerInstance> _playerInstance;
    // The owned transformation levels.
    std::vector<int> transformationData;
    // The fighter's layer number as last set here.
    int Layer = 0;
    // The running pipe effect's per-frame movement, or none.
    std::unique_ptr<CustomEasyUpdate> customUpdate;
    // "T1", "T2", or anything else for no team.
    std::string userTeam;
    // The technique list in force (a copy), and the spawn data's.
    std::vector<LocalTechniqueData> technique;
    std::vector<LocalTechniqueData> baseTechniques;
    std::vector<InventoryElement> outfitInventory;
    std::vector<APICharacterUpgrade> upgradeReference;
    AttributeData baseAttribute;
    std::vector<AttributeFactor> characterAttributeData;
    int raceId = 1;
    int alignmentId = 1;
    int vocationId = 1;
    // The stand companion that is out, or none.
    platform::Handle<::StandController> StandController;
    bool standEnabled = false;
    // The face portrait of the HUD that shows this fighter, drawn from its outfit's current list
    // (or its base list, `baseOutfit`) after every build of the outfit.
    platform::Seam<void(BasePlayerInstance& fighter, bool baseOutfit)> configureFaceset{
        "PlayerConfiguration.configureFaceset"};

    // The three set-up steps of a network creation, in order, from its 25 values.
    void ConfigureFromSpawn(const PlayerSpawnData& data);

    void Configure(const std::string& userName, const std::string& clanName,
                   const std::string& slotName, const std::string& userTeam, int networkId,
                   int rendererLayer, int privilegies);
    // The name plate: the privilege's tag line (when the scene's table has the privilege), the
    // user name line, and the slot name after the guild name when there is one. The player's
    // own parts are escaped, so that markup from a peer shows as written.
    static std::string GetNickname(const std::string& userName, const std::string& clanName,
                                   const std::string& slotName, int privilege);
    void ConfigureCustomization(const std::string& techniqueData, const std::string& outfitData,
                                int raceId, int alignmentId, int vocationId,
                                const std::string& upgradeData, int idleAnimation,
                                int chargeAnimation, int runAnimation,
                                const std::string& transformationData, int targetTransformation,
                                int transformationId);
    void ConfigureAttribute(const std::string& attributeData,
                            const std::string& characterAttribute);
    // The last set-up step of the local fighter: death (its effect and HUD hiding outside ranked
    // matches), charging, and melee with the race's combo steps. The arena attaches its camera
    // and background itself; dash and teleport join with their parts.
    void InitializeClient();
    // The last set-up step of a copy: its driver learns the race.
    void InitializeProxy();

    // No list means the spawn data's techniques. In the walkable lobby the lobby's own technique
    // (slot 4, id 53) is added every time.
    void ConfigureTechnique(const std::vector<LocalTechniqueData>* list);
    // Builds the outfit from the spawn data's elements, or from a preset character's outfit.
    void ConfigureOutfit(const BaseCharacter* character);

    // The attributes and ability flags again from the spawn data (a closed ability menu, the end
    // of a mission).
    void ApplyAttribute();

    // The handler of "OnSpawnComplete".
    void OnSpawnComplete();

    // The server's answer to a transformation request: the sequence on the local fighter, the
    // delayed look on a copy. The attribute text is not used.
    void ConfigureOnTransformation(int value, const std::string& attributes);
    // The look of a level or a direct transformation; none, or the base form outside an override,
    // brings the fighter's own look back.
    void ConfigureOnTransformation(const TransformationProperty* property);
    // The direct transformation at that position of the game settings (a mission's), announced
    // to the server.
    void DirectTransformation(int transformationId);

    // The local fighter's stand toggle: dismisses the stand that is out (the race's own combos
    // return), or calls the slot's companion (its combos, at a longer reach).
    void ActiveStand();
    // The stand of companion `hyperSoulId` beside the fighter; nothing while one is out or for an
    // id no companion has.
    void RequestStand(int hyperSoulId);
    void DisposeStand();

    // Pipes of the map. The teleport: the fighter sinks for 2 s, then "PipeTeleport" asks the
    // server to move it to `targetPos`; `onFinish` is not used.
    void PipeTeleportEffect(platform::Vector2 targetPos, std::function<void()> onFinish);
    // The server's "OnPipeTeleport" placed the fighter at the far end: it rises for 2 s and is
    // free again. Nothing happens unless a pipe teleport is waiting for it.
    void OnPipeTeleportComplete();
    // The jump: the fighter sinks for 2 s, then is shot upward at `force` and flies through
    // everything for 0.6 s.
    void PipeJumpEffect(float force);
    bool PipeTeleportWaiting() const { return pipeTeleportWaiting_; }
    // The team's layer and tag, or the fighter's layer outside team matches.
    void ConfigureUserLayer();
    void SetLayer(int layer);

    bool IsLocal() const;
    // The race record of `raceId`; the first race, with a logged line, when no race has it.
    const RaceObject* Race() const;

protected:
    void OnDestroy() override;

private:
    // Builds the outfit, counting what was wrong with it into `tally`.
    void BuildOutfit(const BaseCharacter* character, OutfitTally& tally);

    // The pipe effects' movement: down (sinking) or up by a unit a second.
    void StartCustomUpdate(float unitsPerSecond);
    void StopCustomUpdate();
    // The fighter in a pipe: busy, still, without colliders or jumps.
    void EnterPipe();
    // The end of an effect: colliders, stamina restore and jumps back.
    void LeavePipe();

    bool pipeTeleportWaiting_ = false;
    // The pipe jump blocked the scene's joystick, which outlives the fighter.
    bool blockedJoystick_ = false;

    // The race record resolved for `raceId`, kept so a fallback is logged once.
    mutable std::shared_ptr<const RaceObject> raceRecord;
    mutable int raceRecordId = 0;
};
