/*
 * Launches pooled shots into a test arena, steps the engine for a fixed time and checks where each
 * flight ends, what the recording server was asked and how the head moved. ShotTest::Launch gives
 * the pool a callback that adds every end position to a Shot record, so a test learns of an end by
 * that list filling up. Target puts solid boxes in the way. Distances follow from time: the plain
 * ball covers 5 units a second, so half a second carries it 2.5 units. Pool, arena and server
 * records last for a whole test, so table cases release shots still in flight and remove their
 * targets before the next case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WebRecords.h"
#include "match/Room.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "records/PhysicsLayer.h"
#include "records/UserTechnique.h"
#include "techniques/TechniqueCollider.h"
#include "tests/techniques/CastFixture.h"
#include "world/InteractableCollider.h"
#include "world/MapController.h"
#include "world/MobController.h"

using namespace technique_tests;

namespace {

constexpr uint32_t kRoomView = 60;
// First of a range, not one id: the contact table adds the case's height to it, so mobs at heights
// 6 and 12 get views 67 and 73.
constexpr uint32_t kMobView = 61;
constexpr int kLocalShotLayer = LayerNumber(Layer::LocalShot);
constexpr int kDefaultLayer = LayerNumber(Layer::Default);

// Counts what a map object was asked to do.
struct RecordingInteractable : InteractableCollider {
    // A running sum, so an object struck twice by one shot shows 2 and fails a check for 1.
    int damage = 0;
    std::vector<Vector2> touched;
    void OnDamage(int amount) override { damage += amount; }
    void OnCollider(Vector2 at) override { touched.push_back(at); }
};

// Shots launched straight from the pool into the arena, with a match room for the shared
// explosions and the arena's effect pool.
class ShotTest : public CastTest {
protected:
    ShotTest() {
        GameObject* room = GameObject::Create("room");
        auto* roomView = room->AddComponent<platform::NetworkView>();
        room->AddComponent<Room>();
        // A non-fatal check, because the fatal ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(roomView->SetStaticViewId(kRoomView));
        effects = GameObject::Create("effects")->AddComponent<EffectPooling>();
        // The pool gets the effect database of the loaded techniques content, so effects a shot
        // asks for are looked up in the same data as the shots.
        effects->effectDatabase = content->Get<TechniquesContent>().effects.effectDatabase;
    }

    // What a test knows of one launch. The list keeps every reported end rather than a flag, so a
    // shot that ended twice would fail the checks for exactly one entry.
    struct Shot {
        TechniqueComponent* shot = nullptr;
        std::vector<Vector2> ends;

        Vector2 Head() const {
            platform::Vector3 p = shot->configuration->HeadTransform()->Position();
            return {p.x, p.y};
        }
        // Both halves matter: the pool may have switched the shot off without reporting an end,
        // and neither state counts as flying.
        bool Flying() const { return shot->enable && ends.empty(); }
    };

    // Launches `settings` from `at` flying `direction`; its end positions go to the shot record.
    std::unique_ptr<Shot> Launch(std::shared_ptr<TechniqueSettings> settings, Vector2 at,
                                 Vector2 direction, bool local = true, int ownerInstanceId = 0,
                                 int ownerLayer = 10) {
        // On the heap because the callback below keeps a raw pointer to it: the address must stay
        // the same when the unique_ptr is returned. The caller has to hold on to the record for as
        // long as the shot can still report an end.
        auto out = std::make_unique<Shot>();
        // A direction with no x part counts as facing right, so the motionless launch with {0, 0}
        // gets facing 1.
        int facing = direction.x < 0 ? -1 : 1;
        // The launch record points into the settings' own property list, so the list needs at
        // least one entry. The aim angle is fixed at 0 here; the aimed test builds its own record
        // for that reason.
        UserTechniqueData record(at, settings, &settings->techniqueRenderer.propertyData[0], 0, 0,
                                 direction, facing, 0, {});
        Shot* raw = out.get();
        out->shot = pool->RequestTechnique(
            fighter, record, 3, local, ownerLayer, 1, 7, ownerInstanceId,
            [raw](TechniqueComponent*, Vector2 hit) { raw->ends.push_back(hit); });
        EXPECT_NE(out->shot, nullptr);
        return out;
    }

    // A solid box with an engine tag on a layer.
    GameObject* Target(const std::string& tag, Vector2 at, Vector2 size = {0.5f, 1},
                       int layer = kDefaultLayer) {
        // An empty tag still gives the object a name, while the engine tag itself stays empty.
        GameObject* object = GameObject::Create(tag.empty() ? "target" : tag);
        object->SetTag(tag);
        object->SetLayer(layer);
        object->transform.SetPosition({at.x, at.y, 0});
        // With the default size the box is 0.5 wide and 1 high, so a target centred at x 1.5 has
        // its near face at 1.25. Several position checks below rely on that.
        object->AddComponent<platform::BoxCollider2D>()->SetSize(size);
        return object;
    }

    // A plain ball flying right at 5 units a second, ended only by what it meets.
    std::shared_ptr<TechniqueSettings> Ball() const {
        auto ball = Copy(101);
        // No timed end, so a flight lasts until a contact or a release. The time-out test switches
        // this back on.
        ball->initializeSettings.initDestroySettings = false;
        // Walls do not end the ball unless a test asks for it, which lets the tables show the wall
        // rule separately from the others.
        ball->colliderSettings.destroyOnHitWall = false;
        ball->attributes.moveSpeed = 5;
        // Keeps explosion requests off the server; the shared explosion test turns this on and
        // compares both settings.
        ball->networkSettings.syncOnHitObjects = false;
        return ball;
    }

    EffectPooling* effects = nullptr;
};

// ---- contacts, in their rule order
// ---------------------------------------------------------------

TEST_F(ShotTest, ContactRulesDecideInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(TechniqueSettings&)> settings;
        std::string tag;
        bool local;
        bool own;  // the target is the shot's own fighter
        bool ends;
    };
    auto none = [](TechniqueSettings&) {};
    // The rows cover rule order as well as single rules. The ground row sets both ignoreGround and
    // destroyOnHitWall and expects no end, so the ignore rule has to come first. The two
    // GroundDestroy rows use equal settings and differ in ownership: the local shot ends through
    // the block rule, while the other falls through to the wall rules, which are off in Ball.
    const std::vector<Case> cases = {
        {"own fighter", none, "Player", true, true, false},
        {"ignore every contact",
         [](TechniqueSettings& s) { s.colliderSettings.ignoreCollider = true; }, "Mob", true, false,
         false},
        {"ignore the ground before the wall rule",
         [](TechniqueSettings& s) {
             s.colliderSettings.ignoreGround = true;
             s.colliderSettings.destroyOnHitWall = true;
         },
         "Ground", true, false, false},
        {"mob", none, "Mob", false, false, true},
        {"fighter", none, "Player", true, false, true},
        {"copy of a fighter, passing through",
         [](TechniqueSettings& s) { s.colliderSettings.destroyOnHitPlayer = false; }, "Proxy", true,
         false, false},
        {"own destructible ground without a map",
         [](TechniqueSettings& s) { s.blockSettings.Enabled = true; }, "GroundDestroy", true, false,
         true},
        {"another player's shot over destructible ground falls to the wall rules",
         [](TechniqueSettings& s) { s.blockSettings.Enabled = true; }, "GroundDestroy", false,
         false, false},
        {"wall", [](TechniqueSettings& s) { s.colliderSettings.destroyOnHitWall = true; }, "Ground",
         true, false, true},
        {"wall without its end", none, "Ground", true, false, false},
    };
    // Each case moves to its own lane 3 units higher. Boxes are 1 high, so a target in one lane
    // cannot touch a shot in the next.
    float y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 3;
        auto settings = Ball();
        c.settings(*settings);
        GameObject* target = Target(c.tag, {1.5f, y});
        auto* mob = c.tag == "Mob" ? target->AddComponent<MobController>() : nullptr;
        if (mob) {
            auto* view = target->AddComponent<platform::NetworkView>();
            // View ids have to differ between mobs of the same test, hence the height in the id.
            ASSERT_TRUE(view->SetStaticViewId(kMobView + static_cast<uint32_t>(y)));
        }
        // Opened before the launch so that messages from the whole flight are caught, and limited
        // to this case by its scope.
        platform::LogCapture log;
        // Ownership is recognised by transform instance id: passing the target's id as the owner
        // makes the box the shot's own fighter, while 0 leaves it a stranger.
        auto shot = Launch(settings, {0, y}, {1, 0}, c.local,
                           c.own ? target->transform.GetInstanceID() : 0);
        engine().RunFor(0.5);  // 2.5 units: through the target
        EXPECT_EQ(!shot->ends.empty(), c.ends);
        EXPECT_EQ(shot->shot->enable, !c.ends);
        // The last collider is noted even when a rule ignores the contact. For rows that expect no
        // end this proves the shot reached the target and did not simply miss it.
        auto* contacts = shot->shot->configuration->TechniqueCollider();
        EXPECT_EQ(contacts->LastCollider.Get(), target->GetComponent<platform::Collider2D>());
        if (c.own) {
            EXPECT_EQ(shot->shot->configuration->HittedColliderTag(), "");
        }
        if (c.ends) {
            // At the target's near face, never the world's origin.
            EXPECT_NEAR(shot->ends[0].x, 1.25f, 0.3f);
            EXPECT_NEAR(shot->ends[0].y, y, 0.3f);
            EXPECT_EQ(shot->shot->configuration->HittedColliderTag(), c.tag);
        }
        if (mob) {
            // The damage call is counted after another 0.2 s. Server records are not cleared
            // between cases, so the count of 1 holds because just one mob row ends its shot; a
            // second such row would see 2.
            engine().RunFor(0.2);
            auto damage = server->CallsNamed("OnDamage");
            ASSERT_EQ(damage.size(), c.ends ? 1u : 0u);
            if (c.ends) {
                EXPECT_EQ(damage[0].args, (NetArgs{TechniqueCollider::kMobDamage}));
            }
        }
        // A local block shot with no map in the scene logs a message containing Null and still
        // ends, as the row's last flag says.
        if (c.tag == "GroundDestroy" && c.local) {
            EXPECT_TRUE(log.Contains("Null"));
        }
        // A shot that ended is already disabled, so only one still in flight is handed back here.
        if (shot->shot->enable) pool->DisableTechnique(shot->shot);
        GameObject::Destroy(target);
        engine().Tick();
    }
}

TEST_F(ShotTest, InTheSampleArenaAnOwnShotReportsTheBricksItHitsAndACopysDoesNot) {
    const platform::Template* map = platform::Resources::Load("Map Training Grounds");
    ASSERT_NE(map, nullptr);
    GameObject::Instantiate(*map, {0, 0, 0}, 0);
    // Instantiating the template is what sets the controller instance, and the tile reports
    // checked below need the map in place.
    ASSERT_NE(MapController::instance.Get(), nullptr);
    engine().Tick();
    // Bricks stand left of x -5.5 from y 0.5 up; both shots fly left into them.
    auto breaking = Ball();
    breaking->blockSettings = {true, 3, true};
    // The copy goes first, while the server has no tile calls yet, so the check for zero needs no
    // clearing. Start, direction and settings match the later own shot; only ownership and the
    // owner's layer differ.
    auto copy = Launch(breaking, {-4, 1.25f}, {-1, 0}, false, 0, 16);
    // The bricks begin 1.5 units away, reached after about 0.3 s. A full second is 5 units, so the
    // copy has flown well into them when it is checked.
    engine().RunFor(1);
    EXPECT_TRUE(copy->Flying()) << "a copy's shot reports no cells and is not ended there";
    EXPECT_EQ(server->CountCalls("OnTileCollider"), 0u);
    pool->DisableTechnique(copy->shot);

    auto own = Launch(breaking, {-4, 1.25f}, {-1, 0});
    engine().RunFor(1);
    ASSERT_EQ(own->ends.size(), 1u);
    EXPECT_LT(own->ends[0].x, -5.5f);
    EXPECT_GT(own->ends[0].x, -7.2f);
    auto cells = server->CallsNamed("OnTileCollider");
    // Must not be empty, or the loop over the calls would pass without checking anything. One shot
    // may report several cells, so no exact count is asked for.
    ASSERT_FALSE(cells.empty());
    for (const auto& call : cells) EXPECT_EQ(call.viewId, kRoomView);
}

TEST_F(ShotTest, AnEndOnAFighterAsksEveryoneForTheExplosionWhenTheSettingsShareIt) {
    auto shared = Ball();
    shared->networkSettings.syncOnHitObjects = true;
    Target("Player", {1.5f, 0});
    auto shot = Launch(shared, {0, 0}, {1, 0});
    // 0.6 s is 3 units of flight, enough to reach the near face at 1.25.
    engine().RunFor(0.6);
    ASSERT_EQ(shot->ends.size(), 1u);
    auto asked = server->CallsNamed("RequestExplosionAtPosition");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].viewId, kRoomView);
    // The request carries the very position the end callback received, so the shared explosion and
    // the local end agree on the place.
    EXPECT_EQ(asked[0].args, (NetArgs{shot->ends[0]}));

    // Without the setting nothing is asked.
    server->ClearRecords();
    // A separate lane at height 3, because the first target is still standing at height 0.
    Target("Player", {1.5f, 3});
    auto quiet = Launch(Ball(), {0, 3}, {1, 0});
    engine().RunFor(0.6);
    EXPECT_EQ(quiet->ends.size(), 1u);
    EXPECT_EQ(server->CountCalls("RequestExplosionAtPosition"), 0u);
}

TEST_F(ShotTest, AStoppedBoxShotEndsWhereItIsWhenItsCastMeetsNothing) {
    auto box = Copy(301);  // a box collider, no movement of its own
    box->initializeSettings.initDestroySettings = false;
    box->colliderSettings.ignoreGround = false;
    auto shot = Launch(box, {4, 2}, {0, 0});
    // The box is 0.5 wide around 4.2, from 3.95 to 4.45, so it already covers the shot's centre at
    // 4. The shot has no direction to cast along, and its own place is reported as the end. The
    // tight tolerance tells that apart from a point on the box's face.
    Target("Player", {4.2f, 2});
    engine().RunFor(0.1);
    ASSERT_EQ(shot->ends.size(), 1u);
    EXPECT_NEAR(shot->ends[0].x, 4, 1e-4);
    EXPECT_NEAR(shot->ends[0].y, 2, 1e-4);
}

TEST_F(ShotTest, DestructibleObjectsAndHotspotsReactToTheRightShots) {
    struct Case {
        const char* name;
        TechniqueDamageType type;
        bool local;
        Vector2 direction;
        int damage;
        size_t touched;
    };
    // One object carries both tags, so each row shows two rules at once. Damage depends on the
    // type: an energy ball deals 1 whoever owns it, a small ball 0. The hotspot needs the shot to
    // be local and to fly straight. The slanted ball is only about 0.14 up when it reaches the
    // face, still inside the box, so its missing touch comes from the direction and not from a
    // miss.
    for (Case c :
         {Case{"a ball", TechniqueDamageType::EnergyBall, true, {1, 0}, 1, 1},
          Case{"a small ball", TechniqueDamageType::SmallBall, true, {1, 0}, 0, 1},
          Case{"a slanted ball", TechniqueDamageType::EnergyBall, true, {0.9f, 0.1f}, 1, 0},
          Case{"another player's ball", TechniqueDamageType::EnergyBall, false, {1, 0}, 1, 0}}) {
        SCOPED_TRACE(c.name);
        GameObject* object = Target("DestroyObject", {1.5f, 0});
        // Added beside the engine tag set in Target, not in place of it.
        object->AddTag("InteractableCollider");
        auto* recorder = object->AddComponent<RecordingInteractable>();
        auto ball = Ball();
        ball->attributes.damageType = c.type;
        auto shot = Launch(ball, {0, 0}, c.direction, c.local);
        engine().RunFor(0.5);
        EXPECT_TRUE(shot->Flying());  // neither ends the shot
        EXPECT_EQ(recorder->damage, c.damage);
        EXPECT_EQ(recorder->touched.size(), c.touched);
        pool->DisableTechnique(shot->shot);
        GameObject::Destroy(object);
        engine().Tick();
    }
    // A recorded direction turned away is not the one the hotspot wants either.
    GameObject* hotspot = Target("", {1.5f, 0});
    // The engine tag is empty here, so the hotspot rule is tested without the destructible one.
    hotspot->AddTag("InteractableCollider");
    auto* recorder = hotspot->AddComponent<RecordingInteractable>();
    auto turned = Launch(Ball(), {0, 0}, {1, 0});
    turned->shot->configuration->OverrideDirection(-1);
    engine().RunFor(0.5);
    EXPECT_TRUE(recorder->touched.empty());
}

TEST_F(ShotTest, AWallWithTheFloorEffectStopsTheShotUntilItsRelease) {
    auto dusty = Ball();
    dusty->communSettings.showFloorEffect = true;
    // The curve has to be off: a stopped swing still moves up and down, and the check for a {0, 0}
    // direction would not hold.
    dusty->movementSettings.useFX = false;
    Target("Ground", {1.5f, 0});
    auto shot = Launch(dusty, {0, 0}, {1, 0});
    engine().RunFor(0.5);
    ASSERT_TRUE(shot->Flying());
    float stoppedAt = shot->Head().x;
    EXPECT_LT(stoppedAt, 1.3f);
    EXPECT_EQ(shot->shot->movement->MoveDirection(), (Vector2{0, 0}));
    // A second run shows that the shot is really at rest and was not just slowed when first
    // sampled.
    engine().RunFor(0.3);
    EXPECT_FLOAT_EQ(shot->Head().x, stoppedAt);

    EffectConfiguration* effect = nullptr;
    // Looks for the enabled effect in the pool. Entries may be null, and with several enabled the
    // last would win, so this relies on the shot having started just one.
    for (const auto& e : effects->objectData)
        if (e && e->enable) effect = e.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->spriteRenderer->SortingLayerName(), "Override");
    engine().RunFor(2);  // no timer: it stays while the shot does
    EXPECT_TRUE(effect->enable);
    pool->DisableTechnique(shot->shot);
    // Checked without a tick in between: releasing the shot must release its effect in the same
    // call. The sorting layer goes back too, or the next user of the pooled effect would draw on
    // the override layer.
    EXPECT_FALSE(effect->enable);
    EXPECT_EQ(effect->spriteRenderer->SortingLayerName(), effect->defaultSortingLayer);
}

// ---- clashes
// -------------------------------------------------------------------------------------

TEST_F(ShotTest, InAClashTheLighterShotEndsAndEqualShotsBothEnd) {
    struct Side {
        TechniqueDamageType type;
        int relevance;
        bool destroyOnHitWall;
    };
    struct Case {
        const char* name;
        Side mine, theirs;
        bool mineEnds, theirsEnds;
    };
    const auto ball = TechniqueDamageType::EnergyBall;
    const auto small = TechniqueDamageType::SmallBall;
    const auto beam = TechniqueDamageType::Blast;
    // Relevance decides between equal balls, but small balls follow their own rules. A small ball
    // with relevance 5 does not beat a beam with 0, and two small balls both end in spite of 0
    // against 9. Against a beam, the small ball ends only in the row where it would also end at
    // walls.
    for (Case c :
         {Case{"equal balls", {ball, 1, false}, {ball, 1, false}, true, true},
          Case{"heavier against lighter", {ball, 2, false}, {ball, 1, false}, false, true},
          Case{"small ball against a beam", {small, 5, false}, {beam, 0, false}, false, false},
          Case{"small ball that ends at walls against a beam",
               {small, 0, true},
               {beam, 0, false},
               true,
               false},
          Case{"two small balls", {small, 0, false}, {small, 9, false}, true, true}}) {
        SCOPED_TRACE(c.name);
        auto settingsOf = [this](Side side) {
            auto s = Ball();
            s->attributes.damageType = side.type;
            s->attributes.destroyRelevance = side.relevance;
            s->colliderSettings.destroyOnHitWall = side.destroyOnHitWall;
            // The pair starts 3 apart and closes at 4 units a second, so the heads would meet
            // after 0.75 s, inside the 1 s run.
            s->attributes.moveSpeed = 2;
            return s;
        };
        auto mine = Launch(settingsOf(c.mine), {0, 0}, {1, 0}, true);
        auto theirs = Launch(settingsOf(c.theirs), {3, 0}, {-1, 0}, false, 0, 16);
        engine().RunFor(1);
        EXPECT_EQ(!mine->ends.empty(), c.mineEnds);
        EXPECT_EQ(!theirs->ends.empty(), c.theirsEnds);
        if (c.mineEnds && c.theirsEnds) {
            // Each ends where the other was.
            EXPECT_GT(mine->ends[0].x, theirs->ends[0].x);
        }
        for (auto* s : {mine.get(), theirs.get()})
            if (s->shot->enable) pool->DisableTechnique(s->shot);
        engine().Tick();
    }
    // Two shots of one fighter never meet.
    auto first = Launch(Ball(), {0, 0}, {1, 0});
    // Only 0.2 apart and closing at 10 units a second, the two cross within the first 0.02 s, so
    // half a second is ample for a wrong clash to show.
    auto second = Launch(Ball(), {0.2f, 0}, {-1, 0});
    engine().RunFor(0.5);
    EXPECT_TRUE(first->Flying());
    EXPECT_TRUE(second->Flying());
    EXPECT_EQ(first->shot->configuration->HeadTransform()->gameObject->Layer(), kLocalShotLayer);
}

// ---- movement
// ------------------------------------------------------------------------------------

TEST_F(ShotTest, AShotFliesStraightOrAlongItsCurve) {
    auto straight = Ball();
    auto shot = Launch(straight, {0, 0}, {1, 0});
    engine().Tick(0.1);
    EXPECT_NEAR(shot->Head().x, 0.5f, 1e-4);  // 5 units a second

    // Rising: the direction's y grows by the speed each second, without limit.
    auto rising = Ball();
    rising->movementSettings.useFX = true;
    rising->movementSettings.type = TechniqueMovementFX::IncreaseAxisY;
    rising->movementSettings.effectSpeed = 1;
    auto up = Launch(rising, {0, 5}, {1, 0});
    engine().RunFor(2);
    // The y part starts at 0 and grows by 1 a second, giving 2 after 2 s.
    EXPECT_NEAR(up->shot->movement->MoveDirection().y, 2, 0.05f);
    EXPECT_GT(up->Head().y, 5 + 4.0f);

    // Swinging: past the bound by up to one step, then back, below the other bound, back again.
    auto swinging = Ball();
    swinging->movementSettings.useFX = true;
    swinging->movementSettings.type = TechniqueMovementFX::PingPong;
    swinging->movementSettings.effectSpeed = 2;
    // The bound is 1 and one tick adds 2 * 0.1 = 0.2. The turn comes only after the bound has been
    // passed, so the swing may peak at 1.2 but no higher, and likewise at -1.2 below.
    swinging->movementSettings.maxPosition = {0, 1};
    auto swing = Launch(swinging, {0, 10}, {1, 0});
    float high = 0, low = 0;
    std::vector<int> turns;
    float last = 0;
    int sign = 1;
    // Forty ticks are 4 s. The first rise takes about 6 ticks and each full sweep about 12, so
    // turns fall near ticks 6, 18 and 30, which gives the three asked for below.
    for (int i = 0; i < 40; ++i) {
        engine().Tick(0.1);
        float y = swing->shot->movement->MoveDirection().y;
        EXPECT_FLOAT_EQ(swing->shot->movement->MoveDirection().x, 1);
        high = std::max(high, y);
        low = std::min(low, y);
        // The sign starts at 1, so the opening rise is not counted as a turn. An unchanged value
        // would count as falling.
        int now = y > last ? 1 : -1;
        if (now != sign) turns.push_back(i);
        sign = now;
        last = y;
    }
    EXPECT_GT(high, 1);
    EXPECT_LE(high, 1.2f + 1e-3f);
    EXPECT_LT(low, -1);
    EXPECT_GE(low, -1.2f - 1e-3f);
    EXPECT_GE(turns.size(), 3u);

    // A stopped swing moves up and down in place.
    swing->shot->movement->DisableMovement();
    float x = swing->Head().x;
    float y0 = swing->Head().y;
    engine().RunFor(0.5);
    EXPECT_FLOAT_EQ(swing->Head().x, x);
    EXPECT_NE(swing->Head().y, y0);

    // Released, the curve leaves the scheduler with the shot.
    pool->DisableTechnique(swing->shot);
    // The released component stays readable because the pool keeps it. The flag must be down, or a
    // shot in the pool would go on being driven by its curve.
    EXPECT_FALSE(swing->shot->movement->ReverseDirectionInitialized);
}

// An aimed shot flies along its aim, up or down, whichever way it faces; its head (with its
// colliders) is what turns.
TEST_F(ShotTest, AnAimedShotFliesAlongItsAim) {
    struct Case {
        int facing;
        float aim;
    };
    // Facing mirrors x and leaves y alone. Facing -1 with aim 20 ends after 0.5 s near x -2.35 and
    // y 0.86, while facing 1 with aim 90 ends near x 0 and y 2.5.
    for (Case c : {Case{1, 20}, Case{-1, 20}, Case{1, -20}, Case{-1, -20}, Case{1, 90}}) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << ", aim " << c.aim);
        auto aimed = Ball();
        aimed->techniqueRenderer.rotateByJoystickAngle = true;
        const float f = static_cast<float>(c.facing);
        // An aimed launch moves along its facing; the aim turns it.
        UserTechniqueData record({0, 0}, aimed, &aimed->techniqueRenderer.propertyData[0], 0, 0,
                                 {f, 0}, c.facing, c.aim, {});
        // Requested directly because Launch cannot pass an aim. No end callback is given; this
        // test only reads positions.
        TechniqueComponent* shot =
            pool->RequestTechnique(fighter, record, 3, true, 10, 1, 7, 0, nullptr);
        ASSERT_NE(shot, nullptr);
        engine().RunFor(0.5);  // 2.5 units at 5 a second
        platform::Vector3 at = shot->configuration->HeadTransform()->Position();
        const float radians = c.aim * platform::Mathf::Deg2Rad;
        EXPECT_NEAR(at.x, 2.5f * std::cos(radians) * f, 0.1f);
        EXPECT_NEAR(at.y, 2.5f * std::sin(radians), 0.1f);
        // The rotation takes the sign of the facing. A head that points left must turn by -20 to
        // lie along a path 20 degrees upwards.
        EXPECT_FLOAT_EQ(shot->configuration->Collider()->transform->RotationZ(), c.aim * f);
        pool->DisableTechnique(shot);
    }
}

// A shot that times out explodes where it flew to, not where it was launched.
TEST_F(ShotTest, ATimedOutShotExplodesWhereItIs) {
    auto timed = Ball();
    timed->initializeSettings.initDestroySettings = true;
    timed->destroySettings.TimeToDestroy = 1;
    timed->destroySettings.ShowExplosion = true;
    auto shot = Launch(timed, {0, 3}, {1, 0});
    // Just past the 1 s timer, so the end has happened and its explosion is still enabled when the
    // pool is searched.
    engine().RunFor(1.1);
    ASSERT_EQ(shot->ends.size(), 1u);
    std::vector<Vector2> shown;
    for (const auto& e : effects->objectData)
        if (e && e->enable) {
            platform::Vector3 p = e->transform->Position();
            shown.push_back({p.x, p.y});
        }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].x, 5, 0.1f);  // a second at 5 units a second
    EXPECT_NEAR(shown[0].y, 3, 1e-4);
}

// A beam's hit box is its property's box (the box follows no art here): what it meets, it meets
// with that box.
TEST_F(ShotTest, ABeamsHitBoxIsItsAuthoredBox) {
    auto beam = Copy(401);
    const ColliderProperties& authored = beam->techniqueRenderer.propertyData[0].collider;
    // The box comparison below is about a dynamic collider, so the data must really be one;
    // otherwise the test would pass on something else.
    ASSERT_TRUE(authored.dynamic);
    auto shot = Launch(beam, {0, 0}, {1, 0});
    TechniqueConfiguration* configuration = shot->shot->configuration;
    EXPECT_EQ(configuration->Collider(), configuration->boxCollider);
    EXPECT_EQ(configuration->boxCollider->Size(), authored.boxCollider.size);
    EXPECT_EQ(configuration->ColliderSize, authored.boxCollider.size);
    // A mob ends it where the box's front meets the mob's face.
    GameObject* mob = Target("Mob", {3.25f, 0});
    mob->AddComponent<MobController>();
    ASSERT_TRUE(mob->AddComponent<platform::NetworkView>()->SetStaticViewId(kMobView));
    float head = 0;
    // The head is sampled before each tick, so the value kept is from the frame before the
    // contact. The limit of 120 frames makes a miss fail at the next check instead of looping for
    // ever. The tolerance leaves room for one frame's travel.
    for (int i = 0; i < 120 && shot->Flying(); ++i) {
        head = shot->Head().x;
        engine().Tick();
    }
    ASSERT_EQ(shot->ends.size(), 1u);
    // The face is at x 3; the box reaches 0.25 ahead of the head.
    EXPECT_NEAR(head, 3 - authored.boxCollider.size.x / 2, 0.12f);
}

TEST_F(ShotTest, ADelayedStartWaitsItsTimeAndAReleaseCancelsIt) {
    auto late = Ball();
    late->initializeSettings.moveOnAwake = false;
    late->initializeSettings.moveAfterTime = true;
    late->initializeSettings.afterTime = 0.5f;
    late->movementSettings.useFX = true;
    late->movementSettings.type = TechniqueMovementFX::IncreaseAxisY;
    late->movementSettings.effectSpeed = 1;
    auto shot = Launch(late, {0, 0}, {1, 0});
    // 0.4 s is short of the 0.5 s wait, and the 0.3 s that follow bring it to 0.7, so the start
    // falls between the two checks.
    engine().RunFor(0.4);
    EXPECT_FLOAT_EQ(shot->Head().x, 0);
    engine().RunFor(0.3);
    EXPECT_GT(shot->Head().x, 0);
    EXPECT_TRUE(shot->shot->movement->ReverseDirectionInitialized);
    pool->DisableTechnique(shot->shot);

    // Released while waiting and taken again at once: only the new wait starts it.
    auto again = Launch(late, {0, 0}, {1, 0});
    // The pool must return the same component, or a leftover wait from the earlier launch would
    // have nothing to disturb.
    ASSERT_EQ(again->shot, shot->shot);
    engine().RunFor(0.3);
    pool->DisableTechnique(again->shot);
    auto third = Launch(late, {0, 0}, {1, 0});
    ASSERT_EQ(third->shot, shot->shot);
    // The cancelled wait would have run out at 0.5 s, while the third launch has used only 0.35 of
    // its own. Movement at this point could come only from the old wait.
    engine().RunFor(0.35);  // 0.65 s after the first of these launches
    EXPECT_FLOAT_EQ(third->Head().x, 0);
    engine().RunFor(0.3);
    EXPECT_GT(third->Head().x, 0);
}

TEST_F(ShotTest, TheBeamStepReportsTheHeadAndTheOwnerEachFrame) {
    auto shot = Launch(Ball(), {0, 0}, {1, 0});
    std::vector<Vector2> heads, owners;
    // Two separate reports are watched: this one gives the owner's place, the event registered on
    // the movement gives the head's.
    shot->shot->OnUserMovement = [&](Vector2 at) { owners.push_back(at); };
    shot->shot->movement->RegisterEvent([&](Vector2 at) { heads.push_back(at); }, true);
    // Moves the owner away from the shot's path, so a mix-up of the two lists would show in the
    // values.
    body->transform->SetPosition({-3, 1, 0});
    // The owner's place is its body's middle.
    const Vector2 middle = body->Pos().XY();
    engine().Tick(0.1);
    engine().Tick(0.1);
    ASSERT_EQ(heads.size(), 2u);
    // Two ticks of 0.1 s at 5 units a second.
    EXPECT_NEAR(heads[1].x, 1, 1e-4);
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0], middle);

    // Put where the beam's art says, it stops there.
    shot->shot->movement->OverridePosition({7, 7});
    engine().Tick(0.1);
    EXPECT_EQ(shot->Head(), (Vector2{7, 7}));
    EXPECT_EQ(heads.back(), (Vector2{7, 7}));
    // The pooled shot keeps its beam step for later launches.
    pool->DisableTechnique(shot->shot);
    auto next = Launch(Ball(), {0, 0}, {1, 0});
    ASSERT_EQ(next->shot, shot->shot);
    engine().Tick(0.1);
    // Two ticks, the override tick and this one make four. The callback was registered once, on
    // the first launch, so the fourth report proves it outlived the release.
    EXPECT_EQ(heads.size(), 4u);

    // An owner that is gone is no longer followed, and nothing reads it.
    PlayerInstance* owner = testing_support::MakeOwnFighter("other fighter");
    owner->ControllerRigidbody()->ForceKinemactic();
    GameObject* other = owner->gameObject;
    // The shot follows a throwaway owner from here on, so that one can be destroyed while the
    // fixture's own fighter stays.
    next->shot->UserInstance = owner;
    engine().Tick(0.1);
    // Taken after a tick with the new owner alive; the later check compares against this count
    // instead of a fixed number.
    size_t followed = owners.size();
    GameObject::Destroy(other);
    engine().Tick(0.1);
    engine().Tick(0.1);
    EXPECT_EQ(owners.size(), followed);
    // Four earlier reports, one with the owner alive and two after it was destroyed: losing the
    // owner does not stop the head's reports.
    EXPECT_EQ(heads.size(), 7u);
}

}  // namespace
