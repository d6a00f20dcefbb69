#pragma once

#include <memory>
#include <string>

// The menu's configured addresses (menu.json).
struct MenuSettings {
    // The game's page in the platform's store, opened by the "UPDATE" window.
    std::string storePageURL;
    // The video service's watch page; the video's id goes after it as the value of "v".
    std::string watchPageURL;
    // Where a featured video's thumbnail is downloaded, relative to the web backend's base
    // address; the video's id (escaped) follows.
    std::string thumbnailPath;
    // The players' group invite.
    std::string discordURL;

    template <class V>
    void Fields(V& v) {
        v("storePageURL", storePageURL);
        v("watchPageURL", watchPageURL);
        v("thumbnailPath", thumbnailPath);
        v("discordURL", discordURL);
    }
};

inline constexpr const char* kMenuShellTemplate = "Menu Shell";

// The menu's templates: "Menu Shell" (the menu scene's canvas, window manager, shared widgets and
// window animation), "Initialize Window" (the start-up window), "Patcher Window" (the title menu)
// and "Lobby Window".
void RegisterMenuTemplates(std::shared_ptr<const MenuSettings> settings);

// A menu scene's shell: the first scene's holds the start-up window and opens nothing else; the
// menu scene's opens the title menu or the lobby.
void BuildMenuScene(bool initializeMenu);
