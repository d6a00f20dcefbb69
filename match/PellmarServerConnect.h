#pragma once

#include <functional>

#include "match/BaseServerConnect.h"
#include "platform/engine/Seam.h"

// The lobby's server choice: the game servers are the master configuration's host groups. One
// group connects at once to its first host; several open the server list, one row a host. Success
// opens the play window; a failure turns the connecting notice into one that offers the choice
// again.
class PellmarServerConnect : public BaseServerConnect {
public:
    // The height of the server list window.
    float windowHeight = 260;
    // Seconds of game time the connecting notice waits for the server's greeting; then it fails
    // as a refused connection does.
    double answerTimeout = 15;

    // The bottom banner advert, shown with the choice and hidden with its list.
    platform::Seam<void()> requestBanner{"PellmarServerConnect.requestBanner"};
    platform::Seam<void()> destroyBanner{"PellmarServerConnect.destroyBanner"};

    // The argument is not used: success always leads to the play window.
    void Request(std::function<void()> onConnectSucess) override;
    void OnConnectServerSucess() override;
    void OnConnectServerFail() override;
    // The lobby's chat and room buttons follow the connection.
    void OnConnectToServer(bool connected) override;
    // A click on a server row.
    void OnSelectElement(const ServerObject& element, int index);

    bool Connecting() const { return connecting_; }

private:
    void ConnectTo(const std::string& ip, int port);
    void OpenServerList();

    bool connecting_ = false;
    platform::WaitHandle answerWait_;
};
