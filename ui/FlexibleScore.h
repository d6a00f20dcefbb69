#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/FlexibleElementSettings.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

// The game-over row: kills, deaths and score, and the share of kills as a percentage and a gauge.
class FlexibleScore : public BaseFlexibleElement, public IFlexibleElement<GameOverData> {
public:
    static constexpr const char* kTypeName = "FlexibleScore";

    platform::Handle<platform::Text> kill_text;
    platform::Handle<platform::Text> death_text;
    platform::Handle<platform::Text> score_text;
    platform::Handle<platform::Text> percent_text;
    platform::Handle<platform::Image> percent_graphic;

    void Configure(const GameOverData& data) override;
    void Clear() override {}

    // kills / (kills + deaths); 0 for a match with neither.
    static float Ratio(int kills, int deaths);
    // The ratio as a percentage rounded to two decimals, without trailing zeros, and "%".
    static std::string PercentText(float ratio);
};
