#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "appearance/OutfitComponent.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/RPCS.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "records/PhysicsLayer.h"
#include "techniques/CharacterHelper.h"
#include "techniques/ControllerTechnique.h"
#include "techniques/EffectPooling.h"
#include "techniques/PivotPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueEffectManager.h"
#include "techniques/TechniqueMovement.h"
#include "techniques/TechniquePooling.h"
#include "techniques/TechniquesContent.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/ShippedFighter.h"

// What the technique tests share.
namespace technique_tests {

using platform::GameObject;
using platform::NetArgs;
using platform::Vector2;
using testing_support::GameTest;
using testing_support::LoopbackGameServer;

constexpr uint32_t kFighterView = 41;
// The arena's floor layer ("Default"), which the sample wave looks for.
constexpr int kFloorLayer = LayerNumber(Layer::Default);

inline const std::set<std::string, std::less<>> kTechniqueCalls = {"SyncTechnique",
                                                                   "SyncAnimation",
                                                                   "SyncRotation",
                                                                   "ResetRotation",
                                                                   "FinishTechniqueImmediatly",
                                                                   "CancelTechnique",
                                                                   "ForceDisposeHelper",
                                                                   "OverrireTechniqueDirection",
                                                                   "Flip"};

struct Sent {
    std::string method;
    NetArgs args;
    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << sent.method << "(" << sent.args.size() << " args)";
}

// The local fighter from its shipped template, connected to a loopback game server, with the
// sample techniques equipped and the arena's scheduler and technique pool in place. It stands
// still with its body's middle at the origin.
class CastTest : public GameTest {
protected:
    CastTest() {
        server = AddGameServer();
        LoadScene("Main");

        GameObject* arena = GameObject::Create("arena");
        arenaScheduler = arena->AddComponent<ControllerUpdate>();
        auto* registry = arena->AddComponent<GameplayComponents>();
        registry->Update = arenaScheduler;
        registry->PivotPooling = arena->AddComponent<PivotPooling>();
        // The pieces the cast's looks are drawn with.
        OutfitPooling::Create(&arena->transform);
        arena->AddComponent<TechniqueEffectManager>();
        arena->AddComponent<CharacterHelperPooling>();
        pool = GameObject::Create("techniques")->AddComponent<TechniquePooling>();
        pool->specialObjectData = TechniquePooling::DefaultTemplates();

        fighter = testing_support::MakeOwnFighter("fighter");
        fighter->networkId = 7;
        // It stands where the test puts it: no gravity takes it off its launch point.
        fighter->ControllerRigidbody()->ForceKinemactic();
        view = fighter->GetComponent<platform::NetworkView>();
        body = fighter->_controllerTransform;
        attributes = fighter->attributes;
        charging = fighter->_controllerCharging;
        casting = fighter->_controllerTechniques;
        // The middle of its body, where launch offsets are measured from, at the origin.
        const platform::Vector3 centre = body->animationObject->Position();
        fighter->transform->SetPosition({-centre.x, -centre.y, 0});
        fighter->ChargeEnergy = 10;

        for (int id : {1, 2, 3, 4, 5}) Equip(id);
        Connect();
    }

    const TechniqueSettingsDatabase& Database() const {
        return *content->Get<TechniquesContent>().techniqueSettings.at("HumanTechniques");
    }

    void Equip(int id) {
        const auto* entry = Database().GetTechniqueProperty(id);
        ASSERT_NE(entry, nullptr);
        Equip(id, entry->Data);
    }
    void Equip(int id, std::vector<Technique> steps, int helperId = -1) {
        int slot = static_cast<int>(attributes->techniqueData.size());
        attributes->techniqueData.emplace_back(std::move(steps), 0, id, std::vector<ColorObject>{},
                                               std::vector<int>{1, 2}, slot, helperId);
    }
    // A copy of a sample settings record to change.
    std::shared_ptr<TechniqueSettings> Copy(int settingsId) const {
        return std::make_shared<TechniqueSettings>(*Database().GetTechnique(settingsId));
    }

    void Connect() {
        ASSERT_TRUE(ConnectHub(server->Port()));
        ASSERT_TRUE(view->SetStaticViewId(kFighterView));
    }

    // A floor on the sample wave's floor layer, its top at y = -0.5.
    void Floor() {
        GameObject* floor = GameObject::Create("floor");
        floor->SetLayer(kFloorLayer);
        floor->transform.SetPosition({0, -1, 0});
        floor->AddComponent<platform::BoxCollider2D>()->SetSize({40, 1});
        engine().RunFor(0.05);
    }

    // The technique calls the server has received so far, in order.
    std::vector<Sent> Calls() const {
        std::vector<Sent> out;
        for (const auto& call : server->Calls())
            if (call.viewId == kFighterView && kTechniqueCalls.count(call.method))
                out.push_back({call.method, call.args});
        return out;
    }
    // Runs until the server holds `count` technique calls, then a little longer.
    std::vector<Sent> CallsAfter(size_t count, double limit = 8) {
        EXPECT_TRUE(engine().RunUntil([&] { return Calls().size() >= count; }, limit));
        engine().RunFor(0.2);
        return Calls();
    }
    // Ends the cast by the fighter's death (with its clean-up) or by an immediate stop.
    void EndCast(bool death) {
        if (death) {
            fighter->Dead = true;
            casting->OnDeath();
        } else {
            casting->StopTechniqueImmediately();
            EXPECT_FALSE(fighter->OnTechnique);
        }
    }
    std::vector<TechniqueComponent*> TakenShots() const {
        std::vector<TechniqueComponent*> out;
        for (const auto& kind : pool->instantiatedList)
            for (TechniqueComponent* shot : kind.data)
                if (shot->enable) out.push_back(shot);
        return out;
    }

    LoopbackGameServer* server = nullptr;
    ControllerUpdate* arenaScheduler = nullptr;
    TechniquePooling* pool = nullptr;
    PlayerInstance* fighter = nullptr;
    platform::NetworkView* view = nullptr;
    ControllerTransform* body = nullptr;
    ControllerAttributes* attributes = nullptr;
    ControllerCharging* charging = nullptr;
    ControllerTechnique* casting = nullptr;
};

}  // namespace technique_tests
