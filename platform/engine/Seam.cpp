/*
 * Warns of an empty seam once per engine, keeping the reported names in a system of that engine.
 */
#include "platform/engine/Seam.h"

#include <string>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace platform {

namespace {

struct UnconnectedSeams : System {
    std::unordered_set<std::string> reported;
};

}  // namespace

void ReportUnconnected(const char* name) {
    Engine* engine = Engine::Current();
    // Without an engine nothing remembers the name, so each call warns.
    if (engine && !engine->GetOrAddSystem<UnconnectedSeams>()->reported.insert(name).second) return;
    Log::Warning("not connected: ", name);
}

}  // namespace platform
