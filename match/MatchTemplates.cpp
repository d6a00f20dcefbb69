#include "match/MatchTemplates.h"

#include "appearance/CharacterOutfit.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "match/NetworkSync.h"
#include "match/OnInstantiate.h"
#include "match/RPCS.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "ui/BaseHUDBar.h"

namespace MatchTemplates {
namespace {

// The parts both kinds of fighter carry, wired to their root.
void BuildFighter(platform::GameObject& root, BasePlayerInstance& instance) {
    auto* body = root.AddComponent<platform::Rigidbody2D>();
    body->SetFreezeRotation(true);
    auto* rigidbody = root.AddComponent<ControllerRigidbody>();
    rigidbody->_instance = &instance;
    rigidbody->rb = body;
    auto* facing = root.AddComponent<ControllerTransform>();
    facing->_instance = &instance;
    facing->animationObject = &root.transform;
    facing->rendererObject = &root.transform;
    facing->raycastTransform = &root.transform;
    auto* sync = root.AddComponent<NetworkSync>();
    sync->_instance = &instance;
    sync->myTransform = &root.transform;
    auto* calls = root.AddComponent<RPCS>();
    calls->_instance = &instance;
    auto* configuration = root.AddComponent<PlayerConfiguration>();
    configuration->_instance = &instance;
    auto* bar = root.AddComponent<BaseHUDBar>();
    bar->nickname =
        platform::GameObject::Create("Name", &root.transform)->AddComponent<platform::Text>();
    auto* outfit = root.AddComponent<CharacterOutfit>();
    outfit->_instance = &instance;
    auto* attributes = root.AddComponent<ControllerAttributes>();
    attributes->_intance = &instance;
    auto* animation = root.AddComponent<ControllerAnimation>();
    animation->_instance = &instance;
    auto* health = root.AddComponent<ControllerHealth>();
    health->_instance = &instance;
    instance._health = health;
    auto* created = root.AddComponent<OnInstantiate>();
    created->_instance = &instance;
    instance._userBar = bar;
    instance._characterOutfit = outfit;
    instance.attributes = attributes;
    instance._animation = animation;
    instance._controllerRigidbody = rigidbody;
    instance._controllerTransform = facing;
    instance._networkSync = sync;
    instance._networkPlayer = calls;
    instance.configuration = configuration;
}

}  // namespace

void Register() {
    platform::Resources::Register(kRoom, [](platform::GameObject& root) {
        root.AddComponent<platform::NetworkView>();
        root.AddComponent<Room>();
        root.AddComponent<OnInstantiateRoom>();
    });
    platform::Resources::Register(kPlayerOwner, [](platform::GameObject& root) {
        root.AddComponent<platform::NetworkView>();
        auto* instance = root.AddComponent<PlayerInstance>();
        instance->isNetworkClient = true;
        // Each spawn is a new fighter that cannot be hurt until the server completes the spawn.
        instance->ignoreDamage = true;
        BuildFighter(root, *instance);
        instance->_configuration = instance->configuration;
        instance->_networkPlayer->_playerInstance = instance;
        auto* death = root.AddComponent<ControllerDeath>();
        death->_instance = instance;
        instance->_controllerDeath = death;
    });
    platform::Resources::Register(kPlayerCopy, [](platform::GameObject& root) {
        root.AddComponent<platform::NetworkView>();
        auto* instance = root.AddComponent<OpponentInstance>();
        BuildFighter(root, *instance);
        // A copy goes where its stream puts it: no gravity, no pushes.
        instance->ControllerRigidbody()->RB()->SetBodyType(platform::RigidbodyType2D::Kinematic);
        auto* controller = root.AddComponent<OpponentController>();
        instance->_controller = controller;
        controller->_instance = instance;
        instance->_networkPlayer->_opponentController = controller;
    });
    platform::GameNetwork::Instance().RegisterPrefab(kPlayer, kPlayerOwner, kPlayerCopy);
}

}  // namespace MatchTemplates
