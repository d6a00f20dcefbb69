#pragma once

#include "core/APIUser.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
struct Experience;

// The lobby's player card: nickname and character, level, experience, score and account id.
class LobbyUser : public platform::Behaviour {
public:
    platform::Handle<platform::Text> nickname_text;
    platform::Handle<platform::Text> level_text;
    platform::Handle<platform::Text> experience_text;
    platform::Handle<platform::Text> score_text;
    platform::Handle<platform::Text> userId_text;
    // The experience bar.
    platform::Handle<platform::Image> percent_image;
    bool initialized = false;
    APIUserData APIData;

    // Only the first call of a lobby window fills the card; later ones only keep the data.
    void Configure(const APIUserData& data, int userId);

    // The bar's fill: (E(level + 1) - experience) / (E(level + 1) - E(level)), with E the
    // experience of a table entry; 0 where two entries are equal.
    static float ExperienceFill(const Experience& table, int level, int experience);
    static std::string ExperienceText(int experience);
};
