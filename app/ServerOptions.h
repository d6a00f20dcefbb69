#pragma once

#include <string>
#include <string_view>

class GameContent;
class StaticComponents;

// Where the program finds its servers when the options say otherwise than the authored data:
// `--web URL` replaces the web backend's base address, `--game HOST:PORT` the game-server list
// (and the developer keys' host). The files under data/ stay as they are.
struct ServerOptions {
    std::string webURL;    // empty: the data's
    std::string gameHost;  // empty: the data's
    int gamePort = 0;

    // Each returns an error text for a bad value, else "" with the value kept.
    std::string SetWebURL(std::string_view url);
    std::string SetGameAddress(std::string_view address);

    // The host list of the master configuration, in this copy of the content.
    void ApplyTo(GameContent& content) const;
    // The hub's web client and the connection's developer host.
    void ApplyTo(StaticComponents& hub) const;
};
