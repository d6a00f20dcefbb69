#include "platform/engine/Screen.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

namespace {

// Per engine, so one test's resolution never leaks into the next.
struct ScreenMetrics : System {
    int width = 1280;
    int height = 720;
};

ScreenMetrics& Metrics() {
    return *Engine::Require().GetOrAddSystem<ScreenMetrics>();
}

}  // namespace

int Screen::Width() {
    return Metrics().width;
}

int Screen::Height() {
    return Metrics().height;
}

void Screen::SetResolution(int width, int height) {
    ScreenMetrics& metrics = Metrics();
    metrics.width = std::max(1, width);
    metrics.height = std::max(1, height);
}

}  // namespace platform
