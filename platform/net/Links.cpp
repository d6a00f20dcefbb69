/*
 * Opens web addresses in the desktop's browser by starting a launcher process. OpenURL checks the
 * address, records it in the service's opened list even if the launch then fails, and unless
 * headless adds the child's id to children_. Poll reaps ended launchers, which would otherwise
 * stay as zombies.
 */
#include "platform/net/Links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"
#include "platform/net/Http.h"

extern char** environ;

namespace platform {
namespace {

bool IsOpenable(std::string_view url) {
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string prefix = lower(url.substr(0, 8));
    bool web = prefix.starts_with("http://") || prefix.starts_with("https://");
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    return web && clean;
}

}  // namespace

LinkService::~LinkService() {
    for (int child : children_) waitpid(child, nullptr, WNOHANG);
}

void LinkService::Poll() {
    // With WNOHANG, waitpid gives 0 for a launcher still running, which stays listed. Its id once
    // ended, or -1 on an error, removes it.
    std::erase_if(children_, [](int child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

bool Links::OpenURL(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning("link refused (only http and https addresses open): ", RedactUrl(url));
        return false;
    }
    auto& service = *Engine::Require().GetOrAddSystem<LinkService>();
    service.opened.emplace_back(url);
    if (Application::IsHeadless()) {
        Log::Info("link opened: ", RedactUrl(url));
        return true;
    }
    std::string address(url);
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("link could not be opened (no xdg-open): ", RedactUrl(url));
        return false;
    }
    service.children_.push_back(child);
    Log::Info("link opened in the browser: ", RedactUrl(url));
    return true;
}

}  // namespace platform
