/*
 * Fills the game-over row from one match's data. The share of kills is computed once and feeds
 * both the percentage text and the gauge, so the two agree.
 */
#include "ui/FlexibleScore.h"

#include <charconv>
#include <cmath>

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

std::string Highlighted(const char* label, int value) {
    return std::string(label) + " <color=#FFD11B>" + std::to_string(value) + "</color>";
}

}  // namespace

float FlexibleScore::Ratio(int kills, int deaths) {
    // A match without kills and deaths has no share to show, not a division by zero.
    if (kills + deaths == 0) return 0;
    // 3 kills and 1 death give 0.75; the casts keep this from being an integer division, which
    // would give 0.
    return static_cast<float>(kills) / static_cast<float>(kills + deaths);
}

std::string FlexibleScore::PercentText(float ratio) {
    // Half to even on the single-precision value widened to double.
    double shown = std::nearbyint(static_cast<double>(ratio * 100.f) * 100.0) / 100.0;
    // Turns NaN, infinities and negative zero into plain 0, so the text cannot read "nan%" or
    // "-0%".
    if (!std::isfinite(shown) || shown == 0) shown = 0;
    char text[32];
    // Writes the shortest form: a ratio of 0.75 becomes "75%", 1/3 becomes "33.33%".
    auto [end, ec] = std::to_chars(text, text + sizeof text, shown);
    return (ec == std::errc() ? std::string(text, end) : std::string("0")) + "%";
}

void FlexibleScore::Configure(const GameOverData& data) {
    if (platform::Text* t = kill_text.Get()) t->text = Highlighted("Kill", data.kill);
    if (platform::Text* t = death_text.Get()) t->text = Highlighted("Death", data.death);
    if (platform::Text* t = score_text.Get()) t->text = Highlighted("Score", data.score);
    float ratio = Ratio(data.kill, data.death);
    if (platform::Text* t = percent_text.Get()) t->text = PercentText(ratio);
    if (platform::Image* gauge = percent_graphic.Get()) gauge->SetFillAmount(ratio);
    Show();
}
