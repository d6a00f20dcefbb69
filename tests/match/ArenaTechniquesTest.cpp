#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/StaticComponents.h"
#include "fighters/ControllerTransform.h"
#include "fighters/PlayerCommand.h"
#include "fighters/PlayerInstance.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "records/TechniqueSettings.h"
#include "records/UserTechnique.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueMovement.h"
#include "techniques/TechniquePooling.h"
#include "tests/support/ArenaFighter.h"
#include "tests/support/LoopbackGameServer.h"

using namespace platform;
using testing_support::ArenaFighterTest;
using testing_support::LoopbackGameServer;

namespace {

constexpr float kFrame = 1.0f / 60;
// The sample arena's floor is at y 0; its walls' inner faces are at x -19 and 19.
constexpr float kLeftWall = -19;
constexpr float kRightWall = 19;

// The sample human with the five sample techniques on slots 0 to 4.
NetArgs WithFiveTechniques() {
    std::string techniques = "[";
    for (int id = 1; id <= 5; ++id)
        techniques += std::string(id > 1 ? "," : "") + R"({"slotIndex":)" + std::to_string(id - 1) +
                      R"(,"Id":)" + std::to_string(id) + R"(,"colorData":[1,2],"helperId":-1})";
    techniques += "]";
    testing_support::FighterValues values;
    values.techniques = techniques;
    return values.Args();
}

// One shot's life as the arena's technique pool shows it, frame by frame.
struct Flight {
    const TechniqueComponent* shot = nullptr;
    const TechniqueSettings* settings = nullptr;
    // Half the shot's size across and up.
    float radius = 0;
    float halfHeight = 0;
    float directionX = 0;
    Vector2 from;  // the launch point
    Vector2 last;  // the head in the last frame it flew
    double launched = 0;
    double ended = -1;
};

// The local fighter in the sample arena, entered the normal way: the room record loads the
// arena scene with its map, the server creates the room and the fighter from the shipped
// templates.
class ArenaTechniquesTest : public ArenaFighterTest {
protected:
    ArenaTechniquesTest() { EnterRoom({14, 1}); }

    // A new fighter standing at `x`, facing `facing`, with full energy.
    PlayerInstance* Spawn(float x, int facing) {
        if (view) server->SendDestroy(view);
        view = nextView++;
        PlayerInstance* fighter = SpawnOwn(WithFiveTechniques(), {x, 0.05f, 0}, view);
        if (!fighter) return nullptr;
        fighter->ControllerTransform()->Flip(facing);
        fighter->ChargeEnergy = 10;
        return fighter;
    }

    // Frames until the cast is over and its shots are gone, recording every shot's flight.
    std::vector<Flight> Watch(PlayerInstance* fighter, double limit = 12) {
        std::vector<Flight> flights;
        std::map<const TechniqueComponent*, uint32_t> launches;
        std::map<const TechniqueComponent*, size_t> open;
        TechniquePooling* pool = TechniquePooling::instance();
        double now = 0;
        auto look = [&] {
            for (const auto& kind : pool->instantiatedList)
                for (TechniqueComponent* shot : kind.data) {
                    auto flying = open.find(shot);
                    if (flying != open.end() &&
                        (!shot->enable || launches[shot] != shot->launchSerial)) {
                        flights[flying->second].ended = now;
                        open.erase(flying);
                    }
                    if (!shot->enable) continue;
                    Vector3 head = shot->configuration->HeadTransform()->Position();
                    if (!open.count(shot)) {
                        Flight f;
                        f.shot = shot;
                        f.settings = shot->configuration->Settings();
                        const ColliderProperties& c = shot->configuration->Property()->collider;
                        const bool circle = c.type == ColliderType::Circle && !c.dynamic;
                        f.radius = circle ? c.circleCollider.radius : c.boxCollider.size.x / 2;
                        f.halfHeight = circle ? c.circleCollider.radius : c.boxCollider.size.y / 2;
                        f.directionX = shot->movement->MoveDirection().x;
                        Vector3 root =
                            shot->configuration->RootTransformation()->transform.Position();
                        f.from = {root.x, root.y};
                        // A beam's head starts ahead of its origin.
                        const TechniqueProperty* look = shot->configuration->Property();
                        if (look->type == TechniqueType::Blast)
                            f.from.x += look->blastSettings.startPositionX *
                                        shot->configuration->ObjectScale().x;
                        f.launched = now;
                        launches[shot] = shot->launchSerial;
                        open[shot] = flights.size();
                        flights.push_back(f);
                    }
                    flights[open[shot]].last = {head.x, head.y};
                }
        };
        bool done = false;
        for (; now < limit && !done; now += kFrame) {
            engine().Tick(kFrame);
            look();
            done = !flights.empty() && open.empty() && !fighter->OnTechnique;
        }
        EXPECT_TRUE(done) << "the cast and its shots ended within " << limit << " s";
        return flights;
    }

    uint32_t view = 0;
    uint32_t nextView = 2000;
};

// Each sample technique, cast by a fighter standing on the arena's floor, leaves the hand and
// flies: it ends at the wall it flies toward, or at its timed end, when its speed says.
TEST_F(ArenaTechniquesTest, EachSampleTechniqueFliesFromAStandingFighterToItsEnd) {
    struct Case {
        const char* name;
        int technique;
        float x;
        int facing;
        // The charged orb releases itself once full: its button is held.
        bool hold = false;
    };
    const Case cases[] = {
        {"Ki Ball to the right", 1, 14, 1},
        {"Ki Ball to the left, close to the wall", 1, -17.8f, -1},
        {"Triple Shot", 2, 14, 1},
        {"Ki Wave", 3, 0, 1},
        {"Charged Orb", 5, 14, 1, true},
        {"Sun Beam and its burst", 4, 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInstance* fighter = Spawn(c.x, c.facing);
        ASSERT_NE(fighter, nullptr);
        EXPECT_NEAR(fighter->transform->Position().y, 0, 0.01f) << "it stands on the floor";
        server->ClearRecords();
        fighter->_controller->OnTechnique(c.technique);
        ASSERT_TRUE(fighter->OnTechnique);
        if (!c.hold) {
            engine().Tick(kFrame);
            fighter->_controller->OnOutputTechnique(c.technique);
        }
        std::vector<Flight> flights = Watch(fighter);
        ASSERT_FALSE(flights.empty()) << "nothing flew";

        for (const Flight& f : flights) {
            const TechniqueSettings& s = *f.settings;
            SCOPED_TRACE(testing::Message() << "settings " << s.id << " from (" << f.from.x << ", "
                                            << f.from.y << ")");
            // Out of the floor: nothing ends a shot before it has flown.
            EXPECT_GT(f.from.y - f.halfHeight, 0);
            const float lived = static_cast<float>(f.ended - f.launched);
            const bool moves =
                s.initializeSettings.moveOnAwake || s.initializeSettings.moveAfterTime;
            const float delay =
                s.initializeSettings.moveOnAwake ? 0 : s.initializeSettings.afterTime;
            const float speed = s.attributes.moveSpeed * std::fabs(f.directionX);
            const float timer = s.initializeSettings.initDestroySettings
                                    ? s.destroySettings.TimeToDestroy
                                    : std::numeric_limits<float>::infinity();
            if (!moves || speed == 0) {
                EXPECT_NEAR(lived, timer, 3 * kFrame);
                EXPECT_NEAR(f.last.x, f.from.x, 1e-3f);
                continue;
            }
            const float side = f.directionX < 0 ? -1.0f : 1.0f;
            const float wall = side < 0 ? kLeftWall : kRightWall;
            const float reach = std::fabs(wall - f.from.x) - f.radius;
            const float atWall = delay + reach / speed;
            if (s.colliderSettings.destroyOnHitWall && atWall < timer) {
                EXPECT_NEAR(lived, atWall, 3 * kFrame) << "ends at the wall";
                EXPECT_NEAR(f.last.x, wall - side * f.radius, speed * kFrame + 0.05f);
            } else if (timer < std::numeric_limits<float>::infinity()) {
                EXPECT_NEAR(lived, timer, 3 * kFrame) << "ends at its timed end";
                EXPECT_NEAR(f.last.x, f.from.x + side * speed * (timer - delay),
                            speed * kFrame * 3);
            } else {
                // Ended by its cast: it flew at its speed all the while.
                EXPECT_NEAR(f.last.x - f.from.x, side * speed * (lived - delay),
                            speed * kFrame * 3);
            }
        }
        if (c.technique == 1) {
            ASSERT_EQ(flights.size(), 1u);
            // The shared explosion is asked for at the wall, not in the caster's hand.
            ASSERT_TRUE(engine().RunUntil(
                [&] { return server->CountCalls("RequestExplosionAtPosition") > 0; }, 2));
            auto asked = server->CallsNamed("RequestExplosionAtPosition");
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_NEAR(asked[0].args.at(0).Vec2().x, c.facing > 0 ? kRightWall : kLeftWall, 0.5f);
        }
        // Three pellets; a wave's standing shots on the floor; the beam and its burst.
        const size_t expected[] = {0, 1, 3, 6, 2, 1};
        EXPECT_EQ(flights.size(), expected[c.technique]);
        fighter->_controller->OnOutputTechnique(c.technique);
    }
}

}  // namespace
