#pragma once

#include "platform/engine/Behaviour.h"

// The title menu's news button: the start-up data's news in the list popup, a row of date and
// text each.
class NewsManager : public platform::Behaviour {
public:
    static constexpr const char* kRowTemplate = "News Template";

    // The news of the first language registered (normally the start-up request's), when there are
    // any; otherwise nothing.
    void Initialize();
};

// The row template of the news list.
void RegisterNewsTemplates();
