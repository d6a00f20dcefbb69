// The static collider of a 10,000-cell map: a rolling ground with pits and floating platforms on
// 0.5-unit cells, built from scratch (every strip a static box of the physics room), and the
// local rebuild after one cell is emptied and filled again, as the server's tile calls do.
// Reports the time, the strips (one static body each) and the allocations, counted at malloc.
// A physics step runs between the timed builds, as in a match: Box2D takes new boxes into its
// broad phase there, and without it every build would pay for the boxes of all earlier ones.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/tiles/Grid.h"
#include "platform/tiles/Tilemap.h"
#include "platform/tiles/TilemapCollider2D.h"

namespace {

constexpr int kColumns = 400;
constexpr int kTargetCells = 10000;

// Fills the layer: ground of rolling height with a pit every 60 columns, then platforms, until
// the target count.
void Paint(platform::Tilemap& tilemap) {
    const platform::Tile ground{"tiles/ground"}, brick{"tiles/brick"};
    int cells = 0;
    for (int x = 0; x < kColumns && cells < kTargetCells; ++x) {
        if (x % 60 >= 56) continue;
        int height = 20 + static_cast<int>(std::lround(4 * std::sin(x / 15.0)));
        for (int y = 0; y < height && cells < kTargetCells; ++y, ++cells)
            tilemap.SetTile({x, y, 0}, ground);
    }
    // Platforms of 8 cells every 16 columns, level above level.
    for (int y = 28; cells < kTargetCells; y += 3)
        for (int x = (y % 2) * 8; x + 8 <= kColumns && cells < kTargetCells; x += 16)
            for (int i = 0; i < 8 && cells < kTargetCells; ++i, ++cells)
                tilemap.SetTile({x + i, y, 0}, brick);
}

struct Scene {
    platform::Engine engine;
    platform::Tilemap* tilemap = nullptr;
    Scene() {
        platform::GameObject* root = platform::GameObject::Create("Map");
        root->AddComponent<platform::Grid>()->cellSize = {0.5f, 0.5f, 0};
        platform::GameObject* layer = platform::GameObject::Create("Ground", &root->transform);
        tilemap = layer->AddComponent<platform::Tilemap>();
        Paint(*tilemap);
    }
    void Step() { platform::PhysicsWorld2D::Require().FixedStep(0.02f); }
};

void BM_BuildStaticCollider(benchmark::State& state) {
    Scene scene;
    platform::GameObject* layer = scene.tilemap->gameObject;
    auto* collider = layer->AddComponent<platform::TilemapCollider2D>();
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = AllocationCount();
        collider->Rebuild();  // the strips' objects are reused once made
        allocations += AllocationCount() - before;
        // As in a match, a physics step follows: Box2D takes in the new boxes there.
        state.PauseTiming();
        scene.Step();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(scene.tilemap->TileCount());
    state.counters["strips"] = static_cast<double>(collider->StripCount());
    state.counters["mallocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildStaticCollider)->Unit(benchmark::kMillisecond);

// The first build, with every strip's object and collider made anew.
void BM_FirstBuildStaticCollider(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        auto* collider = scene->tilemap->gameObject->AddComponent<platform::TilemapCollider2D>();
        benchmark::DoNotOptimize(collider);
        state.counters["strips"] = static_cast<double>(collider->StripCount());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstBuildStaticCollider)->Unit(benchmark::kMillisecond);

// One cell emptied and filled again in the ground's uneven band: two local rebuilds.
void BM_DestroyAndRestoreOneCell(benchmark::State& state) {
    Scene scene;
    auto* collider = scene.tilemap->gameObject->AddComponent<platform::TilemapCollider2D>();
    const platform::Tile ground{"tiles/ground"};
    const platform::Vector3Int cell{107, 17, 0};
    for (auto _ : state) {
        scene.tilemap->DeleteTile(cell);
        scene.tilemap->SetTile(cell, ground);
        state.PauseTiming();
        scene.Step();
        state.ResumeTiming();
    }
    state.counters["strips"] = static_cast<double>(collider->StripCount());
}
BENCHMARK(BM_DestroyAndRestoreOneCell)->Unit(benchmark::kMicrosecond);

// A late joiner's buffered list: 100 cells of the ground emptied in one frame, with no
// physics step between them.
void BM_HundredCellsInOneFrame(benchmark::State& state) {
    Scene scene;
    auto* collider = scene.tilemap->gameObject->AddComponent<platform::TilemapCollider2D>();
    const platform::Tile ground{"tiles/ground"};
    std::vector<platform::Vector3Int> cells;
    for (int x = 0; cells.size() < 100; x += 3)
        if (scene.tilemap->HasTile({x, 12 + x % 4, 0})) cells.push_back({x, 12 + x % 4, 0});
    for (auto _ : state) {
        for (const auto& cell : cells) scene.tilemap->DeleteTile(cell);
        state.PauseTiming();
        for (const auto& cell : cells) scene.tilemap->SetTile(cell, ground);
        scene.Step();
        state.ResumeTiming();
    }
    state.counters["strips"] = static_cast<double>(collider->StripCount());
}
BENCHMARK(BM_HundredCellsInOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
