#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "records/PhysicsLayer.h"

namespace platform {
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class GameObject;
class Transform;
}  // namespace platform
class BasePlayerInstance;
class BasicSpecialArt;
class TechniqueCollider;
class TechniqueComponent;
class TechniqueSettings;
struct ColliderProperties;
struct TechniqueColliderSettings;
struct TechniqueProperty;
struct UserTechniqueData;

// What a shot was launched with: owner, settings and property, end callback, scale and
// rotation, the active collider, layer and tags, and the recorded move direction. Set up again
// on every launch of its pooled shot.
class TechniqueConfiguration : public platform::Behaviour {
public:
    using FinishCallback = std::function<void(TechniqueComponent*, platform::Vector2)>;

    // Shot layers.
    static constexpr int kLobbyLayer = LayerNumber(::Layer::LobbyShot);
    static constexpr int kTeamOneLayer = LayerNumber(::Layer::T1Shot);
    static constexpr int kTeamTwoLayer = LayerNumber(::Layer::T2Shot);
    static constexpr int kLocalLayer = LayerNumber(::Layer::LocalShot);
    static constexpr int kRemoteLayer = LayerNumber(::Layer::RemoteShot);
    // Fighter layers of the two teams.
    static constexpr int kTeamOneFighterLayer = LayerNumber(::Layer::T1);
    static constexpr int kTeamTwoFighterLayer = LayerNumber(::Layer::T2);

    TechniqueComponent* components = nullptr;
    // The contact rules; none until they exist on the templates.
    ::TechniqueCollider* techniqueCollider = nullptr;
    int playerNetworkId = 0;
    int ownerInstanceId = 0;
    platform::GameObject* specialObject = nullptr;
    platform::Transform* specialHeadTransform = nullptr;
    platform::Transform* rotateTransform = nullptr;
    platform::Collider2D* mainCollider = nullptr;
    platform::BoxCollider2D* boxCollider = nullptr;
    platform::CircleCollider2D* circleCollider = nullptr;
    std::shared_ptr<const TechniqueSettings> techniqueSettings;
    const TechniqueProperty* localProperty = nullptr;
    FinishCallback onFinishTechnique;
    float specialPower = 0;
    platform::Vector2 objectScale{1, 1};
    bool colliderStatus = true;
    bool rotated = false;
    // The ball art that sizes a dynamic collider; none until the art parts exist.
    BasicSpecialArt* BaseSpecial = nullptr;
    // Actions to run once when the shot is released, oldest first.
    std::vector<std::function<void()>> OnFinishEvent;
    platform::Vector2 ColliderSize;
    bool IsNetworkClient = false;
    int ColorIndex = 0;
    platform::Vector2 moveDirection;
    bool dynamic = false;
    platform::WaitHandle fx;

    TechniqueConfiguration();
    ~TechniqueConfiguration() override;

    TechniqueComponent* Components() const { return components; }
    ::TechniqueCollider* TechniqueCollider() const { return techniqueCollider; }
    int PlayerNetworkId() const { return playerNetworkId; }
    int OwnerInstanceId() const { return ownerInstanceId; }
    platform::GameObject* RootTransformation() const { return specialObject; }
    platform::Transform* HeadTransform() const { return specialHeadTransform; }
    platform::Collider2D* Collider() const { return mainCollider; }
    platform::CircleCollider2D* CircleCollider() const { return circleCollider; }
    const TechniqueSettings* Settings() const { return techniqueSettings.get(); }
    const TechniqueProperty* Property() const { return localProperty; }
    const FinishCallback& OnFinishTechnique() const { return onFinishTechnique; }
    float SpecialPower() const { return specialPower; }
    platform::Vector2 ObjectScale() const { return objectScale; }
    bool ColliderStatus() const { return colliderStatus; }
    platform::Vector2 MoveDirection() const { return moveDirection; }
    // The engine tag of the contact handler's last contact.
    const std::string& HittedColliderTag() const;

    void Configure(BasePlayerInstance* owner, const UserTechniqueData& record, bool isNetworkClient,
                   float ownerPower, int playerNetworkId, int ownerInstanceId,
                   FinishCallback onFinish);
    void ConfigureCollider(const TechniqueProperty& property,
                           const TechniqueColliderSettings& data);
    void ConfigureLayer(bool isNetworkClient, int ownerLayer);
    void SetLayer(int layer);
    void SetScale(platform::Vector2 scale);
    void SetRotation(float angle);
    platform::Vector3 GetRotation() const;
    void EnableTrigger(bool on);
    // Records the direction; the flight keeps its course.
    void OverrideDirection(int value);
    void RegisterEvent(std::function<void()> action);
    void SetPosition(platform::Vector2 position);
    void SetActive(bool on);
    void SetChild(platform::Transform* obj, platform::Transform* parent);
    void RemoveChild(platform::Transform* target);
    // Ends the shot with its explosion and end callback.
    void Disable(platform::Vector2 atPosition);
    // The explosion without ending the shot.
    void RequestEffect(platform::Vector2 atPosition);
    // Stops the floor dust.
    void Dispose();
    // Starts the floor dust, every `frequency` seconds; the pool calls it once the shot is on,
    // since an idle shot's object runs no timed routine.
    void RequestFX(float frequency);

private:
    void FloorDust();
};
