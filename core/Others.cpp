/*
 * Answers lookups in the authored lists and works out damage from plain numbers. Searches by key
 * or id scan from the front, while lookups by position share AtPosition for the range check and
 * the log entry. A failed lookup yields a fallback value, and no method changes the lists.
 */
#include "core/Others.h"

#include "platform/engine/Log.h"
#include "records/PhysicsLayer.h"

namespace {

// Returns a pointer into the list itself, or null after logging; the callers copy the entry out at
// once and choose their own fallback.
template <class T>
const T* AtPosition(const std::vector<T>& list, int position, const char* what) {
    // With 3 entries, positions 0 to 2 pass, while -1 and 3 are logged.
    if (position < 0 || position >= static_cast<int>(list.size())) {
        platform::Log::Error("Others: ", what, " position ", position, " is outside the list of ",
                             list.size());
        return nullptr;
    }
    return &list[static_cast<size_t>(position)];
}

}  // namespace

std::string Others::ConfigureNickname(const std::string& value) const {
    for (const auto& property : nicknameProperties)
        if (property.key == value) return property.value;
    return {};
}

std::string Others::GetLayerName(int id) const {
    for (const auto& layer : layerData)
        if (layer.id == id) return layer.name;
    return layerData.empty() ? std::string() : layerData.front().name;
}

platform::Color Others::GetColor(int colorID) const {
    const ColorProps* entry = AtPosition(colorProps, colorID, "colour");
    return entry ? entry->color : platform::Color::White();
}

std::string Others::GetColorHex(int colorID) const {
    const ColorProps* entry = AtPosition(colorProps, colorID, "colour");
    return entry ? entry->hex : std::string();
}

platform::Sprite Others::GetInGameRankingSprite(int spriteID) const {
    const platform::Sprite* sprite = AtPosition(inGameRankSprite, spriteID, "in-game rank sprite");
    return sprite ? *sprite : platform::Sprite();
}

platform::Sprite Others::GetEloSprite(int eloID) const {
    const platform::Sprite* sprite = AtPosition(eloSprites, eloID, "elo sprite");
    return sprite ? *sprite : platform::Sprite();
}

int Others::GetPlayerRanking(int killCount) const {
    int ranking = -1;
    // Runs to the end instead of stopping at the first match, so the highest matching position
    // wins. With values 0, 10, 25 and killCount 12, positions 0 and 1 match and the result is 1.
    for (size_t i = 0; i < rankValues.size(); ++i)
        if (rankValues[i] <= killCount) ranking = static_cast<int>(i);
    return ranking;
}

int Others::GetEspecialTeam(int isTeam) const {
    if (isTeam == LayerNumber(Layer::T1)) return LayerNumber(Layer::T1Shot);
    if (isTeam == LayerNumber(Layer::T2)) return LayerNumber(Layer::T2Shot);
    return LayerNumber(Layer::NoTeamShot);
}

float Others::GetUpgradeExtra(float porcentagem, int currentUpgrade) const {
    return static_cast<float>(currentUpgrade) * porcentagem;
}

float Others::CalculeDamage(float danoEspecial, float danoInimigo, float defesa, bool isKiBlast,
                            bool isDefending) const {
    // Defending doubles the divisor, and a ki blast triples it. For danoEspecial 100, danoInimigo
    // 50 and defesa 10, the results are 3 normally, 1.5 defending, 1 for a blast and 0.5 for a
    // defended blast.
    float divisor = isKiBlast ? (isDefending ? 30.f : 15.f) : (isDefending ? 10.f : 5.f);
    return (danoEspecial + danoInimigo) / defesa / divisor;
}

float Others::CalculeMeleeDamage(float danoInimigo, float defesa, bool isDefending) const {
    // For danoInimigo 100 and defesa 10 this gives 1, or 0.5 when defending.
    return danoInimigo / defesa / (isDefending ? 20.f : 10.f);
}
