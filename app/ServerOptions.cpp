/*
 * Checks the web and game server addresses given as option text, keeps them, and later writes them
 * over the configured ones. Each setter returns an empty string on success, or else the message to
 * show, and then leaves the stored values untouched. The two ApplyTo overloads read what the
 * setters stored, so they must run after them; an address left empty changes nothing.
 */
#include "app/ServerOptions.h"

#include <cctype>
#include <charconv>
#include <memory>

#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "core/GameMasterHandler.h"
#include "core/Orvane.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "match/NetworkClient.h"
#include "records/ColorObject.h"
#include "records/ComboProperty.h"
#include "records/HyperSoulCharacter.h"
#include "records/LocalTechniqueData.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"

namespace {

// 253 characters is the longest a DNS name can be in text form.
bool PlainHostText(std::string_view text) {
    if (text.empty() || text.size() > 253) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    return true;
}

}  // namespace

std::string ServerOptions::SetWebURL(std::string_view url) {
    constexpr std::string_view kHttp = "http://", kHttps = "https://";
    // An unknown scheme and a bare scheme both leave `rest` empty, so one test refuses both.
    std::string_view rest = url.starts_with(kHttp)    ? url.substr(kHttp.size())
                            : url.starts_with(kHttps) ? url.substr(kHttps.size())
                                                      : std::string_view();
    if (rest.empty() || rest.front() == '/')
        return "--web wants an http:// or https:// address, such as http://127.0.0.1:8080/api/";
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return "--web: the address holds a space or a control character";
    webURL = url;
    // Endpoint paths are appended to the base as they are.
    if (webURL.back() != '/') webURL += '/';
    return "";
}

std::string ServerOptions::SetGameAddress(std::string_view address) {
    // Splits at the last colon: "a:b:80" gives the host "a:b", which PlainHostText then refuses.
    size_t colon = address.rfind(':');
    const std::string wanted =
        "--game wants HOST:PORT with a port from 1 to 65535, such as "
        "127.0.0.1:5055";
    if (colon == std::string_view::npos) return wanted;
    std::string_view host = address.substr(0, colon), port = address.substr(colon + 1);
    int value = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops quietly at the first non-digit, so the end check is what refuses "5055x".
    if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
        return wanted;
    if (!PlainHostText(host)) return "--game: '" + std::string(host) + "' is not a host name";
    gameHost = host;
    gamePort = value;
    return "";
}

void ServerOptions::ApplyTo(GameContent& content) const {
    if (gameHost.empty()) return;
    CoreContent& core = content.Edit<CoreContent>();
    // Changes a copy, so other holders of the old Orvane keep their host list; core.orvane must
    // not be null.
    auto orvane = std::make_shared<Orvane>(*core.orvane);
    HostObject group;
    group.country = "Local";
    // The icon has to be taken before the old list is replaced below.
    if (!orvane->host.empty()) group.icon = orvane->host.front().icon;
    group.hostList.push_back(Host{gameHost, gamePort});
    orvane->host = {group};
    core.orvane = std::move(orvane);
}

void ServerOptions::ApplyTo(StaticComponents& hub) const {
    if (!webURL.empty() && hub.PHPService) hub.PHPService->baseURL = webURL;
    if (!gameHost.empty() && hub.networkClient)
        hub.networkClient->fakeHost = Host{gameHost, gamePort};
}
