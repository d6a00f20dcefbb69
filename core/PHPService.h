#pragma once

#include <string>

#include "platform/Behaviour.h"

// The web-backend client; its requests come with the web client.
class PHPService : public platform::Behaviour {
public:
    std::string baseURL;

    template <class V>
    void Fields(V& v) {
        v("baseURL", baseURL);
    }
};
