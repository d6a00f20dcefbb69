#pragma once

#include <string>

enum class BattleStyle : int { Legacy = 0, Unlimited = 1 };
constexpr bool IsDefinedValue(BattleStyle v) {
    return int(v) >= 0 && int(v) <= 1;
}

// The arena's authored game style (data/game_style.json): what the fighters may do there and
// how melee damage is dealt.
struct GameStyle {
    std::string name;
    BattleStyle style = BattleStyle::Legacy;
    bool allowDash = false;
    bool allowTeleport = false;
    bool allowStum = false;
    // Hits play only the hurt animation; the server sends melee damage per second of contact.
    bool legacyCombat = false;

    const std::string& Name() const { return name; }
    BattleStyle Style() const { return style; }
    bool AllowDash() const { return allowDash; }
    bool AllowTeleport() const { return allowTeleport; }
    bool AllowStum() const { return allowStum; }
    bool LegacyCombat() const { return legacyCombat; }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("style", style);
        v("allowDash", allowDash);
        v("allowTeleport", allowTeleport);
        v("allowStum", allowStum);
        v("legacyCombat", legacyCombat);
    }
};
