#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "tools/standin/SampleData.h"
#include "tools/standin/WireClient.h"

namespace standin {

class Accounts;
class EventLog;

// A scripted opponent: one more client session of the game server, with an account of its own.
// It waits in the open room "Arena" (it joins it, or opens it when there is none), or, as a ranked
// bot, queues for a ranked match, is ready for it and leaves the server when its opponent has left;
// it spawns, walks
// the sample arena's ground, turns, dashes and casts now and then, and reports the hits it suffers
// as a player's client would. Its choices (where to walk, when to cast and dash) follow from the
// seed alone.
class Bot {
public:
    static constexpr const char* kRoomName = "Arena";

    // Without `sample`, Start reads the source tree's data.
    Bot(Accounts& accounts, EventLog& log, int index, uint32_t seed,
        std::shared_ptr<const SampleData> sample = nullptr);

    // Registers the bot's account and starts connecting to the game server on 127.0.0.1:port.
    bool Start(int gamePort);
    // Queues for a ranked match in place of waiting in "Arena"; before Start.
    void PlayRanked() { ranked_ = true; }
    // A ranked bot whose match is over has left the server.
    bool Finished() const { return finished_; }
    // `now` is the stand-in's clock in seconds.
    void Poll(double now);

    const std::string& Nickname() const { return nickname_; }

private:
    struct Opponent {
        std::string name;
        int networkId = 0;  // the owner's player number, which hit reports name
        platform::Vector2 position;
        int facing = 1;
    };

    void HandleCall(const platform::net::Call& call);
    void HandleCreate(const platform::net::Create& create);
    void HandleOpponentCall(Opponent& opponent, const platform::net::Call& call);
    void RequestSpawn();
    void Walk();
    // The dash's aura on or off, as a player's dash shows it on the copies.
    void DashAura(bool on);
    // Walking to `x` takes the bot farther from its nearest opponent.
    bool MovesAway(float x) const;
    // Faces the nearest opponent and starts a cast's wind-up; Launch follows it.
    void Cast();
    void Launch();
    // Strikes the nearest opponent in melee reach, if any.
    void Strike();
    void ReportHit(const Opponent& attacker, bool melee);
    void Say(const std::string& event);
    // The rounds of a ranked match: the bot takes a fall by turns, as the scripted player does
    // (in the first and third round when its player number is the higher one, in the second
    // when it is the lower), and asks for its score at the match's end.
    void HandleRankedCall(const platform::net::Call& call);
    void SendLater(double delay, const char* method);

    Accounts& accounts_;
    EventLog& log_;
    std::shared_ptr<const SampleData> sample_;
    std::string nickname_;
    std::string accessToken_;
    std::mt19937 random_;
    WireClient client_;
    double now_ = 0;

    bool loggedIn_ = false;
    bool ranked_ = false;
    // The ranked rounds: the bot's player number, the rounds begun, when it takes its fall, and
    // the room calls it sends once a player's screens would have played.
    int32_t playerId_ = 0;
    int roundsBegun_ = 0;
    double fallAt_ = -1;
    struct Later {
        double at;
        const char* method;
    };
    std::vector<Later> later_;
    bool finished_ = false;
    uint32_t roomView_ = 0;
    uint32_t ownView_ = 0;
    bool alive_ = false;
    float health_ = 1;
    double deathReportAt_ = -1;
    int killer_ = 0;
    double respawnAt_ = -1;
    platform::Vector2 position_{0, 1};
    float targetX_ = 0;
    int facing_ = 1;
    double nextStep_ = 0;
    // Counted in steps, so that the choices do not depend on how the clock falls.
    int pauseSteps_ = 0;
    // Walking, as its copies show it: a player's client plays the run while it walks.
    bool walking_ = false;
    int stepsToCast_ = 0;
    // Steps left of a wind-up, 0 without one.
    int windUpSteps_ = 0;
    int launches_ = 1;
    int stepsToStrike_ = 0;
    int strikes_ = 0;
    std::map<uint32_t, Opponent> opponents_;
    // Dashes have their own draws, so that the other choices stay as the seed gave them.
    std::mt19937 dashRandom_;
    // Walks to a new spot before the next dash while someone is there to see it: the first one
    // away from the nearest opponent dashes.
    int walksToDash_ = 0;
    bool dashNext_ = false;
    // Steps left of the running dash.
    int dashSteps_ = 0;
};

}  // namespace standin
