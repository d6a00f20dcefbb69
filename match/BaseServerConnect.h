#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"

struct HostObject;

// One row of the server list: a host group's title and icon with one of its hosts.
struct ServerObject {
    std::string Tittle;
    platform::Sprite Icon;
    std::string IP;
    int Port = 0;
};

// The menu scene's server-choice object. The base does nothing; the lobby's and the quick-play
// variants connect, and the connection tells them when the library connects or disconnects.
class BaseServerConnect : public platform::Behaviour {
public:
    std::vector<ServerObject> servers;

    // The first server-choice object of the scene, found on first use and kept; none without one.
    static BaseServerConnect* Instance();

    virtual void Request(std::function<void()> /*onConnectSucess*/) {}
    virtual void OnConnectServerSucess() {}
    virtual void OnConnectServerFail() {}
    virtual void OnConnectToServer(bool /*connected*/) {}

    // One row per host of every group, in group order then host order.
    std::vector<ServerObject> GetServerObject(const std::vector<HostObject>& hostDatabase) const;

protected:
    // Runs `action` once the dialog is not in the middle of an open or close animation: a notice
    // changed while it still opens would be built over.
    void WhenStill(std::function<void()> action);
};
