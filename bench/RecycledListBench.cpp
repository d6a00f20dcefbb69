// Scrolling a recycled list of 10,000 rows in the shipped list popup: every frame the wheel moves
// the view by just under a row (so a pass moves at most one row), or, in the jumping case, by
// several rows at once (every row shows a new item), turning at either end. A frame is the whole
// engine tick: the scroll, the list's layout pass and the interface's layout. Reports the time
// and allocations per frame (counted at malloc) once the list has been scrolled through once, and
// the rows that exist (visible plus one, whatever the item count).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UI.h"
#include "ui/DialogTemplates.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/EventTemplate.h"
#include "ui/PopupTemplates.h"

namespace {

constexpr int kItems = 10000;

struct ListScene {
    platform::Engine engine;
    DynamicScrollWindow* popup = nullptr;
    EventTemplateManager* list = nullptr;
    platform::ScrollRect* scroll = nullptr;
    float direction = -1;

    ListScene() {
        RegisterDialogTemplates();
        RegisterPopupTemplates();
        popup = DynamicScrollWindow::Instance();
        std::vector<EventObject> items;
        for (int i = 0; i < kItems; ++i)
            items.emplace_back("Event " + std::to_string(i), "about " + std::to_string(i),
                               "icons/preset-aiko");
        popup->ExternalOpen([this, items] {
            popup->RequestWindow(300, true);
            popup->Request(300, false);
            popup->RequestWindow<EventTemplateManager>(items, nullptr, false);
        });
        engine.RunFor(0.5);
        list = popup->Component<EventTemplateManager>();
        scroll = popup->UI()->Scroll();
    }

    // One frame: the wheel by `units`, turning at the ends.
    void Frame(float units) {
        float at = scroll->VerticalNormalizedPosition();
        if (at <= 0.0001f) direction = 1;
        if (at >= 0.9999f) direction = -1;
        platform::UI::Scroll(scroll->gameObject, {0, direction * units});
        engine.Tick(platform::Engine::kDefaultFrameTime);
    }
};

void Scroll(benchmark::State& state, float units) {
    ListScene scene;
    // Warm: every item has been shown once and the turn at both ends has happened.
    int warm = static_cast<int>(kItems * 42 / units) * 2 + 10;
    for (int i = 0; i < warm; ++i) scene.Frame(units);
    uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.Frame(units);
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames));
    state.counters["rows"] = scene.list->ActiveElementCount();
    state.counters["items"] = scene.list->ElementDataCount();
}

void BM_ScrollOneRowAFrame(benchmark::State& state) {
    Scroll(state, 37);
}
BENCHMARK(BM_ScrollOneRowAFrame)->Unit(benchmark::kMicrosecond);

void BM_ScrollSeveralRowsAFrame(benchmark::State& state) {
    Scroll(state, 420);
}
BENCHMARK(BM_ScrollSeveralRowsAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
