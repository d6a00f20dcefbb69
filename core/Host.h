/*
 * Describes game servers grouped by country; each Fields method hands the members to a visitor
 * under their data keys, and HostObject's list nests Host records.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"

// A game-server address.
struct Host {
    std::string ipToConnect;
    int port = 0;

    template <class V>
    void Fields(V& v) {
        v("ipToConnect", ipToConnect);
        v("port", port);
    }
};

// The game servers of one country.
struct HostObject {
    std::string country;
    platform::Sprite icon;
    std::vector<::Host> hostList;

    template <class V>
    void Fields(V& v) {
        v("country", country);
        v("icon", icon);
        v("hostList", hostList);
    }
};
