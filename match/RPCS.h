#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Seam.h"
#include "platform/net/NetValue.h"

namespace platform {
class NetworkView;
}
class BasePlayerInstance;
class ControllerCharging;
class ControllerHealth;
class OpponentController;
class PlayerInstance;

// Where a fighter call takes effect in fighter and arena parts that are built on their own: each
// entry is named for the part's operation it stands for and is connected by the fighter's
// template when that part exists; an empty entry does nothing and says so once.
struct RPCSReactions {
    template <class Signature>
    using Seam = platform::Seam<Signature>;

    // PlayerConfiguration
    Seam<void(int standId)> requestStand{"RPCS.requestStand"};
    Seam<void()> disposeStand{"RPCS.disposeStand"};
    Seam<void()> onPipeTeleportComplete{"RPCS.onPipeTeleportComplete"};
    Seam<void(int value, const std::string& attributeData)> configureOnTransformation{
        "RPCS.configureOnTransformation"};
    Seam<void(int id)> transformationByProperty{"RPCS.transformationByProperty"};
    // StandController.SetPos and its "I1" animation, when the fighter has a stand.
    Seam<void(platform::Vector2)> setStandPos{"RPCS.setStandPos"};
    // PlayerCamera.SetPosition(position, false) on the owner.
    Seam<void(platform::Vector2)> placeCamera{"RPCS.placeCamera"};
    // The teleport record's fade-in effect at the fighter's position, facing right.
    Seam<void(int teleportId)> playTeleportFadeIn{"RPCS.playTeleportFadeIn"};
    // OpponentTechnique, on copies.
    Seam<void()> disablePivot{"RPCS.disablePivot"};
    Seam<void(int techniqueNetworkId, int direction)> overrideTechniqueDirection{
        "RPCS.overrideTechniqueDirection"};
    Seam<void(platform::Vector2 rotatePoint, float angle, int direction)> rotate{"RPCS.rotate"};
    Seam<void()> disposeHelper{"RPCS.disposeHelper"};
    Seam<void(bool useCompensation, int networkTechniqueIndex)> finishTechniqueImmediatly{
        "RPCS.finishTechniqueImmediatly"};
    Seam<void(const std::string& hash, int effectId, bool enableAura, const std::string& colors,
              int characterHelperId)>
        syncAnimation{"RPCS.syncAnimation"};
    Seam<void()> requestCancelTechnique{"RPCS.requestCancelTechnique"};
    Seam<void(int techniqueId, int networkTechniqueIndex, platform::Vector2 targetPosition,
              platform::Vector2 moveDirection, int propertyIndex, int colorIndex, int direction,
              float rotateAngle, const std::string& colors, int characterHelperId)>
        requestTechnique{"RPCS.requestTechnique"};
    Seam<void()> disableTechniques{"RPCS.disableTechniques"};
    // ControllerTransformation
    Seam<void(bool enable, int id)> directProxyTransformation{"RPCS.directProxyTransformation"};
    Seam<void()> resetTransformation{"RPCS.resetTransformation"};
    // GameplayAnnouncer.RequestWindow, on the owner.
    Seam<void(int defeatIndex)> requestDefeatWindow{"RPCS.requestDefeatWindow"};
};

// A fighter's remote-call table: every visible action of the owner's fighter goes out through it,
// and the server's relays and decisions come in through it. Its parts are set on the fighter's
// template. The view must be on the object before this part, so that the server's calls find
// their handlers from the creation on.
class RPCS : public platform::Behaviour {
public:
    BasePlayerInstance* _instance = nullptr;
    // Only on the owner's own fighter.
    PlayerInstance* _playerInstance = nullptr;
    // Only on copies.
    OpponentController* _opponentController = nullptr;

    RPCSReactions reactions;

    // The mob's attacker id in damage intake and the death report.
    static constexpr int kMobAttacker = -5;

    // Senders, all to the server. Those marked "connected" drop the call while the game-server
    // connection is not up (NetworkClient.IsConnected).
    void RequestStand(int standId);
    void DisposeStand();
    void SetStandPos(platform::Vector2 pos);
    void PipeTeleport(platform::Vector2 targetPos);
    // "UseItem"(itemId).
    void UseInventoryItem(int itemId);
    void ResetRotation();
    void OverrireTechniqueDirection(int techniqueNetworkId, int direction);
    void SyncRotation(platform::Vector2 rotatePointPosition, float angle, int direction);
    void ForceDisposeHelper();
    void FinishTechniqueImmediatly(bool useCompensation, int networkTechniqueIndex);
    void SyncTeleportEffect(int id, bool fadeIn);
    // Connected.
    void EnableCollider(const std::string& hash);
    // Connected: "DisableCollider"(0).
    void DisableCollider();
    // Connected.
    void SynchronizeAnimation(const std::string& name);
    // Connected. `colors` is the technique's palette indices as a JSON array ("[3,0,7]").
    void SyncAnimation(const std::string& hash, int effectId, bool enableAura,
                       const std::string& colors, int helper);
    void CancelTechnique();
    void SyncTechnique(int settingsId, int launchCounter, platform::Vector2 position,
                       platform::Vector2 moveDirection, int propertyIndex, int colorIndex,
                       int direction, float angle, const std::string& colors, int helper);
    // Connected: "Flip"(direction), the fighter's facing.
    void OnFlip(int direction);
    // Connected: the drawn figure faces the wall while it slides (-1) or forward.
    void FlipRenderer(int direction);
    void SyncHealth(float value);
    // "OnDead"(0).
    void PlayerDeath();
    // "EnableAura"(enable).
    void OnEnableAura(bool enable);
    void EnableAuraOnly(bool enable);
    void EnableFloorFX(bool enable);
    // "EnableDashAura"(enable).
    void OnEnableDashAura(bool enable);
    // Connected: "UpdateTransformation"(increase).
    void RequestTransformation(bool increase);
    // 0 ends the property transformation.
    void RequestPropertyTransformation(int id);
    void ResetPropertyTransformation();
    // Connected.
    void TeleportToPosition(platform::Vector2 position);

    static bool ConnectedToGameServer();

protected:
    void Awake() override;
    // The owner's charging sends its aura through this table.
    void Start() override;

private:
    void Send(std::string_view method, platform::NetArgs args);
    // Calls of frequent visual state go out only while connected; otherwise nothing happens.
    void SendOnlyWhileConnected(std::string_view method, platform::NetArgs args);

    void RegisterCalls(platform::NetworkView& view);
    void RegisterCopyCalls(platform::NetworkView& view);
    void RegisterOwnerCalls(platform::NetworkView& view);
    bool IsOwner() const;
    bool IsCopy() const;
    // The walkable lobby: copies keep their hitbox when told to drop it there.
    static bool OnLobby();
    // A transformation's attributes, with the speed reset.
    void ApplyAttributes(const std::string& attributeData);
    // "UpdateAttributes": the factors only.
    void UpdateAttributes(const std::string& attributeData);
    ControllerHealth* Health() const;
    ControllerCharging* Charging() const;
    // The position stream snaps there; its states stamped before `serverTime` are ignored.
    void Teleport(platform::Vector2 position, double serverTime);
    void OnDamage(float damage, int attackerId);
    void OnDefeatOpponent(int defeatIndex);
    // "ResetInstance" and "RequestDestroyInstance": the owner's death-and-destroy sequence, and
    // the position stream goes.
    void DestroyInstance();
};
