/*
 * Holds five whole-number stats and tells listeners when one changes through the methods of Stats.
 * Each of those methods picks the record by type, alters it and then raises the event, so
 * listeners already read the new amount. The event carries no arguments, and a listener has to
 * read back whatever it needs.
 */
#pragma once

#include "platform/engine/Event.h"

// The five stats of a companion on the radar chart's scale, 0 to 20. A change raises
// OnStatsChanged. It sits with the chart that draws it, below the companions that fill it.
class Stats {
public:
    static constexpr int STAT_MIN = 0;
    static constexpr int STAT_MAX = 20;
    enum class Type { Attack = 0, Defense = 1, Speed = 2, Range = 3, Rarity = 4 };

    struct SingleStart {
        int stat = 0;
        // Changing a record directly through the reference from GetSingleStat raises no event.
        int GetStatAmount() const { return stat; }
        void SetStartStatAmount(int amount) { stat = amount; }
        void IncreaseStatAmount() { ++stat; }
        void DecreaseStatAmount() { --stat; }
        float GetStatStatusNormalized() const {
            // The result is not clamped: 15 gives 0.75 and 25 gives 1.25. The casts avoid integer
            // division.
            return static_cast<float>(stat) / static_cast<float>(STAT_MAX);
        }
    };

    platform::Event<> OnStatsChanged;

    Stats() = default;
    Stats(int attack, int defense, int speed, int range, int rarity)
        : attack_{attack}, defense_{defense}, speed_{speed}, range_{range}, rarity_{rarity} {}
    Stats(const Stats&) = delete;
    Stats& operator=(const Stats&) = delete;

    // Any other type reads attack.
    SingleStart& GetSingleStat(Type type) {
        switch (type) {
            case Type::Defense:
                return defense_;
            case Type::Speed:
                return speed_;
            case Type::Range:
                return range_;
            case Type::Rarity:
                return rarity_;
            default:
                return attack_;
        }
    }
    const SingleStart& GetSingleStat(Type type) const {
        // The cast serves only to share the switch: the other overload changes nothing, and its
        // result becomes const again here.
        return const_cast<Stats*>(this)->GetSingleStat(type);
    }
    void SetStatAmount(Type type, int amount) {
        GetSingleStat(type).SetStartStatAmount(amount);
        // Raised even when the amount is the same as before.
        OnStatsChanged.Invoke();
    }
    void IncreaseStatAmount(Type type) {
        GetSingleStat(type).IncreaseStatAmount();
        OnStatsChanged.Invoke();
    }
    void DecreaseStatAmount(Type type) {
        GetSingleStat(type).DecreaseStatAmount();
        OnStatsChanged.Invoke();
    }
    float GetStatStatusNormalized(Type type) const {
        return GetSingleStat(type).GetStatStatusNormalized();
    }

private:
    SingleStart attack_, defense_, speed_, range_, rarity_;
};
