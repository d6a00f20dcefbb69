/*
 * Places one map from its template in a loaded scene, calls the map controller directly and reads
 * back tiles, collider strips, pooled effects, spawned objects and log text. The fixture builds a
 * new map for each test, but the table of tile calls runs on one map, so every case starts from
 * the tiles the earlier ones left. Positions come in two scales, world units and cells of half a
 * unit, and the expected cells depend on which one a call takes. The last test needs no map: it
 * feeds bad JSON to the template loader and checks the refusal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/content/AssetManifest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tiles/Tilemap.h"
#include "platform/tiles/TilemapCollider2D.h"
#include "records/PhysicsLayer.h"
#include "records/TechniqueMotionSettings.h"
#include "techniques/EffectPooling.h"
#include "tests/support/GameTest.h"
#include "world/AnimatedArenaObject.h"
#include "world/ItemInteractableHandler.h"
#include "world/MapController.h"
#include "world/MapTemplate.h"
#include "world/SpawnPoint.h"
#include "world/TileRenderer.h"

using namespace platform;
using Strip = TilemapCollider2D::Strip;
using Strips = std::vector<Strip>;

namespace platform {
// GoogleTest finds this printer by argument-dependent lookup, so it has to live in the namespace
// of Strip. The output is half-open, as the strips are: xMax and yMax are the first cells outside
// the box.
void PrintTo(const TilemapCollider2D::Strip& s, std::ostream* out) {
    *out << "[" << s.xMin << "," << s.xMax << ")x[" << s.yMin << "," << s.yMax << ")";
}
}  // namespace platform

namespace {

constexpr const char* kMapTemplate = "Map Training Grounds";

// Records the trigger enters of its object.
struct Toucher : Behaviour, ContactHandler2D {
    std::vector<int> layersEntered;
    void OnTriggerEnter2D(Collider2D* other) override { layersEntered.push_back(other->Layer()); }
    // Solid contacts on the death layer (the pit's floor).
    int deathFloorHits = 0;
    // The pit's floor is a solid collider, so a hit on it arrives here and not in
    // OnTriggerEnter2D. Each new contact counts once, which lets a test tell one landing from
    // several.
    void OnCollisionEnter2D(const Collision2D& collision) override {
        if (collision.gameObject && collision.gameObject->Layer() == LayerNumber(Layer::Death))
            ++deathFloorHits;
    }
};

// Shared setup for the map tests. The raw pointers are borrowed from the scene and the map object;
// the fixture deletes none of them.
class MapControllerTest : public testing_support::GameTest {
protected:
    // The scene is loaded before the map is placed, and the controller is read from its static
    // instance only after the instantiate. The check is an EXPECT because GoogleTest's ASSERT
    // macros return from the function and cannot be used in a constructor.
    MapControllerTest() {
        LoadScene("Multiplayer");
        const Template* source = Resources::Load(kMapTemplate);
        EXPECT_NE(source, nullptr);
        mapObject = GameObject::Instantiate(*source, Vector3{0, 0, 0}, 0);
        map = MapController::instance.Get();
        // Both pointers stay null when no controller has registered itself, so a test can fail
        // with an ASSERT rather than crash here.
        destructible = map ? map->destroyTile.Get() : nullptr;
    }
    // Finds a child of the map by name and gives its tilemap, or null when there is no such child.
    // Layer::Fighter still names the enum inside the fixture, because lookup of a name before ::
    // ignores functions.
    Tilemap* Layer(const char* name) {
        Transform* t = mapObject->transform.Find(name);
        return t ? t->gameObject->GetComponent<Tilemap>() : nullptr;
    }
    Strips StripsOf(Tilemap* layer) {
        return layer->gameObject->GetComponent<TilemapCollider2D>()->Strips();
    }
    // Counts the pool entries that are switched on, skipping empty slots; without a pool the count
    // is 0.
    size_t ActiveEffects() {
        size_t n = 0;
        if (EffectPooling* pool = EffectPooling::instance())
            for (const auto& e : pool->objectData)
                if (e && e->enable) ++n;
        return n;
    }

    GameObject* mapObject = nullptr;
    MapController* map = nullptr;
    Tilemap* destructible = nullptr;
    const Tile brick{"tiles/brick"};
    const Tile brickCracked{"tiles/brick-cracked"};
    const Tile crystal{"tiles/crystal"};
    const Tile crystalCracked{"tiles/crystal-cracked"};
};

TEST_F(MapControllerTest, TheSampleMapIsPlacedWithItsLayersStripsAndSpawnPoints) {
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Hash(), "training_grounds");
    EXPECT_FALSE(map->HuntArea());
    Tilemap* ground = Layer("Ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(destructible, Layer("Destructible"));
    EXPECT_EQ(ground->TileCount(), 672u);
    EXPECT_EQ(destructible->TileCount(), 34u);
    EXPECT_EQ(destructible->gameObject->Tag(), "GroundDestroy");
    // The ground on both sides of the pit and the two walls: four boxes for 672 cells.
    EXPECT_EQ(StripsOf(ground),
              (Strips{{-40, 12, -8, 0}, {16, 40, -8, 0}, {-40, -38, 0, 16}, {38, 40, 0, 16}}));
    // The boxes add up to the tile count above: 2x4 + 4x3 + 8x1 + 6x1 = 34. They are listed by
    // lowest yMin first, then by xMin, and the comparisons depend on that order.
    EXPECT_EQ(StripsOf(destructible),
              (Strips{{-14, -12, 0, 4}, {20, 24, 0, 3}, {-24, -16, 4, 5}, {28, 34, 6, 7}}));
    // World points: cells of 0.5 from the map's corner at the origin.
    EXPECT_EQ(destructible->WorldToCell({-6.9f, 0.1f, 0}), (Vector3Int{-14, 0, 0}));
    // The world point above falls in this cell because the division rounds down: -6.9 / 0.5 =
    // -13.8 gives -14, and 0.1 / 0.5 = 0.2 gives 0.
    EXPECT_EQ(*destructible->GetTile({-14, 0, 0}), brick);
    EXPECT_EQ(*destructible->GetTile({20, 2, 0}), crystal);

    ASSERT_EQ(map->itemSpawnPoint.size(), 3u);
    EXPECT_EQ(map->itemSpawnPoint[1].Position(), (Vector2{0, 1}));
    ASSERT_EQ(map->GenericObjects().size(), 2u);
    EXPECT_EQ(map->GenericObjects()[0].tag, "T1 Spawn");
    EXPECT_EQ(map->GenericObjects()[0].obj->transform.Position(), (Vector3{-14, 1, 0}));
    EXPECT_EQ(map->GenericObjects()[1].tag, "T2 Spawn");
    EXPECT_EQ(map->GenericObjects()[1].obj->transform.Position(), (Vector3{14, 1, 0}));
    ASSERT_EQ(map->animatedObjects.size(), 1u);
    EXPECT_EQ(map->animatedObjects[0]->gameObject->Tag(), "AnimatedObject");
    ASSERT_EQ(map->tileRenderer.size(), 2u);
    // A lookup by the damaged image finds the set's own entry in the vector, not a copy, so the
    // addresses match. A tile that belongs to no set gives null.
    EXPECT_EQ(map->GetTileRenderer(crystalCracked), &map->tileRenderer[1]);
    EXPECT_EQ(map->GetTileRenderer(Tile{"tiles/ground"}), nullptr);
}

TEST_F(MapControllerTest, TileCallsChangeTheDestructibleLayerAndItsCollider) {
    ASSERT_NE(destructible, nullptr);
    const Tile ground{"tiles/ground"};
    // One call and what must hold after it. A null logged skips the log check, and an empty strips
    // list keeps the last expected boxes.
    struct Case {
        const char* name;
        std::function<void(MapController&)> call;
        Vector3Int cell;
        const Tile* expected;  // none: the cell is empty
        size_t effects;        // destroy effects the call played
        Strips strips;         // after the call; empty: as before
        const char* logged;
    };
    // The order of the cases matters, since all of them change the same layer. Moving or removing
    // a case that destroys or sets a tile changes the strips expected by those after it.
    std::vector<Case> cases = {
        {"damage shows the set's damaged image",
         [](MapController& m) {
             // This position is already in cells, not world units, and its fractions are cut
             // towards zero: -13.5 gives -13, where rounding down would give -14, and 1.9 gives 1.
             m.SyncTileDamage(Vector3{-13.5f, 1.9f, 0}, 0.5f);
         },
         {-13, 1, 0},
         &brickCracked,
         0,
         {},
         nullptr},
        {"damage on an empty cell does nothing",
         [](MapController& m) {
             m.SyncTileDamage(Vector3{-6.9f, 1.7f, 0}, 1);
         },
         {-6, 1, 0},
         nullptr,
         0,
         {},
         nullptr},
        {"destroy plays the set's effect and empties the cell",
         [](MapController& m) {
             // Removes the brick cracked by the first case, which shows that a damaged image still
             // leads to its set's effect. The 2x4 column splits into row 0, the single cell left
             // in row 1, and rows 2 to 3.
             m.DestroyTileByRPC({-13, 1, 0});
         },
         {-13, 1, 0},
         nullptr,
         1,
         {{-14, -12, 0, 1},
          {20, 24, 0, 3},
          {-14, -13, 1, 2},
          {-14, -12, 2, 4},
          {-24, -16, 4, 5},
          {28, 34, 6, 7}},
         nullptr},
        {"buffered damage",
         [](MapController& m) {
             // The buffered form takes a JSON list, so a late joiner's damage can arrive in one
             // string. Cell (21, 0) is a crystal, so it gets the crystal's cracked image and not
             // the brick's.
             m.SyncTileAwake(R"([{"Life":2,"Position":{"x":21,"y":0,"z":0}}])");
         },
         {21, 0, 0},
         &crystalCracked,
         0,
         {},
         nullptr},
        {"buffered destroy truncates, drops z and plays no effect",
         [](MapController& m) {
             // The entries become (-13, 3) and (-14, 3), with z 5 ignored. Only the first cell is
             // read back; the second shows in the strips, where the top box of the column shrinks
             // from rows 2 to 3 to row 2 alone.
             m.DestroyTileAwake(R"([{"x":-13.7,"y":3.2,"z":5},{"x":-14.2,"y":3.9,"z":0}])");
         },
         {-13, 3, 0},
         nullptr,
         0,
         {{-14, -12, 0, 1},
          {20, 24, 0, 3},
          {-14, -13, 1, 2},
          {-14, -12, 2, 3},
          {-24, -16, 4, 5},
          {28, 34, 6, 7}},
         nullptr},
        {"out-of-range cell",
         [](MapController& m) {
             m.DestroyTileByRPC({500, -900, 0});
         },
         {500, -900, 0},
         nullptr,
         0,
         {},
         "tileReference is null"},
        {"a wild position from the server",
         [](MapController& m) {
             // Neither coordinate fits in an int, and converting such a float directly is
             // undefined in C++. The cell read back is one that was empty from the start; the
             // unchanged strips are what show that no tile was removed.
             m.SyncTileDamage(Vector3{1e30f, -1e30f, 0}, 1);
         },
         {0, 0, 0},
         nullptr,
         0,
         {},
         nullptr},
        {"a cell of another z",
         [](MapController& m) {
             // Here z counts, unlike in the buffered destroy above: the tile at z 0 must survive a
             // call that names z 1.
             m.DestroyTileByRPC({20, 0, 1});
         },
         {20, 0, 0},
         &crystal,
         0,
         {},
         "tileReference is null"},
        {"malformed buffered lists change nothing",
         [](MapController& m) {
             // The first text breaks off in the middle, and the second is valid JSON but an object
             // where a list is expected.
             m.SyncTileAwake("[{\"Life\":");
             m.DestroyTileAwake(R"({"x":1})");
         },
         {20, 2, 0},
         &crystal,
         0,
         {},
         "BufferedTileDestroy"},
        {"a tile no set lists is not destroyed",
         [&](MapController& m) {
             // The test puts the tile there itself, which adds the one-cell box {0, 1, 6, 7} to
             // the strips. That box has to remain after the destroy call.
             m.destroyTile->SetTile({0, 6, 0}, ground);
             m.DestroyTileByRPC({0, 6, 0});
         },
         {0, 6, 0},
         &ground,
         0,
         {{-14, -12, 0, 1},
          {20, 24, 0, 3},
          {-14, -13, 1, 2},
          {-14, -12, 2, 3},
          {-24, -16, 4, 5},
          {0, 1, 6, 7},
          {28, 34, 6, 7}},
         "rendererReference is null"},
    };
    // Holds the boxes expected so far; a case that lists its own replaces them for itself and for
    // the cases that follow.
    Strips strips = StripsOf(destructible);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a message logged by an earlier one cannot satisfy this
        // check.
        LogCapture log;
        // Effects are compared by growth, because one played by an earlier case may still be
        // switched on.
        size_t before = ActiveEffects();
        c.call(*map);
        const Tile* now = destructible->GetTile(c.cell);
        if (c.expected) {
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(*now, *c.expected);
        } else {
            EXPECT_EQ(now, nullptr);
        }
        EXPECT_EQ(ActiveEffects() - before, c.effects);
        if (!c.strips.empty()) strips = c.strips;
        EXPECT_EQ(StripsOf(destructible), strips);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        }
    }
}

TEST_F(MapControllerTest, AHitReportsTheCellsOfItsPatternInOrder) {
    ASSERT_NE(map, nullptr);
    using Cells = std::vector<Vector3Int>;
    struct Case {
        int diameter;
        bool circular;
        Cells offsets;
    };
    // The cells run by x, then by y. Patterns of even diameter lean to the negative side: 2
    // reaches -1 but not 1, and 4 reaches -2 but only 1, without (1, 1). A diameter of 0, or a
    // block without circular damage, reports no cell.
    std::vector<Case> cases = {
        {5, false, {}},
        {0, true, {}},
        {1, true, {{0, 0, 0}}},
        {2, true, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 0}}},
        {3, true, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
        {4,
         true,
         {{-2, 0, 0},
          {-1, -1, 0},
          {-1, 0, 0},
          {-1, 1, 0},
          {0, -2, 0},
          {0, -1, 0},
          {0, 0, 0},
          {0, 1, 0},
          {1, -1, 0},
          {1, 0, 0}}},
    };
    // The centre cell is (-14, 2): the brick column.
    const Vector3Int c0{-14, 2, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameter);
        TechniqueBlockSettings settings;
        settings.Enabled = true;
        settings.Diameter = c.diameter;
        settings.CircularDamage = c.circular;
        // The hit is a world point, unlike the tile calls: -6.8 / 0.5 = -13.6 rounds down to -14,
        // and 1.2 / 0.5 = 2.4 to 2.
        map->OnDamage(settings, {-6.8f, 1.2f});
        Cells expected;
        for (const auto& o : c.offsets) expected.push_back(c0 + o);
        // The whole list is compared, so cells reported by the previous hit must not linger in
        // positionData.
        EXPECT_EQ(map->positionData, expected);
    }
    // The client only reports: no cell changed.
    EXPECT_EQ(destructible->TileCount(), 34u);
}

TEST_F(MapControllerTest, ABodyFallingIntoThePitReachesDeathAndOneBesideItLands) {
    // Builds an upright body 0.6 wide and 1 high. Rotation is frozen so that it cannot tip over,
    // which keeps the resting height checked below at half its height.
    auto body = [](const char* name, Vector2 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.SetPosition(at);
        o->SetLayer(LayerNumber(Layer::Fighter));
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        o->AddComponent<BoxCollider2D>()->SetSize({0.6f, 1});
        return o->AddComponent<Toucher>();
    };
    // The gap in the ground runs from cell 12 to 16, which is x 6 to 8 in world units. A body at 7
    // covers 6.7 to 7.3 and clears both edges, while one at 3 is well over solid ground.
    Toucher* falling = body("falling", {7, 2});
    Toucher* standing = body("standing", {3, 2});
    engine().RunFor(3);
    // The pit's floor is solid: the fighter's death is a collision with it.
    EXPECT_EQ(falling->deathFloorHits, 1);
    EXPECT_TRUE(falling->layersEntered.empty());
    EXPECT_EQ(standing->deathFloorHits, 0);
    EXPECT_TRUE(standing->layersEntered.empty());
    EXPECT_NEAR(standing->transform->Position().y, 0.5f, 0.05f) << "rests on the ground";
}

TEST_F(MapControllerTest, CollectablesComeOnePerSpawnPointAndGo) {
    ASSERT_NE(map, nullptr);
    // Spawning, clearing and spawning again must leave three items, one for each spawn point. Six
    // would mean the clear had left the first set in the list.
    map->SpawnItems(Sprite{"items/green-bean"}, AnimatorController{});
    map->ClearItem();
    map->SpawnItems(Sprite{"items/green-bean"}, AnimatorController{});
    ASSERT_EQ(map->interactableHandler.size(), 3u);
    ItemInteractableHandler* second = map->interactableHandler[1].Get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform->Position(), (Vector3{0, 1, 0}));
    EXPECT_EQ(second->gameObject->Tag(), "CollectableItem");
    EXPECT_EQ(second->sprRenderer->sprite, Sprite{"items/green-bean"});
    // An item given an empty controller shows its sprite alone, with the animator off; the last
    // spawn below covers the opposite case.
    EXPECT_FALSE(second->animator->Enabled());
    // The handle is taken while the item still exists, because the raw pointer must not be used
    // after the tick that destroys it.
    Handle<ItemInteractableHandler> taken(second);
    // The item leaves the list at once, but its object is checked for destruction only after the
    // next tick.
    map->UneSpawn(second);
    EXPECT_EQ(map->interactableHandler.size(), 2u);
    engine().Tick();
    EXPECT_FALSE(taken) << "a taken collectable is destroyed";
    // Adds a single item to the two that remain, so the new one is at index 2.
    map->SpawnRandomItem(Sprite{}, AnimatorController{"animators/explosion-small"});
    ASSERT_EQ(map->interactableHandler.size(), 3u);
    EXPECT_TRUE(map->interactableHandler[2]->animator->Enabled());
}

TEST_F(MapControllerTest, AHazardLoweredRightAfterARaiseStaysDown) {
    ASSERT_EQ(map->animatedObjects.size(), 1u);
    AnimatedArenaObject* hazard = map->animatedObjects[0].Get();
    map->EnableAnimatedObjects(true);
    // 0.6 s is enough for a raise to finish and arm the hazard, collider included.
    engine().RunFor(0.6);
    EXPECT_TRUE(hazard->actived);
    EXPECT_TRUE(hazard->boxCollider->Enabled());
    map->EnableAnimatedObjects(false);
    // Lowering takes effect within the call, with no tick in between.
    EXPECT_FALSE(hazard->actived);
    map->EnableAnimatedObjects(true);
    engine().RunFor(0.2);
    map->EnableAnimatedObjects(false);
    // The hazard was lowered 0.2 s into its raise. Running another second goes well past the 0.6 s
    // that armed it above, so a raise that was still pending would have ended by now.
    engine().RunFor(1);
    EXPECT_FALSE(hazard->actived) << "the raise's end does not arm a lowered hazard";
    EXPECT_FALSE(hazard->boxCollider->Enabled());
}

TEST(MapTemplates, ABadMapFileIsRefusedWithItsFileAndPath) {
    // The real manifest is used, so names such as tiles/ground resolve and each case fails for its
    // own reason alone.
    auto manifest = AssetManifest::Load(testing_support::SourceDataDir() / "assets.json");
    ASSERT_TRUE(manifest);
    // An opening fragment that leaves the JSON object unclosed; each case that uses it adds its
    // own part and the closing brace. Cases about the name or the tiles write out the whole
    // object.
    const std::string head =
        R"({"name": "Map Training Grounds", "tiles": [{"symbol": "#", "tile": "tiles/ground"}], )";
    struct Case {
        const char* name;
        std::string text;
        const char* refusal;
    };
    // Indexes in the refusals count from 0: in the row "#x" the unknown symbol is at column 1.
    // Where a case expects just a path, the rest of the message is left open.
    std::vector<Case> cases = {
        {"a symbol the legend lacks", head + R"("layers": [{"rows": ["#x"]}]})",
         "$.layers[0].rows[0]: column 1: 'x' is not a symbol of $.tiles"},
        {"an unknown layer", head + R"("layers": [{"layer": "Lava", "rows": ["#"]}]})",
         "$.layers[0].layer: 'Lava' names no layer"},
        {"two destructible layers",
         head + R"("layers": [{"destructible": true}, {"destructible": true}]})",
         "$.layers[1].destructible: a map has one destructible layer"},
        {"a tile the manifest lacks",
         R"({"name": "Map Training Grounds", "tiles": [{"symbol": "#", "tile": "tiles/lava"}]})",
         "$.tiles[0].tile: 'tiles/lava' names no tile of assets.json (tiles)"},
        {"the empty symbol",
         R"({"name": "Map Training Grounds", "tiles": [{"symbol": ".", "tile": "tiles/ground"}]})",
         "$.tiles[0].symbol"},
        {"a template the manifest lacks", R"({"name": "Map Nowhere"})",
         "$.name: 'Map Nowhere' names no template"},
        {"a zone on an unknown layer", head + R"("zones": [{"layer": "Nope"}]})",
         "$.zones[0].layer: 'Nope' names no layer"},
        {"a room door that offers no map", head + R"("hotspots": [{"hash": "room"}]})",
         "$.hotspots[0].roomHandler.data: a room hotspot offers at least one map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory with bad.json as its one file, so an error cannot come
        // from an earlier case.
        testing_support::TempDir dir;
        testing_support::WriteFile(dir.Path() / "bad.json", c.text);
        auto maps = LoadMapTemplates(dir.Path(), &manifest.Value());
        // Stops the test if the file was accepted, since there would be no error message to read.
        ASSERT_FALSE(maps);
        EXPECT_NE(maps.ErrorMessage().find("bad.json"), std::string::npos) << maps.ErrorMessage();
        EXPECT_NE(maps.ErrorMessage().find(c.refusal), std::string::npos) << maps.ErrorMessage();
    }
}

}  // namespace
