/*
 * Checks how a tile layer maps world points to cells, stores tiles and turns filled cells into box
 * colliders. The fixture builds one grid with one layer, Paint fills it from a text picture, and
 * AddCollider then merges the cells into strips. Later SetTile and DeleteTile calls make the
 * collider rebuild strips near the change; the tests compare that result with Fresh, which copies
 * the cells to a second layer and builds it from nothing. Physics queries confirm that the boxes
 * really stand where the strips say.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/tiles/Grid.h"
#include "platform/tiles/Tilemap.h"
#include "platform/tiles/TilemapCollider2D.h"
#include "tests/support/TestEngine.h"

using platform::GameObject;
using platform::Grid;
using platform::Physics2D;
using platform::Tile;
using platform::Tilemap;
using platform::TilemapCollider2D;
using platform::Vector2;
using platform::Vector3;
using platform::Vector3Int;
using Strip = platform::TilemapCollider2D::Strip;
using Strips = std::vector<Strip>;

namespace platform {
// Stands in Strip's own namespace so that googletest finds it by argument-dependent lookup. A
// failed comparison then prints [0,8)x[0,1), with the upper ends exclusive.
void PrintTo(const TilemapCollider2D::Strip& s, std::ostream* out) {
    *out << "[" << s.xMin << "," << s.xMax << ")x[" << s.yMin << "," << s.yMax << ")";
}
}  // namespace platform

namespace {

class TilemapTest : public testing_support::EngineTest {
protected:
    // A grid of 0.5-unit cells with its corner at (10, 20), and one layer on it.
    TilemapTest() {
        GameObject* root = GameObject::Create("Grid");
        root->transform.SetPosition({10, 20, 0});
        grid = root->AddComponent<Grid>();
        grid->cellSize = {0.5f, 0.5f, 0};
        GameObject* layer = GameObject::Create("Layer", &root->transform);
        // The box of a strip is expected to carry this tag and layer, which the strip tests read
        // back through the collider and the ray hit.
        layer->SetTag("GroundDestroy");
        layer->SetLayer(9);
        tilemap = layer->AddComponent<Tilemap>();
    }

    // Rows from the top down; '#' is `brick`, '*' is `crystal`, '.' empty; the bottom row is y 0.
    void Paint(const std::vector<std::string>& rows) {
        // The first string is the top row: with 4 rows, r 0 becomes y 3 and r 3 becomes y 0.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t x = 0; x < rows[r].size(); ++x) {
                char c = rows[r][x];
                if (c == '.') continue;
                tilemap->SetTile({static_cast<int>(x), static_cast<int>(rows.size() - 1 - r), 0},
                                 c == '#' ? brick : crystal);
            }
    }
    // Called after Paint in these tests, so the first strips come from a full build and later
    // edits go through the local rebuild.
    TilemapCollider2D* AddCollider() {
        return tilemap->gameObject->AddComponent<TilemapCollider2D>();
    }
    // What a full build of the same cells gives: the local rebuild must match it.
    Strips Fresh() {
        // Placed under the same grid, so the cell size and corner match. The tiles go in before
        // the collider is added, which makes it build once from the finished cells. The strips are
        // copied out before the object is destroyed.
        GameObject* other = GameObject::Create("Fresh", &grid->gameObject->transform);
        auto* copy = other->AddComponent<Tilemap>();
        const auto& b = tilemap->Bounds();
        for (int y = b.yMin; y < b.yMax; ++y)
            for (int x = b.xMin; x < b.xMax; ++x)
                if (const Tile* t = tilemap->GetTile({x, y, 0})) copy->SetTile({x, y, 0}, *t);
        Strips strips = other->AddComponent<TilemapCollider2D>()->Strips();
        GameObject::Destroy(other);
        return strips;
    }

    Grid* grid = nullptr;
    Tilemap* tilemap = nullptr;
    const Tile brick{"tiles/brick"};
    const Tile crystal{"tiles/crystal"};
};

TEST_F(TilemapTest, WorldPointsAndCellsConvertThroughTheGrid) {
    EXPECT_EQ(tilemap->WorldToCell({10, 20, 0}), (Vector3Int{0, 0, 0}));
    // The offset from the corner is divided by 0.5 and rounded down: 0.49 gives 0.98 and cell 0,
    // 0.99 gives 1.98 and cell 1. On the next line -0.1 gives -0.2 and therefore cell -1.
    EXPECT_EQ(tilemap->WorldToCell({10.49f, 20.99f, 5}), (Vector3Int{0, 1, 0}));
    EXPECT_EQ(tilemap->WorldToCell({9.9f, 19.9f, 0}), (Vector3Int{-1, -1, 0}));
    // 10 + 3 * 0.5 is 11.5 and 20 - 2 * 0.5 is 19, the cell's lower left corner. The centre lies
    // another 0.25 along both axes.
    EXPECT_EQ(tilemap->CellToWorld({3, -2, 0}), (Vector3{11.5f, 19, 0}));
    EXPECT_EQ(tilemap->GetCellCenterWorld({0, 0, 0}), (Vector3{10.25f, 20.25f, 0}));
    // Wild values land far outside every grid instead of overflowing.
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(tilemap->WorldToCell({nan, 1e30f, 0}).x, platform::kFarCell);
    // Cuts toward zero, unlike WorldToCell: -1.7 becomes -1 and -0.5 becomes 0, where rounding
    // down would give -2 and -1.
    EXPECT_EQ(platform::TruncateToCell({2.9f, -1.7f, 0}), (Vector3Int{2, -1, 0}));
    EXPECT_EQ(platform::TruncateToCell({-0.5f, 0.5f, 0}), (Vector3Int{0, 0, 0}));
    EXPECT_EQ(platform::TruncateToCell({-1e20f, nan, 0}),
              (Vector3Int{platform::kFarCell, platform::kFarCell, 0}));
}

TEST_F(TilemapTest, CellsHoldTilesByIdentityAndEmptyCellsHoldNone) {
    Paint({"#*", "#."});
    ASSERT_NE(tilemap->GetTile({0, 0, 0}), nullptr);
    EXPECT_EQ(*tilemap->GetTile({0, 0, 0}), brick);
    // Compares pointers, not tile values: both cells were painted with brick and must share one
    // stored tile.
    EXPECT_EQ(tilemap->GetTile({0, 0, 0}), tilemap->GetTile({0, 1, 0})) << "one tile, one identity";
    EXPECT_EQ(*tilemap->GetTile({1, 1, 0}), crystal);
    EXPECT_FALSE(tilemap->HasTile({1, 0, 0}));
    EXPECT_FALSE(tilemap->HasTile({0, 0, 1})) << "a cell of another z is empty";
    EXPECT_FALSE(tilemap->HasTile({-50, 7, 0}));
    EXPECT_EQ(tilemap->TileCount(), 3u);
    tilemap->DeleteTile({0, 1, 0});
    tilemap->DeleteTile({99, 99, 0});  // outside: nothing to empty
    EXPECT_EQ(tilemap->TileCount(), 2u);

    platform::LogCapture log;
    // A z other than 0 is refused, and so are cells too far out. The unchanged count at the end
    // shows that a refused tile is not stored.
    EXPECT_FALSE(tilemap->SetTile({0, 0, 3}, brick));
    EXPECT_FALSE(tilemap->SetTile({platform::kFarCell, 0, 0}, brick));
    EXPECT_FALSE(tilemap->SetTile({100000, 100000, 0}, brick)) << "would grow past the limit";
    EXPECT_TRUE(log.Contains("too far out"));
    EXPECT_EQ(tilemap->TileCount(), 2u);
}

TEST_F(TilemapTest, FilledCellsMergeIntoStripsWithTheLayersLayerAndTag) {
    Paint({
        "#......#",
        "#......#",
        "#..**..#",
        "########",
    });
    auto* collider = AddCollider();
    // The walls are one box each above the ground; the ground row is one strip.
    EXPECT_EQ(collider->Strips(), (Strips{{0, 8, 0, 1}, {0, 1, 1, 4}, {3, 5, 1, 2}, {7, 8, 1, 4}}));
    platform::BoxCollider2D* ground = collider->ColliderOf({0, 8, 0, 1});
    ASSERT_NE(ground, nullptr);
    // 8 cells of 0.5 make a width of 4, centred at 10 + 4 / 2 = 12; one row of 0.5 has its centre
    // at 20 + 0.25.
    EXPECT_EQ(ground->Size(), (Vector2{4, 0.5f}));
    EXPECT_EQ(ground->transform->Position(), (Vector3{12, 20.25f, 0}));
    EXPECT_EQ(ground->gameObject->Tag(), "GroundDestroy");
    EXPECT_EQ(ground->Layer(), 9);
    // Queries see the strips at once, with the layer's tag.
    auto hit = Physics2D::Raycast({11.2f, 25}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 20.5f, 1e-4);
    EXPECT_EQ(hit.Tag(), "GroundDestroy");
}

TEST_F(TilemapTest, ACellChangeRebuildsTheStripsAroundItAsAFullBuildWould) {
    Paint({
        "##....##",
        "##....##",
        "########",
        "########",
    });
    auto* collider = AddCollider();
    ASSERT_EQ(collider->Strips(), (Strips{{0, 8, 0, 2}, {0, 2, 2, 4}, {6, 8, 2, 4}}));
    struct Case {
        const char* name;
        Vector3Int cell;
        bool fill;
        Strips expected;
    };
    // The cases run in order on one layer, and each starts from the strips the previous one left.
    // Removing (3, 1) leaves row 1 with the runs 0 to 3 and 4 to 8; neither equals row 0 any more,
    // so one ground box becomes three.
    std::vector<Case> cases = {
        {"destroy in the ground splits its rows",
         {3, 1, 0},
         false,
         {{0, 8, 0, 1}, {0, 3, 1, 2}, {4, 8, 1, 2}, {0, 2, 2, 4}, {6, 8, 2, 4}}},
        {"restore merges them again", {3, 1, 0}, true, {{0, 8, 0, 2}, {0, 2, 2, 4}, {6, 8, 2, 4}}},
        {"destroy at a wall's foot",
         {1, 2, 0},
         false,
         {{0, 8, 0, 2}, {0, 1, 2, 3}, {6, 8, 2, 4}, {0, 2, 3, 4}}},
        {"a tile placed in the air is a strip of its own",
         {4, 3, 0},
         true,
         {{0, 8, 0, 2}, {0, 1, 2, 3}, {6, 8, 2, 4}, {0, 2, 3, 4}, {4, 5, 3, 4}}},
        {"out of range changes nothing",
         {40, -9, 0},
         false,
         {{0, 8, 0, 2}, {0, 1, 2, 3}, {6, 8, 2, 4}, {0, 2, 3, 4}, {4, 5, 3, 4}}},
        {"growing the layer upward",
         {4, 4, 0},
         true,
         {{0, 8, 0, 2}, {0, 1, 2, 3}, {6, 8, 2, 4}, {0, 2, 3, 4}, {4, 5, 3, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fill)
            tilemap->SetTile(c.cell, brick);
        else
            tilemap->DeleteTile(c.cell);
        EXPECT_EQ(collider->Strips(), c.expected);
        EXPECT_EQ(collider->Strips(), Fresh());
    }
    // A hole in the ground lets a falling box through.
    tilemap->DeleteTile({3, 0, 0});
    tilemap->DeleteTile({3, 1, 0});
    // Column 3 spans x 11.5 to 12, so the ray at 11.75 passes through the hole while the one at
    // 12.25 meets column 4. The mask 1u << 9 selects the fixture's layer 9.
    EXPECT_FALSE(Physics2D::Raycast({11.75f, 25}, {0, -1}, 10, 1u << 9));
    EXPECT_TRUE(Physics2D::Raycast({12.25f, 25}, {0, -1}, 10, 1u << 9));
}

TEST_F(TilemapTest, ManyRandomChangesKeepTheStripsOfAFullBuild) {
    Paint({"########", "########", "########", "########", "########", "########"});
    auto* collider = AddCollider();
    // The fixed seed repeats the same changes in each run. Both ranges start at -1, outside the
    // painted 8 by 6 cells, so a tile can also grow the layer. ASSERT stops at the first mismatch,
    // because later changes build on the same strips.
    platform::RandomSource random(7);
    for (int i = 0; i < 300; ++i) {
        Vector3Int cell{random.Range(-1, 9), random.Range(-1, 7), 0};
        if (random.Range(0, 2) == 0)
            tilemap->DeleteTile(cell);
        else
            tilemap->SetTile(cell, crystal);
        ASSERT_EQ(collider->Strips(), Fresh()) << "after change " << i;
    }
}

TEST_F(TilemapTest, SwitchingTheColliderOffTakesEveryStripOut) {
    Paint({"####"});
    auto* collider = AddCollider();
    // The point lies on the border of cells 0 and 1, inside the merged strip. No frame is ticked
    // between a switch and its query, so the boxes must go and come back at once.
    EXPECT_TRUE(Physics2D::OverlapPoint({10.5f, 20.25f}));
    collider->SetEnabled(false);
    EXPECT_EQ(collider->StripCount(), 0u);
    EXPECT_FALSE(Physics2D::OverlapPoint({10.5f, 20.25f}));
    collider->SetEnabled(true);
    EXPECT_TRUE(Physics2D::OverlapPoint({10.5f, 20.25f}));
}

}  // namespace
