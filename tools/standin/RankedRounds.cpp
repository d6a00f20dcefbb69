// The ranked rounds of the stand-in's game server: two players get ready, each round has its
// intro, a timer and a knock-out (by a defeat or by time, the one with more health winning; equal
// health is a tie), the round-end messages and the round's winner; the first to win two rounds
// wins the match, whose result credits both accounts.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "protocol/RemoteCalls.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/GameServer.h"

namespace standin {

using namespace platform;

namespace {

// The clients number the rounds 0, 1, 2 and then 3 for every later one.
int32_t ClientRound(int round) {
    return static_cast<int32_t>(std::min(round, 3));
}

// The size is tested first, so `a[0]` is never read from an empty list.
bool OneBool(const NetArgs& a) {
    return a.size() == 1 && a[0].Type() == NetType::Bool;
}

}  // namespace

// Needs a room whose `rounds` is set, since the handlers use it unchecked. False means an unknown
// method or wrong arguments; a well-formed call that comes in the wrong phase still returns true,
// and its handler ignores it.
bool GameServer::HandleRankedCall(Session& session, Room& room, const net::Call& call) {
    const std::string& m = call.method;
    if (m == rpc::ReadyToRankedMode) {
        if (!OneBool(call.args)) return false;
        RankedReady(room, session);
        return true;
    }
    if (m == rpc::OnIntroComplete) {
        if (!OneBool(call.args)) return false;
        // Recorded in any phase, but RankedReady empties the set when a round begins spawning, so
        // an intro from an earlier round can't count for the next.
        room.rounds->introDone.insert(session.playerId);
        RankedSpawned(room);
        return true;
    }
    if (m == rpc::OnExitRoundMessage) {
        if (!OneBool(call.args)) return false;
        RankedExitMessages(room, session);
        return true;
    }
    if (m == rpc::CheckForWinner) {
        if (!OneBool(call.args)) return false;
        RankedCheckWinner(room, session);
        return true;
    }
    if (m == rpc::RequestScoreOnServer) {
        if (!OneBool(call.args)) return false;
        RankedScore(room, session, call.args[0].Bool());
        return true;
    }
    return false;
}

// Gathers the ready players and, once the whole group of at least two is ready, either ends the
// match or opens the next round. It runs before the first round and again between rounds.
void GameServer::RankedReady(Room& room, Session& session) {
    Ranked& r = *room.rounds;
    if (r.phase != Ranked::Phase::Waiting && r.phase != Ranked::Phase::BetweenRounds) return;
    r.ready.insert(session.playerId);
    r.accountOf[session.playerId] = session.accountId;
    // The name is kept by player id so that the result can still be announced after the session
    // has gone.
    r.names[session.playerId] = session.nickname;
    std::vector<Session*> group = GroupOf(room);
    if (group.size() < 2 || !std::all_of(group.begin(), group.end(), [&](Session* s) {
            return r.ready.count(s->playerId) != 0;
        }))
        return;
    r.ready.clear();
    r.started = true;
    // The match is decided here, after the last round's messages, rather than at the knock-out.
    // Before the first round there are no wins, so the answer is 0, which can stand for nobody
    // because player ids start at 1.
    if (int winner = RankedMatchWinner(room)) {
        r.phase = Ranked::Phase::Over;
        r.matchWinner = winner;
        for (Session* member : group)
            SendCall(*member, room.viewId, rpc::OnUserWinMatch, {r.names[winner]});
        log_.Write("ranked: " + r.names[winner] + " wins the match in room " +
                   std::to_string(room.id));
        return;
    }
    r.phase = Ranked::Phase::Spawning;
    r.introDone.clear();
    for (Session* member : group)
        SendCall(*member, room.viewId, rpc::OnReadyToRankedMode, {ClientRound(r.round)});
    log_.Write("ranked: round " + std::to_string(r.round + 1) + " in room " +
               std::to_string(room.id));
}

// Starts the fight only when both players have a fighter and have finished the intro. Either can
// come last, so the check must be repeated after each; until then it does nothing and the round
// clock isn't running.
void GameServer::RankedSpawned(Room& room) {
    Ranked& r = *room.rounds;
    if (r.phase != Ranked::Phase::Spawning) return;
    std::vector<Session*> group = GroupOf(room);
    if (group.size() < 2) return;
    for (Session* member : group)
        if (!member->fighter || !r.introDone.count(member->playerId)) return;
    r.phase = Ranked::Phase::Fight;
    r.roundEndsAt = now_ + options_.roundSeconds;
    for (Session* member : group)
        SendCall(*member, room.viewId, rpc::OnInitializeRound, {true, options_.roundSeconds});
    log_.Write("ranked: round " + std::to_string(r.round + 1) + " starts, " +
               std::to_string(static_cast<int>(options_.roundSeconds)) + " s");
}

void GameServer::RankedDeath(Room& room, Session& victim, Session* killer) {
    Ranked& r = *room.rounds;
    // Only the first death of a round counts: RankedRoundEnd leaves the Fight phase, so a second
    // fighter dying just afterwards adds no death, kill or win.
    if (r.phase != Ranked::Phase::Fight) return;
    ++r.deaths[victim.playerId];
    if (killer) ++r.kills[killer->playerId];
    RankedRoundEnd(room, &victim, false);
}

// The lower health loses: 0.4 against 0.7 makes the first player the loser. Equal health, a
// missing fighter or a group that isn't two leaves `loser` null, which is a tie.
void GameServer::RankedTimeout(Room& room) {
    std::vector<Session*> group = GroupOf(room);
    Session* loser = nullptr;
    if (group.size() == 2 && group[0]->fighter && group[1]->fighter) {
        float a = group[0]->fighter->health, b = group[1]->fighter->health;
        if (a != b) loser = a < b ? group[0] : group[1];
    }
    RankedRoundEnd(room, loser, true);
}

void GameServer::RankedRoundEnd(Room& room, Session* loser, bool timeout) {
    Ranked& r = *room.rounds;
    // Leaving Fight before anything is sent stops the timer and later deaths from ending the same
    // round twice.
    r.phase = Ranked::Phase::RoundEnd;
    r.exitDone.clear();
    std::vector<Session*> group = GroupOf(room);
    r.roundWinner = 0;
    if (loser)
        for (Session* member : group)
            if (member != loser) r.roundWinner = member->playerId;
    if (!loser) {
        for (Session* member : group) SendCall(*member, room.viewId, rpc::OnTie, {true});
        log_.Write("ranked: round " + std::to_string(r.round + 1) + " is a tie");
        return;
    }
    ++r.wins[r.roundWinner];
    // Each player gets the same loser id and time flag, but the middle value differs: it is true
    // only for the recipient who won.
    for (Session* member : group)
        SendCall(*member, room.viewId, rpc::OnKO,
                 {int32_t{loser->playerId}, member->playerId == r.roundWinner, timeout});
    log_.Write("ranked: KO" + std::string(timeout ? " by time" : "") + ", " +
               r.names[r.roundWinner] + " wins round " + std::to_string(r.round + 1));
}

void GameServer::RankedExitMessages(Room& room, Session& session) {
    Ranked& r = *room.rounds;
    if (r.phase != Ranked::Phase::RoundEnd) return;
    r.exitDone.insert(session.playerId);
    std::vector<Session*> group = GroupOf(room);
    // Nothing moves on until everyone in the group has closed the round-end messages; each call
    // before the last only adds to `exitDone`.
    if (!std::all_of(group.begin(), group.end(),
                     [&](Session* s) { return r.exitDone.count(s->playerId) != 0; }))
        return;
    // The next round creates new fighters.
    for (Session* member : group) RemoveFighter(*member, room);
    const bool tie = r.roundWinner == 0;
    const std::string name = tie ? "" : r.names[r.roundWinner];
    for (Session* member : group) SendCall(*member, room.viewId, rpc::OnUserWinRound, {name, tie});
    // A tie also uses up a round, though it adds no win, so ties bring the match closer to
    // `mostRounds`.
    ++r.round;
    r.phase = Ranked::Phase::BetweenRounds;
}

// Returns the winner's player id, or 0 while the match is undecided. Reaching `roundsToWin`
// decides it at once; otherwise the leader counts only after `mostRounds` rounds. With one win
// each, the second entry sets `even` and the result is 0; with one win and the rest ties, that
// player wins.
int GameServer::RankedMatchWinner(const Room& room) const {
    const Ranked& r = *room.rounds;
    int best = 0, bestWins = 0;
    bool even = false;
    for (auto [player, wins] : r.wins) {
        if (wins >= options_.roundsToWin) return player;
        if (wins > bestWins) {
            best = player;
            bestWins = wins;
            even = false;
        } else if (wins == bestWins) {
            even = true;
        }
    }
    if (r.round < options_.mostRounds) return 0;
    // Out of rounds: the one with more round wins; even ones play on, one round at a time.
    return even ? 0 : best;
}

// Before the first round the match is cancelled and, as `started` stays false, RankedCheckWinner
// and RankedScore give nothing for it. Afterwards the remaining player is noted as winner, but the
// phase stays as it is: the match closes when that player calls CheckForWinner.
void GameServer::RankedLeft(Room& room, Session& leaving) {
    Ranked& r = *room.rounds;
    if (r.phase == Ranked::Phase::Over) return;
    r.names.emplace(leaving.playerId, leaving.nickname);
    for (Session* member : GroupOf(room, &leaving)) {
        if (!r.started) {
            SendCall(*member, room.viewId, rpc::OnCancelMatch, {true});
        } else {
            // Whatever the rounds said, the one who stayed wins.
            r.matchWinner = member->playerId;
            SendCall(*member, room.viewId, rpc::OnOpponentLeftRankedMatch, {true});
        }
    }
    log_.Write("ranked: " + leaving.nickname + " left the match in room " +
               std::to_string(room.id) + (r.started ? "" : " before it started"));
}

void GameServer::RankedCheckWinner(Room& room, Session& asking) {
    Ranked& r = *room.rounds;
    if (r.phase == Ranked::Phase::Over || !r.started) return;
    // The order matters: a winner set by a departure stands above the round wins, then a player
    // left alone wins, and only then are the wins counted.
    int winner = r.matchWinner;
    if (!winner && GroupOf(room).size() < 2) winner = asking.playerId;
    if (!winner) winner = RankedMatchWinner(room);
    if (!winner) return;
    r.matchWinner = winner;
    r.phase = Ranked::Phase::Over;
    for (Session* member : GroupOf(room)) RemoveFighter(*member, room);
    // Adds the name only if it is absent, for an asking winner who never got ready; otherwise the
    // lookup below would create an empty one.
    r.names.emplace(asking.playerId, asking.nickname);
    for (Session* member : GroupOf(room))
        SendCall(*member, room.viewId, rpc::OnUserWinMatch, {r.names[winner]});
    log_.Write("ranked: " + r.names[winner] + " wins the match in room " + std::to_string(room.id));
}

void GameServer::RankedScore(Room& room, Session& session, bool doubleReward) {
    Ranked& r = *room.rounds;
    // Pays only after the match is over and once per player, so a repeated request can't credit
    // the account again.
    if (r.phase != Ranked::Phase::Over || r.scored.count(session.playerId)) return;
    r.scored.insert(session.playerId);
    const bool won = r.matchWinner == session.playerId;
    // The factor applies to coins alone: a reward of 50 becomes 100, while experience and score
    // stay the same.
    const int factor = doubleReward ? 2 : 1;
    const int coins = (won ? options_.winnerCoins : options_.loserCoins) * factor;
    const int experience = won ? options_.winnerExperience : options_.loserExperience;
    const int score = won ? options_.winnerScore : options_.loserScore;
    const int kills = r.kills[session.playerId], deaths = r.deaths[session.playerId];
    // Starts from the session's level so that it keeps its value if the account callback doesn't
    // run.
    int level = session.level;
    accounts_.WithUserId(session.accountId, [&](Account& account) {
        account.coins[options_.rewardCoin] += coins;
        account.GainExperience(experience);
        account.score += score;
        account.kill += kills;
        account.death += deaths;
        level = account.level;
    });
    session.level = level;
    nlohmann::json result = {
        {"coin", {{{"coin_id", options_.rewardCoin}, {"amount", coins}}}},
        {"characters", {{{"character_id", session.playerId}, {"kill", kills}, {"death", deaths}}}},
        {"kill", kills},
        {"death", deaths},
        {"score", score}};
    SendCall(session, net::kConnectionViewId, rpc::OnRoomResult, {result.dump(), "[]"});
    log_.Write("ranked: scored " + session.nickname + (won ? " (winner)" : " (loser)") + ": " +
               std::to_string(coins) + " coins, " + std::to_string(experience) +
               " experience, score " + std::to_string(score));
}

// Rooms without `rounds` are skipped by the first test, which must precede the phase check. A
// round started at 100 with 60 seconds ends on the first run at 160 or later, and the phase change
// in RankedRoundEnd makes that happen once.
void GameServer::RunRankedTimers() {
    for (auto& [id, room] : rooms_)
        if (room.rounds && room.rounds->phase == Ranked::Phase::Fight &&
            now_ >= room.rounds->roundEndsAt)
            RankedTimeout(room);
}

}  // namespace standin
