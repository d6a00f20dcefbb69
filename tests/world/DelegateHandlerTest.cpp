/*
 * Raises movement events under two engines in one process and records what one subscriber hears.
 * The active Scope decides which hub Current() and the execute call reach, so each step runs
 * inside the scope of the engine it concerns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "match/GameplayComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "records/FighterEnums.h"
#include "world/DelegateHandler.h"

namespace {

// Two clients side by side in one process each follow their own fighter's moments, and an
// arena's subscribers go with the arena.
TEST(DelegateHandlerTest, EachEngineHasItsOwnHubAndTheArenasEndEmptiesIt) {
    platform::Engine first;
    platform::Engine second;
    std::vector<Movement> seen;
    {
        platform::Engine::Scope scope(first);
        DelegateHandler::Current()->onMovementDelegate.Add([&](Movement m) { seen.push_back(m); });
    }
    {
        platform::Engine::Scope scope(second);
        DelegateHandler::ExecuteMovementDelagate(Movement::Damage);
    }
    EXPECT_TRUE(seen.empty());

    platform::Engine::Scope scope(first);
    DelegateHandler::ExecuteMovementDelagate(Movement::Energy);
    EXPECT_EQ(seen, std::vector<Movement>{Movement::Energy});
    platform::GameObject* arena = platform::GameObject::Create("Gameplay Components");
    arena->AddComponent<GameplayComponents>();
    first.Tick();
    platform::GameObject::Destroy(arena);
    // The destroy is followed by a tick before Idle is raised. If the subscriber outlived the
    // arena, seen would hold Energy and Idle instead of Energy alone.
    first.Tick();
    DelegateHandler::ExecuteMovementDelagate(Movement::Idle);
    EXPECT_EQ(seen, std::vector<Movement>{Movement::Energy});
}

}  // namespace
