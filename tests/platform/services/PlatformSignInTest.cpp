/*
 * Signs in on a running engine and checks which player id comes out and whether the answer reaches
 * the caller. The SignIn helper starts a request and then ticks frames until the callback has run,
 * so the tests ask for the id after the answer. RestartEngine separates one run from the next: an
 * id that is the same afterwards must have come from the settings store.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/PlatformSignIn.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

class PlatformSignInTest : public EngineTest {
protected:
    // Signs in on the running engine; the outcome, or none when no answer came within a few
    // frames.
    std::optional<bool> SignIn(GameObject* owner = nullptr) {
        // An empty optional equals neither true nor false, so the comparisons in the tests also
        // fail when no answer came.
        std::optional<bool> outcome;
        if (!owner) owner = GameObject::Create("caller");
        PlatformSignIn::Instance().Authenticate([&](bool signedIn) { outcome = signedIn; }, owner);
        EXPECT_FALSE(outcome) << "never inside the call";
        // Ticks the engine that is current rather than the fixture's, so the helper also works
        // inside the block below that runs a second Engine.
        for (int i = 0; i < 3 && !outcome; ++i) Engine::Require().Tick(Engine::kDefaultFrameTime);
        return outcome;
    }
    std::string Id() { return PlatformSignIn::Instance().LocalPlayerId(); }
};

TEST_F(PlatformSignInTest, AnInstallKeepsOneRandomIdAcrossRuns) {
    EXPECT_EQ(Id(), "") << "none before a sign-in";
    ASSERT_EQ(SignIn(), true);
    const std::string id = Id();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    RestartEngine();
    ASSERT_EQ(SignIn(), true);
    EXPECT_EQ(Id(), id) << "kept in the settings store";

    // Another install (its own settings folder) is another player; so is this one once its kept
    // id is damaged.
    testing_support::TempDir otherFolder;
    EngineOptions options;
    options.headless = true;
    options.userDir = otherFolder.Path();
    {
        Engine other(options);
        Engine::Scope scope(other);
        ASSERT_EQ(SignIn(), true);
        EXPECT_EQ(Id().size(), 32u);
        EXPECT_NE(Id(), id);
    }
    // Written after the inner scope has ended, so it lands in the first install's settings. Nine
    // characters cannot pass for a 32-digit id, and the restart makes the next sign-in start from
    // the damaged value.
    PlayerPrefs::SetString(PlatformSignIn::kStoredIdKey, "not an id");
    RestartEngine();
    ASSERT_EQ(SignIn(), true);
    EXPECT_EQ(Id().size(), 32u);
    EXPECT_NE(Id(), id);
}

TEST_F(PlatformSignInTest, AGivenIdStandsInAndFailuresAndGoneCallersGetNoId) {
    PlatformSignIn::Instance().UsePlayerId("tester-1");
    ASSERT_EQ(SignIn(), true);
    EXPECT_EQ(Id(), "tester-1");
    EXPECT_FALSE(PlayerPrefs::HasKey(PlatformSignIn::kStoredIdKey)) << "the install's is not made";

    RestartEngine();
    PlatformSignIn::Instance().SetFails(true);
    EXPECT_EQ(SignIn(), false);
    EXPECT_EQ(Id(), "");

    // A caller gone before the answer gets none.
    PlatformSignIn::Instance().SetFails(false);
    GameObject* caller = GameObject::Create("caller");
    bool called = false;
    PlatformSignIn::Instance().Authenticate([&](bool) { called = true; }, caller);
    // Destroyed before the first tick, while the answer is still pending.
    GameObject::Destroy(caller);
    for (int i = 0; i < 3; ++i) engine().Tick(Engine::kDefaultFrameTime);
    EXPECT_FALSE(called);
}

}  // namespace
