#pragma once

#include <benchmark/benchmark.h>

#include <memory>

// The physics yardstick: one physics step of a match, 16 dynamic fighters that jump now and
// then, 200 trigger shots flying at 20 m/s and 10,000 static tiles merged into about 100 strips,
// stepped by the game's physics room (body sync, Box2D step, contacts delivered) and by raw
// Box2D on the same scene (kinematic sensor shots, a filter that lets shots meet fighters only).
// Shots that leave the ground's width are put back at its other end by their transform.
namespace bench {

class GamePhysicsScene {
public:
    GamePhysicsScene();
    ~GamePhysicsScene();
    void Step();
    // Trigger enters the shots raised on fighters, and steps taken.
    int Enters() const;
    int Steps() const;
    int Strips() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class RawPhysicsScene {
public:
    RawPhysicsScene();
    ~RawPhysicsScene();
    void Step();
    int Contacts() const;
    int Begun() const;
    int Steps() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Both worlds stepped in turn, each timed on its own, so that their ratio is free of the
// machine's drift. Counters: game_ms, raw_ms, ratio, and the game's allocs/step.
void BM_GameOverRawRatio(benchmark::State& state);

}  // namespace bench
