#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace platform {

// Addresses handed to the platform's browser; headless runs and tests only record them.
class LinkService : public System {
public:
    ~LinkService() override;
    std::vector<std::string> opened;

    void Poll() override;

private:
    friend class Links;
    std::vector<int> children_;  // browser launchers not yet reaped
};

class Links {
public:
    // Opens an http or https address in the browser: in a window through `xdg-open` with the
    // address as its one argument (no shell), headless by logging it. Any other address is
    // refused and logged; returns whether it was opened.
    static bool OpenURL(std::string_view url);
};

}  // namespace platform
