// One frame of a match's shots: 200 shots taken from the technique pool fly through the arena's
// update scheduler among 16 dynamic fighters over a ground of merged strips, each on one of the
// kinds of motion (straight, rising, swinging, the beam step, a delayed start), and the frame's
// physics step finds their contacts with the fighters and the ground, which the shots' contact
// rules decide (a fighter or the ground ends a shot at its hit point). A shot that ends or leaves
// the arena is given back to the pool and another is launched from it, as casts do. Reports time
// and allocations per frame (counted at malloc) once the pool is warm, the shots' contacts and
// ends per frame, and the shots the pool made (it must not grow once warm). One casting fighter's
// charging part runs a technique charge (released and restarted at full) and an automatic energy
// change every frame, as a chargeable or automatic-charge cast does.
//
// The second benchmark draws the same frame with the shots' art and the arena's effects on: each
// ball takes a coloured sprite piece of two children from the arena's sprite-piece pool at every
// launch, each beam an origin and a head piece and its line of two materials (cast against the
// fighters every frame), an ended shot shows an explosion of the effect pool, and 300 cast effect
// sprites of the technique effect manager are shown on the fighters, a tenth of them given back and
// taken anew every frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "appearance/OutfitComponent.h"
#include "bench/AllocationCounter.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Rendering.h"
#include "records/ColorObject.h"
#include "records/PhysicsLayer.h"
#include "records/TechniqueSettings.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueEffectManager.h"
#include "techniques/TechniqueMovement.h"
#include "techniques/TechniquePooling.h"
#include "techniques/UserTechniqueData.h"

namespace {

constexpr float kFrame = 0.02f;  // one fixed step per frame
constexpr int kFighters = 16;
constexpr int kShots = 200;
constexpr int kRows = 10;
constexpr float kRowSpacing = 4;
constexpr float kWidth = 250;
constexpr float kShotSpeed = 20;
constexpr int kFighterLayer = LayerNumber(Layer::Fighter);
constexpr int kMotions = 5;
constexpr int kBeamMotion = 3;
constexpr int kEffects = 300;
constexpr int kEffectsRenewed = kEffects / 10;

// An art configuration of two sprite children, tinted by the first and second palette entries.
BasePropertyConfiguration TwoPieces(int id) {
    BasePropertyConfiguration config;
    config.id = id;
    config.fragmentLayer = {{"techniques/ki-ball-core", {}, ItemLayer::Layer1, 0, 0, 1},
                            {"techniques/ki-ball-glow", {}, ItemLayer::Layer2, 0, 1, 0}};
    return config;
}

std::vector<ColorObject> Palette() {
    std::vector<ColorObject> entries(2);
    for (int i = 0; i < 2; ++i) {
        entries[static_cast<size_t>(i)].id = i;
        entries[static_cast<size_t>(i)].data = {{ItemLayer::Layer1, {1, 0.5f, 0.1f, 1}},
                                                {ItemLayer::Layer2, {1, 1, 0.3f, 1}}};
    }
    return entries;
}

struct HitCounter : platform::Behaviour, platform::ContactHandler2D {
    int* enters = nullptr;
    void OnTriggerEnter2D(platform::Collider2D*) override { ++*enters; }
};

struct ShotScene {
    platform::Engine engine;
    TechniquePooling* pool = nullptr;
    // One per kind of motion.
    std::vector<std::shared_ptr<TechniqueSettings>> settings;
    std::vector<platform::Rigidbody2D*> fighters;
    std::vector<TechniqueComponent*> shots;
    int frame = 0;
    int enters = 0;
    int launches = 0;
    int ends = 0;
    int beamSteps = 0;
    // Allocations made while shots were given back and launched again.
    uint64_t relaunchAllocations = 0;
    ControllerCharging* charging = nullptr;
    int chargeReleases = 0;
    // With the art and the effects.
    bool art = false;
    std::vector<ColorObject> colors;
    BasePropertyConfiguration effect = TwoPieces(9);
    TechniqueEffectManager* effects = nullptr;
    std::vector<OutfitComponent*> shown;
    size_t nextRenewed = 0;
    std::vector<UserTechniqueData> records = std::vector<UserTechniqueData>(kMotions);

    explicit ShotScene(bool withArt = false) : art(withArt) {
        // The game's matrix for the shots: one fighter's shots never meet each other.
        platform::PhysicsSettings2D physics;
        physics.collisions.push_back({"LocalShot", {"LocalShot"}});
        (void)platform::PhysicsWorld2D::Require().Configure(physics);
        for (const SpecialObjectData& kind : TechniquePooling::DefaultTemplates())
            platform::Resources::Register(kind.specialObject,
                                          TechniquePooling::ShotBuilder(kind.type));
        auto* arena = platform::GameObject::Create("arena");
        auto* scheduler = arena->AddComponent<ControllerUpdate>();
        arena->AddComponent<GameplayComponents>()->Update = scheduler;
        pool = platform::GameObject::Create("techniques")->AddComponent<TechniquePooling>();
        pool->specialObjectData = TechniquePooling::DefaultTemplates();
        if (art) {
            platform::RenderContent layers;
            layers.sortingLayers = {"Default", "Character", "Technique", "Effect"};
            platform::Rendering::Get().SetContent(layers);
            colors = Palette();
            OutfitPooling::RegisterTemplates();
            OutfitPooling::Create();
            effects = platform::GameObject::Create("effect manager")
                          ->AddComponent<TechniqueEffectManager>();
            EffectProperty explosion;
            explosion.type = EffectType::Explosion;
            explosion.data = {{"effects/explosion-small", ""}};
            platform::GameObject::Create("effects")->AddComponent<EffectPooling>()->effectDatabase =
                {{EffectType::Explosion, {explosion}}};
        }

        // Rows of ground with a gap every 25 units, one box per run of tiles.
        for (int row = 0; row < kRows; ++row)
            for (float x0 = 0; x0 < kWidth; x0 += 25) {
                auto* strip = platform::GameObject::Create("strip");
                strip->transform.SetPosition({x0 + 12, static_cast<float>(row) * kRowSpacing, 0});
                strip->SetTag("Ground");
                strip->AddComponent<platform::BoxCollider2D>()->SetSize({24, 1});
            }
        for (int i = 0; i < kFighters; ++i) {
            auto* o = platform::GameObject::Create("fighter");
            o->SetLayer(kFighterLayer);
            o->SetTag("Player");
            o->transform.SetPosition({10.0f + 14.0f * static_cast<float>(i),
                                      static_cast<float>(i % kRows) * kRowSpacing + 1.5f, 0});
            auto* rb = o->AddComponent<platform::Rigidbody2D>();
            rb->SetFreezeRotation(true);
            rb->SetGravityScale(2);
            o->AddComponent<platform::BoxCollider2D>()->SetSize({0.5f, 1});
            o->AddComponent<HitCounter>()->enters = &enters;
            fighters.push_back(rb);
        }

        auto* caster = platform::GameObject::Create("caster");
        auto* instance = caster->AddComponent<PlayerInstance>();
        instance->_controllerUpgrade = caster->AddComponent<ControllerUpdate>();
        charging = caster->AddComponent<ControllerCharging>();
        charging->_instance = instance;
        instance->_controllerCharging = charging;
        instance->ChargeEnergy = 5;
        charging->StartAutomaticCharging(-0.5f, [this] {
            // Keeps the change running.
            charging->_instance->ChargeEnergy = 5;
        });
        charging->InitializeChargeTechnique([this] {
            ++chargeReleases;
            charging->_instance->ChargeTechnique = 0;
        });

        for (int kind = 0; kind < kMotions; ++kind) {
            auto s = std::make_shared<TechniqueSettings>();
            s->attributes.moveSpeed = kShotSpeed;
            s->colliderSettings.destroyOnHitWall = true;
            s->techniqueRenderer.propertyData.resize(1);
            s->techniqueRenderer.propertyData[0].collider.circleCollider.radius = 0.2f;
            TechniqueMovementSettings& curve = s->movementSettings;
            if (kind == 1 || kind == 2) {
                curve.useFX = true;
                curve.type =
                    kind == 1 ? TechniqueMovementFX::IncreaseAxisY : TechniqueMovementFX::PingPong;
                curve.effectSpeed = kind == 1 ? 0.4f : 2;
                curve.maxPosition = {0, 0.5f};
            }
            if (kind == 4) {
                s->initializeSettings.moveOnAwake = false;
                s->initializeSettings.moveAfterTime = true;
                s->initializeSettings.afterTime = 0.1f;
            }
            if (art) {
                TechniqueProperty& look = s->techniqueRenderer.propertyData[0];
                look.artConfig.configuration = TwoPieces(kind);
                if (kind == kBeamMotion) {
                    look.type = TechniqueType::Blast;
                    look.artConfig.blastRenderer.configuration = TwoPieces(10 + kind);
                    look.artConfig.blastRenderer.material = {
                        {"materials/beam-core", ItemLayer::Layer1},
                        {"materials/beam-glow", ItemLayer::Layer2}};
                    look.blastSettings = {0.5f, 0.45f, 0.4f, {}};
                }
            }
            settings.push_back(std::move(s));
        }
        for (int i = 0; i < kShots; ++i) shots.push_back(Launch(i));
        if (art)
            for (int i = 0; i < kEffects; ++i) shown.push_back(ShowEffect(i));
    }

    // A cast effect sprite on a fighter.
    OutfitComponent* ShowEffect(size_t i) {
        OutfitComponent* piece = effects->RequestEffect(effect, colors, i % 2 ? 1 : -1);
        piece->SetParent(&fighters[i % fighters.size()]->gameObject->transform);
        return piece;
    }

    TechniqueComponent* Launch(int i) {
        ++launches;
        int direction = i % 2 ? 1 : -1;
        float x = static_cast<float>((i * 37) % static_cast<int>(kWidth));
        float y = static_cast<float>(i % kRows) * kRowSpacing + 1.2f;
        const auto& s = settings[static_cast<size_t>(i % kMotions)];
        // One launch record per kind, made once: a cast's record is the caster's, not the pool's.
        UserTechniqueData& record = records[static_cast<size_t>(i % kMotions)];
        if (!record.TechniqueSettings)
            record = UserTechniqueData({}, s, &s->techniqueRenderer.propertyData[0], 0, 0, {}, 1, 0,
                                       colors);
        record.InstantiatePos = {x, y};
        record.MoveDirection = {static_cast<float>(direction), 0};
        record.Direction = direction;
        TechniqueComponent* shot =
            pool->RequestTechnique(nullptr, record, i, true, kFighterLayer, 1, 1, 0,
                                   [this](TechniqueComponent*, platform::Vector2) { ++ends; });
        // The beam kind reports its head each frame, as a beam's art asks; a pooled shot keeps
        // the step once it has it.
        if (!art && i % kMotions == kBeamMotion && !shot->movement->onMovementEvent)
            shot->movement->RegisterEvent([this](platform::Vector2) { ++beamSteps; }, true);
        return shot;
    }

    void Frame() {
        if (frame % 50 == 0)
            for (size_t i = 0; i < fighters.size(); ++i)
                fighters[i]->SetVelocity({i % 2 ? 3.0f : -3.0f, 8});
        for (size_t i = 0; i < shots.size(); ++i) {
            float x = shots[i]->configuration->HeadTransform()->Position().x;
            if (shots[i]->enable && x >= 0 && x <= kWidth) continue;
            uint64_t before = AllocationCount();
            pool->DisableTechnique(shots[i]);
            shots[i] = Launch(static_cast<int>(i) + launches);
            relaunchAllocations += AllocationCount() - before;
        }
        for (int n = 0; art && n < kEffectsRenewed; ++n) {
            size_t i = nextRenewed++ % shown.size();
            effects->Disable(shown[i]);
            shown[i] = ShowEffect(i);
        }
        engine.Tick(kFrame);
        ++frame;
    }
};

void ShotsFrame(benchmark::State& state, bool art) {
    ShotScene scene(art);
    // Long enough for every shot to have left the arena and come back from the pool a few times.
    for (int i = 0; i < 3000; ++i) scene.Frame();
    size_t made = scene.pool->CreatedCount();
    int launchesBefore = scene.launches, entersBefore = scene.enters, framesBefore = scene.frame;
    int endsBefore = scene.ends;
    uint64_t relaunchBefore = scene.relaunchAllocations;
    uint64_t before = AllocationCount();
    for (auto _ : state) scene.Frame();
    double frames = static_cast<double>(scene.frame - framesBefore);
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["allocs/relaunch"] =
        static_cast<double>(scene.relaunchAllocations - relaunchBefore) /
        static_cast<double>(scene.launches - launchesBefore);
    state.counters["launches/frame"] = (scene.launches - launchesBefore) / frames;
    state.counters["enters/frame"] = (scene.enters - entersBefore) / frames;
    state.counters["ends/frame"] = (scene.ends - endsBefore) / frames;
    state.counters["shots_made"] = static_cast<double>(made);
    state.counters["charge_releases"] = scene.chargeReleases;
    state.counters["pool_grew"] = static_cast<double>(scene.pool->CreatedCount() - made);
    if (art) state.counters["effects_shown"] = static_cast<double>(scene.shown.size());
}

void BM_TechniqueShotsFrame(benchmark::State& state) {
    ShotsFrame(state, false);
}
BENCHMARK(BM_TechniqueShotsFrame)->Unit(benchmark::kMillisecond);

void BM_TechniqueShotsWithArtAndEffectsFrame(benchmark::State& state) {
    ShotsFrame(state, true);
}
BENCHMARK(BM_TechniqueShotsWithArtAndEffectsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
