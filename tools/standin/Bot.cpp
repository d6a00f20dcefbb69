/*
 * Plays one scripted client. Start registers an account and begins connecting; after that, Poll
 * drives everything: it handles what the server sent, fires the timers that are due and takes a
 * step every tenth of a second. Login leads to a room, the room's view to a spawn request, and the
 * created fighter to walking, casting and striking. The bot moves its own position and judges for
 * itself whether an opponent's attack hit it. A ranked bot skips the room list, loses rounds by a
 * fixed rule and leaves after the result. A view id of 0 means none, and a time below 0 means not
 * set.
 */
#include "tools/standin/Bot.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "protocol/RemoteCalls.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"

namespace standin {

using namespace platform;
using net::Ownership;

namespace {

constexpr double kStepSeconds = 0.1;       // states at 10 a second
constexpr float kWalkSpeed = 3;            // units a second
constexpr double kDeathReportDelay = 1.2;  // a client reports its death this long after it
constexpr double kRespawnDelay = 1;        // a player takes a moment on the respawn offer
constexpr float kShotReach = 8, kMeleeReach = 1.5f, kHeightReach = 1.5f;
constexpr int32_t kTechniqueId = 1;  // the sample data's first technique
// What a client sends of that technique's cast: the settings of its one step, its wind-up
// animation with its effect, the technique's colours and its helper figure (spawned with one).
constexpr int32_t kTechniqueSettingsId = 101;
constexpr const char* kCastAnimation = "special_1";
constexpr int32_t kCastEffect = 1;
constexpr const char* kTechniqueColors = "[4,2]";
constexpr int32_t kHelperShown = 1;
// The launch point ahead of the middle of the body, half a unit above the feet.
constexpr float kLaunchAhead = 0.6f, kLaunchHeight = 0.6f;
// The wind-up's animation lasts 0.3 s; the launch goes out 0.1 s before its end.
constexpr int kWindUpSteps = 2;
// The reach the bot strikes within.
constexpr float kStrikeReach = 1.0f;
// A dash: a second at 1.8 times the walking speed.
constexpr int kDashSteps = 10;
constexpr float kDashFactor = 1.8f;
// A ranked round: the intro and the round-end messages each take a player's client two messages
// of 0.9 s; the next round is asked for 1 s after the round's result; a fall comes 3 s into its
// round.
constexpr double kMessages = 1.8;
constexpr double kNextRound = 1.0;
constexpr double kFallAfter = 3.0;

// Formats a position with one decimal for the event log.
std::string Shown(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(x));
    return text;
}

}  // namespace

// Dash timing has its own generator, so its draws do not shift the sequence that walking, casting
// and striking take from random_. The products are unsigned and wrap, which is harmless for a
// seed. Index 0 becomes Bot1.
Bot::Bot(Accounts& accounts, EventLog& log, int index, uint32_t seed,
         std::shared_ptr<const SampleData> sample)
    : accounts_(accounts),
      log_(log),
      sample_(std::move(sample)),
      nickname_("Bot" + std::to_string(index + 1)),
      random_(seed * 7919u + static_cast<uint32_t>(index)),
      dashRandom_(seed * 104729u + static_cast<uint32_t>(index)) {}

// Returns false at the first step that fails, with the reason in the log. True means just that
// connecting has begun; the login is confirmed later by a call that Poll handles.
bool Bot::Start(int gamePort) {
    // Bots can share one set of sample data; it is read from disk here only when none was passed
    // in.
    if (!sample_) {
        auto loaded = LoadSampleData(DefaultDataDir());
        if (!loaded) {
            Say("cannot read the sample data: " + loaded.ErrorMessage());
            return false;
        }
        sample_ = loaded.Value();
    }
    Account account;
    // The sign-in key is built from the nickname, so a second Start with the same name and the
    // same accounts is refused as already registered.
    if (accounts_.Register("standin-bot-" + nickname_, nickname_, &account) !=
        Accounts::RegisterResult::Created) {
        Say("could not register its account");
        return false;
    }
    accessToken_ = account.accessToken;
    if (!client_.Connect(
            gamePort, {"1", nickname_, int32_t{0}, "", int32_t{0}, "Bearer " + accessToken_, ""})) {
        Say("could not start connecting");
        return false;
    }
    return true;
}

void Bot::Say(const std::string& event) {
    log_.Write("bot " + nickname_ + ": " + event);
}

void Bot::Poll(double now) {
    now_ = now;
    client_.Poll();
    // Creations come before the calls to the views they create, and states only update positions.
    for (const auto& create : client_.Creates()) HandleCreate(create);
    // Clearing ownView_ is what lets RequestSpawn go ahead again, since it does nothing while a
    // fighter exists.
    for (const auto& destroy : client_.Destroys()) {
        if (destroy.viewId == ownView_) {
            ownView_ = 0;
            alive_ = false;
        }
        if (auto it = opponents_.find(destroy.viewId); it != opponents_.end()) {
            Say("sees " + it->second.name + "'s fighter go");
            opponents_.erase(it);
        }
    }
    for (const auto& state : client_.States()) {
        auto it = opponents_.find(state.viewId);
        // States of unknown views, or of another shape than the two values the bot itself sends,
        // are skipped. Without the type check, Vec3() could be asked of a value that holds
        // something else.
        if (it == opponents_.end() || state.values.size() != 2 ||
            state.values[0].Type() != NetType::Vector3)
            continue;
        Vector3 p = state.values[0].Vec3();
        it->second.position = {p.x, p.y};
    }
    for (const auto& call : client_.Calls()) HandleCall(call);
    // Cleared only after creates, destroys, states and calls have all been handled.
    client_.ClearReceived();
    // Checked after the received messages, so the last ones before a disconnect still count. The
    // return keeps the timers and steps from sending on a closed connection, and resetting
    // loggedIn_ keeps the event from being logged at every poll.
    if (client_.Disconnected()) {
        if (loggedIn_) Say("disconnected");
        loggedIn_ = false;
        if (ranked_) finished_ = true;
        return;
    }

    // The index moves on only past entries that are not due. After an erase the next entry sits at
    // the same index, so advancing there would skip it.
    for (size_t i = 0; i < later_.size();) {
        if (now_ < later_[i].at) {
            ++i;
            continue;
        }
        // Copied out first, because the erase invalidates the entry.
        const char* method = later_[i].method;
        later_.erase(later_.begin() + static_cast<long>(i));
        if (roomView_) client_.SendCall(roomView_, method, {true});
    }
    // The timer is cleared before anything else, so a fall that finds no living fighter is dropped
    // and not kept for the next one. Killer 0 names no opponent.
    if (fallAt_ >= 0 && now_ >= fallAt_) {
        fallAt_ = -1;
        if (ownView_ && alive_) {
            alive_ = false;
            client_.SendCall(ownView_, rpc::OnDead, {int32_t{0}});
            client_.SendCall(roomView_, rpc::Death, {int32_t{0}});
            Say("falls: the round goes to its opponent");
        }
    }
    // Sent later than OnDead, with the killer remembered from the hit that brought health to 0.
    if (deathReportAt_ >= 0 && now_ >= deathReportAt_) {
        deathReportAt_ = -1;
        if (roomView_) client_.SendCall(roomView_, rpc::Death, {int32_t{killer_}});
    }
    if (respawnAt_ >= 0 && now_ >= respawnAt_) {
        respawnAt_ = -1;
        RequestSpawn();
    }
    if (ownView_ && alive_ && now_ >= nextStep_) {
        // Counted from the current time, not from the planned one: after a late poll the bot takes
        // one step and does not make up the missed ones.
        nextStep_ = now_ + kStepSeconds;
        Walk();
        // Counted down before Cast, so a wind-up begun in this step starts counting in the next.
        // With two steps, a cast at 5.0 s launches at about 5.2 s. It stands inside the alive
        // check, so a bot defeated while winding up does not launch.
        if (windUpSteps_ > 0 && --windUpSteps_ == 0) Launch();
        if (--stepsToCast_ <= 0) Cast();
        // Strike sets the counter again only when it finds someone in reach. Until then the
        // counter stays at or below 0 and the bot looks for a target at every step.
        if (--stepsToStrike_ <= 0) Strike();
    }
}

// The room's view leads to the spawn request, or in a ranked match to a ready message. A Player
// view is either the bot's own fighter, which resets everything that belongs to one life, or an
// opponent to keep track of.
void Bot::HandleCreate(const net::Create& create) {
    if (create.templateName == "Room") {
        roomView_ = create.viewId;
        // A ranked match spawns its players once both are ready.
        if (ranked_) {
            client_.SendCall(roomView_, rpc::ReadyToRankedMode, {true});
            Say("is ready for the ranked match");
            return;
        }
        RequestSpawn();
        return;
    }
    if (create.templateName != "Player") return;
    // The first initial value is the name and the second the network id. Each is checked for
    // presence and type, with "?" and 0 as fallbacks for an opponent.
    std::string name =
        !create.initialValues.empty() && create.initialValues[0].Type() == NetType::String
            ? create.initialValues[0].String()
            : "?";
    if (create.ownership == Ownership::Owner) {
        ownView_ = create.viewId;
        walking_ = false;
        alive_ = true;
        health_ = 1;
        // Just x comes from the server; the height is the sample data's ground, and Walk never
        // changes it. The target starts at the same spot, so the first step counts as an arrival
        // and picks a destination.
        position_ = {create.position.x, sample_->groundY};
        targetX_ = position_.x;
        // The first cast comes 15 to 30 steps in, which is 1.5 to 3 seconds.
        stepsToCast_ = std::uniform_int_distribution<int>(15, 30)(random_);
        dashSteps_ = 0;
        dashNext_ = false;
        // A wind-up cut short by the last defeat must not launch from the new fighter.
        windUpSteps_ = 0;
        if (create.initialValues.size() > 1 && create.initialValues[1].Type() == NetType::Int)
            playerId_ = create.initialValues[1].Int();
        Say("fighter created as " + std::to_string(ownView_));
        if (ranked_) SendLater(kMessages, rpc::OnIntroComplete);
        return;
    }
    int networkId =
        create.initialValues.size() > 1 && create.initialValues[1].Type() == NetType::Int
            ? create.initialValues[1].Int()
            : 0;
    opponents_[create.viewId] = {name, networkId, {create.position.x, create.position.y}, 1};
    Say("sees " + name + "'s fighter " + std::to_string(create.viewId));
}

// Sorts calls by the view they address: the connection, the room, the bot's own fighter, then the
// opponents. Calls to other views are ignored.
void Bot::HandleCall(const net::Call& call) {
    const NetArgs& a = call.args;
    if (call.viewId == net::kConnectionViewId) {
        if (call.method == rpc::ConectadoComSucesso) {
            loggedIn_ = true;
            Say("logged in");
            if (ranked_) {
                client_.SendCall(net::kConnectionViewId, rpc::RequestRankedMatch, {int32_t{1}});
                Say("queues for a ranked match");
                return;
            }
            client_.SendCall(net::kConnectionViewId, rpc::OpenServerList, {""});
        } else if (call.method == rpc::ServerList && a.size() == 1 &&
                   a[0].Type() == NetType::String) {
            // Parsing runs without exceptions: malformed text gives a discarded value, which is
            // not an array, and the bot goes on to open a room of its own.
            auto rooms = nlohmann::json::parse(a[0].String(), nullptr, false);
            if (rooms.is_array()) {
                for (const auto& room : rooms) {
                    // Joins the first room of that name with a free place. A room at 4 of 4 is
                    // passed over, and so is one without the counts, because 0 < 0 is false.
                    if (room.value("N", "") == kRoomName &&
                        room.value("CP", 0) < room.value("MP", 0)) {
                        Say("joins room " + std::to_string(room.value("ID", 0)) + " \"" +
                            kRoomName + "\"");
                        client_.SendCall(net::kConnectionViewId, rpc::ConnectRoom,
                                         {int32_t{room.value("ID", 0)}, ""});
                        return;
                    }
                }
            }
            Say(std::string("opens the room \"") + kRoomName + "\"");
            // Map 1 (the sample arena), four players, free for all, no gadgets.
            client_.SendCall(net::kConnectionViewId, rpc::CreateRoom,
                             {kRoomName, "", int32_t{1}, int32_t{4}, false, false, false, false,
                              int32_t{0}, int32_t{0}});
        } else if (call.method == rpc::Vesk_ConnectedToRoom) {
            client_.SendCall(net::kConnectionViewId, rpc::JoinPlayerToGroup, {int32_t{0}});
        } else if (call.method == rpc::Error && a.size() == 1 && a[0].Type() == NetType::String) {
            Say("refused: " + a[0].String());
        } else if (ranked_ && call.method == rpc::OnRoomResult) {
            Say("got its match result; it leaves the server");
            // The next Poll that finds the connection closed sets finished_.
            client_.Disconnect();
        }
        return;
    }
    if (call.viewId == roomView_) {
        // In a ranked match every room call except the opponent's leaving goes to the ranked
        // handler, so a respawn offer sets no timer there.
        if (ranked_ && call.method != rpc::OnOpponentLeftRankedMatch) {
            HandleRankedCall(call);
        } else if (call.method == rpc::OnOpponentLeftRankedMatch) {
            Say("its opponent left the ranked match; it leaves the server");
            client_.Disconnect();
        } else if (call.method == rpc::SetRespawEnabled) {
            Say("respawn offered");
            respawnAt_ = now_ + kRespawnDelay;
        } else if (call.method == rpc::UpdateLogPVP && a.size() == 7 &&
                   a[0].Type() == NetType::String && a[3].Type() == NetType::String) {
            Say("saw " + a[0].String() + " defeat " + a[3].String());
        }
        return;
    }
    if (ownView_ && call.viewId == ownView_) {
        if (call.method == rpc::OnSpawnComplete) {
            Say("spawned at x " + Shown(position_.x));
        } else if (call.method == rpc::OnDamage && a.size() == 2 && a[0].Type() == NetType::Float &&
                   a[1].Type() == NetType::Int && alive_) {
            // Health stays at 0 or above: 0.25 left and a hit of 0.5 gives 0, which is reported
            // first and then counts as the defeat. Further damage is ignored because alive_ is
            // false by then.
            health_ = std::max(0.0f, health_ - a[0].Float());
            client_.SendCall(ownView_, rpc::SyncHealth, {health_});
            char line[96];
            std::snprintf(line, sizeof line, "took %g damage, health %g", a[0].Float(), health_);
            Say(line);
            if (health_ <= 0) {
                alive_ = false;
                killer_ = a[1].Int();
                client_.SendCall(ownView_, rpc::OnDead, {int32_t{0}});
                deathReportAt_ = now_ + kDeathReportDelay;
                Say("defeated");
            }
        } else if (call.method == rpc::OnDefeatOpponent) {
            Say("defeated an opponent");
        }
        return;
    }
    if (auto it = opponents_.find(call.viewId); it != opponents_.end())
        HandleOpponentCall(it->second, call);
}

// The side that is hit reports the hit, so this compares an opponent's attack with the bot's own
// position. Sizes and types of the arguments are checked before they are read.
void Bot::HandleOpponentCall(Opponent& opponent, const net::Call& call) {
    const NetArgs& a = call.args;
    // Handled before the alive check, so an opponent's facing stays right even if it turns while
    // the bot is down.
    if (call.method == rpc::OnFlipNetwork && a.size() == 1 && a[0].Type() == NetType::Int) {
        opponent.facing = a[0].Int() < 0 ? -1 : 1;
        return;
    }
    if (!ownView_ || !alive_) return;
    // Positive when the bot stands to the right of the opponent. With the opponent at 2 and the
    // bot at 7, dx is 5: a shot to the right hits, as 5 is within 8, while one to the left gives a
    // negative product and misses.
    float dx = position_.x - opponent.position.x;
    float dy = std::fabs(position_.y - opponent.position.y);
    if (call.method == rpc::OnSyncTechnique && a.size() == 10 && a[6].Type() == NetType::Int) {
        // The shot flies along the caster's direction; it meets the bot when the bot stands in
        // its path within its reach.
        int direction = a[6].Int() < 0 ? -1 : 1;
        if (dx * static_cast<float>(direction) > 0 && std::fabs(dx) <= kShotReach &&
            dy <= kHeightReach)
            ReportHit(opponent, false);
    } else if (call.method == rpc::OnEnableCollider) {
        // Unlike a shot, a melee attack also hits at exactly the same x, where the product is 0.
        if (dx * static_cast<float>(opponent.facing) >= 0 && std::fabs(dx) <= kMeleeReach &&
            dy <= kHeightReach)
            ReportHit(opponent, true);
    }
}

void Bot::ReportHit(const Opponent& attacker, bool melee) {
    int32_t attackerId = attacker.networkId;
    Vector2 at{position_.x, position_.y + 0.6f};
    if (melee)
        client_.SendCall(roomView_, rpc::NetworkMeleeDamage, {int32_t{attackerId}, false, at});
    else
        client_.SendCall(roomView_, rpc::NetworkTechniqueDamage,
                         {int32_t{attackerId}, false, at, int32_t{0}});
    Say("reports a " + std::string(melee ? "melee" : "technique") + " hit by " + attacker.name);
}

// Queues a call to the room that Poll sends with a single true once the delay has passed. Just the
// pointer is kept, so the method name has to outlive the wait.
void Bot::SendLater(double delay, const char* method) {
    later_.push_back({now_ + delay, method});
}

// Follows one round after another: ready leads to a spawn, the round's start decides who falls,
// its result to the exit message, and a won round to the next ready. A won match asks for the
// score instead, and the connection's OnRoomResult ends the visit.
void Bot::HandleRankedCall(const net::Call& call) {
    const NetArgs& a = call.args;
    const std::string& m = call.method;
    if (m == rpc::OnReadyToRankedMode) {
        Say("round " + std::to_string(roundsBegun_ + 1) + " of the ranked match begins");
        RequestSpawn();
    } else if (m == rpc::OnInitializeRound) {
        // Counts from 0 here, while the log line above adds 1 for display.
        const int round = roundsBegun_++;
        int opponent = 0;
        for (const auto& [view, o] : opponents_) opponent = o.networkId;
        const bool lower = playerId_ < opponent;
        // Both bots apply the same rule to the same two ids, so just one of them falls. With ids 5
        // and 9, the bot with 9 falls in the first round, 5 in the second and 9 in the third.
        if (round % 2 == 0 ? !lower : lower) fallAt_ = now_ + kFallAfter;
    } else if (m == rpc::OnKO || m == rpc::OnTie) {
        // The round is over, so a fall still pending must not carry into the next one.
        fallAt_ = -1;
        if (m == rpc::OnKO && a.size() == 3 && a[1].Type() == NetType::Bool)
            Say(a[1].Bool() ? "wins the round" : "loses the round");
        SendLater(kMessages, rpc::OnExitRoundMessage);
    } else if (m == rpc::OnUserWinRound) {
        SendLater(kNextRound, rpc::ReadyToRankedMode);
    } else if (m == rpc::OnUserWinMatch && a.size() == 1 && a[0].Type() == NetType::String) {
        Say("sees " + a[0].String() + " win the match");
        client_.SendCall(roomView_, rpc::RequestScoreOnServer, {false});
    } else if (m == rpc::OnCancelMatch) {
        Say("the ranked match was cancelled; it leaves the server");
        client_.Disconnect();
    }
}

void Bot::RequestSpawn() {
    // Needs a room and no living fighter, so repeated requests do no harm once the bot has
    // spawned.
    if (!roomView_ || ownView_) return;
    // The stock fighter of slot 1: no upgrades, attributes, outfit or transformations; the first
    // technique in slot 0; race, alignment and vocation 1.
    std::string techniques = "[{\"slotIndex\":0,\"Id\":" + std::to_string(kTechniqueId) +
                             ",\"colorData\":" + kTechniqueColors + ",\"helperId\":0}]";
    // The arguments are positional, so their order, number and types have to stay as they are.
    client_.SendCall(roomView_, rpc::RespawPlayer,
                     {nickname_,  "[]",       "[]",       int32_t{1}, sample_->opponentOutfit,
                      int32_t{1}, techniques, "[]",       int32_t{0}, int32_t{0},
                      int32_t{0}, int32_t{1}, int32_t{1}, int32_t{0}, int32_t{0},
                      int32_t{1}, int32_t{1}, int32_t{1}, int32_t{0}, "",
                      int32_t{0}});
    Say("requests its spawn");
}

// Moves one step towards the target, or stands while a pause lasts. A state goes out in both
// cases, so the others keep getting the position even when the bot does not move.
void Bot::Walk() {
    float velocity = 0;
    if (pauseSteps_ > 0) {
        --pauseSteps_;
    } else {
        float dx = targetX_ - position_.x;
        // The tolerance is far smaller than a normal step of 3 x 0.1 = 0.3 units, and the last
        // step is shortened to land on the target, so the bot does not swing back and forth around
        // it.
        if (std::fabs(dx) < 0.05f) {
            // Arrived: stand a moment, then pick the next spot, now and then dashing to it.
            if (dashSteps_ > 0) DashAura(false);
            dashSteps_ = 0;
            // A pause of 5 to 20 steps is half a second to two seconds.
            pauseSteps_ = std::uniform_int_distribution<int>(5, 20)(random_);
            targetX_ = std::uniform_real_distribution<float>(sample_->minX, sample_->maxX)(random_);
            // Only away from the nearest opponent: a dash is for the others to see, not to rush
            // them.
            if (!opponents_.empty() && walksToDash_-- <= 0 && MovesAway(targetX_)) {
                // The countdown runs once for each arrival while an opponent is known. When it has
                // run out, the dash waits for a target that leads away, and only then is a new
                // count drawn. The dash itself starts with the first step after the pause.
                dashNext_ = true;
                walksToDash_ = std::uniform_int_distribution<int>(1, 3)(dashRandom_);
            }
        } else {
            int direction = dx < 0 ? -1 : 1;
            // A flip is sent only when the direction changes, since the others keep the last
            // facing they were told.
            if (direction != facing_) {
                facing_ = direction;
                client_.SendCall(ownView_, rpc::Flip, {int32_t{facing_}});
                Say(std::string("turns ") + (facing_ < 0 ? "left" : "right") + " at x " +
                    Shown(position_.x));
            }
            if (dashNext_) {
                dashNext_ = false;
                dashSteps_ = kDashSteps;
                DashAura(true);
                Say(std::string("dashes ") + (direction < 0 ? "left" : "right") + " at x " +
                    Shown(position_.x));
            }
            const float speed = dashSteps_ > 0 ? kWalkSpeed * kDashFactor : kWalkSpeed;
            // The shortening applies to the step alone: with 0.2 left the bot moves 0.2, not 0.3,
            // while the velocity sent is still the full speed. A dashing step covers 5.4 x 0.1 =
            // 0.54.
            float step = std::min(std::fabs(dx), speed * static_cast<float>(kStepSeconds));
            position_.x += static_cast<float>(direction) * step;
            velocity = static_cast<float>(direction) * speed;
            // Ends the aura after ten steps. A dash that arrives sooner is ended by the arrival
            // branch above, which checks dashSteps_ so that the aura is not switched off twice.
            if (dashSteps_ > 0 && --dashSteps_ == 0) DashAura(false);
        }
    }
    // As a player's client does, the copies are told when the walk starts and ends.
    if ((velocity != 0) != walking_) {
        walking_ = velocity != 0;
        client_.SendCall(ownView_, "SynchronizeAnimation", {walking_ ? "R" : "I"});
    }
    // Stamped with the server's clock, which the bot shares: a copy takes only newer states.
    client_.SendState(ownView_, {Vector3{position_.x, position_.y, 0}, Vector3{velocity, 0, 0}},
                      now_);
}

// True when x is farther from the nearest opponent than the bot is now, or when there is none.
// With the bot at 0 and the opponent at 3, a target of -2 is 5 away and passes, while 5 is only 2
// away and does not.
bool Bot::MovesAway(float x) const {
    float nearest = -1;
    float from = 0;
    for (const auto& [view, opponent] : opponents_) {
        const float d = std::fabs(opponent.position.x - position_.x);
        if (nearest < 0 || d < nearest) {
            nearest = d;
            from = opponent.position.x;
        }
    }
    return nearest < 0 || std::fabs(x - from) > nearest;
}

void Bot::DashAura(bool on) {
    client_.SendCall(ownView_, "EnableDashAura", {on});
}

// Picks the nearest opponent within reach in both directions and strikes at it, turning first if
// needed.
void Bot::Strike() {
    const Opponent* nearest = nullptr;
    for (const auto& [view, opponent] : opponents_) {
        float dx = std::fabs(opponent.position.x - position_.x);
        float dy = std::fabs(opponent.position.y - position_.y);
        if (dx <= kStrikeReach && dy <= kHeightReach &&
            (!nearest || dx < std::fabs(nearest->position.x - position_.x)))
            nearest = &opponent;
    }
    // Leaves the counter untouched, so the next step tries again.
    if (!nearest) return;
    stepsToStrike_ = std::uniform_int_distribution<int>(4, 10)(random_);
    int direction = nearest->position.x < position_.x ? -1 : 1;
    if (direction != facing_) {
        facing_ = direction;
        client_.SendCall(ownView_, rpc::Flip, {int32_t{facing_}});
    }
    // The copies switch the step's hit box on, and the opponent's client reports what it meets.
    const std::string& step =
        sample_->comboSteps[static_cast<size_t>(strikes_++) % sample_->comboSteps.size()];
    // The running count of strikes picks the step, so the combo goes round in order and carries on
    // where it stopped, even after a respawn. The remainder needs at least one combo step in the
    // sample data.
    client_.SendCall(ownView_, rpc::EnableCollider, {step});
    Say(std::string("strikes ") + step + " at " + nearest->name + " facing " +
        (facing_ < 0 ? "left" : "right") + " at x " + Shown(position_.x));
}

// Starts a wind-up; the shot itself comes from Launch, which Poll calls when the steps have run
// out. The next cast is at least 20 steps away, far more than the two of a wind-up, so two never
// overlap.
void Bot::Cast() {
    stepsToCast_ = std::uniform_int_distribution<int>(20, 50)(random_);
    // Face the nearest opponent first, as a player would.
    const Opponent* nearest = nullptr;
    // Distance has no limit here, and with no opponent at all the bot casts the way it already
    // faces.
    for (const auto& [view, opponent] : opponents_)
        if (!nearest || std::fabs(opponent.position.x - position_.x) <
                            std::fabs(nearest->position.x - position_.x))
            nearest = &opponent;
    if (nearest) {
        int direction = nearest->position.x < position_.x ? -1 : 1;
        if (direction != facing_) {
            facing_ = direction;
            client_.SendCall(ownView_, rpc::Flip, {int32_t{facing_}});
        }
    }
    // The wind-up as the copies show it: the animation with its spark and the helper figure.
    client_.SendCall(ownView_, rpc::SyncAnimation,
                     {kCastAnimation, kCastEffect, false, kTechniqueColors, kHelperShown});
    windUpSteps_ = kWindUpSteps;
}

// Uses the facing and position of this moment, not those of the cast, as the bot may have walked
// or turned during the wind-up.
void Bot::Launch() {
    // A client's launch counter starts at 1 and counts up before each launch.
    ++launches_;
    // Mirrors the launch point and the direction: at x 4, facing left, the shot starts at 3.4 and
    // flies along -1. The same launch number goes into both calls below, which ties the finish to
    // this launch.
    float f = static_cast<float>(facing_);
    client_.SendCall(
        ownView_, rpc::SyncTechnique,
        {kTechniqueSettingsId, int32_t{launches_},
         Vector2{position_.x + f * kLaunchAhead, position_.y + kLaunchHeight}, Vector2{f, 0},
         int32_t{0}, int32_t{0}, int32_t{facing_}, 0.0f, kTechniqueColors, kHelperShown});
    // The step ends with its launch; its shot flies on to its end.
    client_.SendCall(ownView_, rpc::FinishTechniqueImmediatly, {true, int32_t{launches_}});
    Say(std::string("casts technique ") + std::to_string(kTechniqueId) + " facing " +
        (facing_ < 0 ? "left" : "right") + " at x " + Shown(position_.x));
}

}  // namespace standin
