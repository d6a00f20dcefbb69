#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/services/Audio.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

using AudioTest = EngineTest;

// The silent backend keeps what was heard lately, in order, not every sound of a session: a
// long match plays explosions by the thousand.
TEST_F(AudioTest, TheSilentBackendKeepsTheLatestSoundsInOrder) {
    auto* source = GameObject::Create("FX")->AddComponent<AudioSource>();
    const int played = 5000;
    for (int i = 0; i < played; ++i)
        source->PlayOneShot(AudioClip("fx/explosion-" + std::to_string(i)), 0.5f);
    const auto& events = engine().GetOrAddSystem<AudioSystem>()->events;
    ASSERT_FALSE(events.empty());
    EXPECT_LE(events.size(), AudioSystem::kKept);
    EXPECT_GE(events.size(), AudioSystem::kKept / 2);
    const size_t first = played - events.size();
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].clip, "fx/explosion-" + std::to_string(first + i));
        EXPECT_EQ(events[i].source, "FX");
        EXPECT_EQ(events[i].action, "oneshot");
        EXPECT_FLOAT_EQ(events[i].volume, 0.5f);
    }
}

}  // namespace
