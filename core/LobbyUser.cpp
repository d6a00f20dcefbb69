/*
 * Fills the player card from the account data and works out its experience text and bar. Both
 * calculations are static and depend only on their arguments, so they can be used without a card.
 */
#include "core/LobbyUser.h"

#include <string>

#include "core/Experience.h"
#include "core/GameDatabase.h"
#include "core/StaticComponents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

// Shows ten times the stored value: 250 reads as 2500. The value is widened before the
// multiplication, so a large int cannot overflow.
std::string LobbyUser::ExperienceText(int experience) {
    return "XP <color=#FFD11B>" + std::to_string(static_cast<long long>(experience) * 10) +
           "</color>";
}

// Gives the share still missing to the next level: with entries at 100 and 300, an experience of
// 150 gives (300 - 150) / 200 = 0.75. A level without its own entry or a following one gives 0.
float LobbyUser::ExperienceFill(const Experience& table, int level, int experience) {
    const ExperienceProperty* current = table.GetExperience(level);
    const ExperienceProperty* next = table.GetNextExperience(level);
    if (!current || !next) return 0;
    const double span = static_cast<double>(next->experience) - current->experience;
    // Two equal entries leave no span to divide by: the bar stays empty.
    if (span == 0) return 0;
    return static_cast<float>((next->experience - static_cast<double>(experience)) / span);
}

void LobbyUser::Configure(const APIUserData& data, int userId) {
    APIData = data;
    if (initialized) return;
    initialized = true;
    if (platform::Text* level = level_text.Get()) level->text = std::to_string(data.level);
    if (platform::Text* experience = experience_text.Get())
        experience->text = ExperienceText(data.experience);
    if (platform::Text* id = userId_text.Get())
        id->text = "<color=white>ID:</color> #" + std::to_string(userId);
    StaticComponents* hub = StaticComponents::instance.Get();
    // Without the hub's game database the bar keeps the fill it had.
    if (platform::Image* bar = percent_image.Get(); bar && hub && hub->GameDatabase)
        bar->SetFillAmount(
            ExperienceFill(hub->GameDatabase->Experience(), data.level, data.experience));
    if (platform::Text* score = score_text.Get()) score->text = std::to_string(data.score);
    if (platform::Text* nickname = nickname_text.Get())
        nickname->text = "<color=#FFD11B> " + APIData.userNickname + "</color> ";
}
