#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CharacterAttribute.h"
#include "platform/content/Localization.h"

struct Character;
struct ColorObject;
struct ContentModule;
struct EloDatabase;
class GameDatabase;
class Orvane;
class Others;
struct PrivilegiesData;

// The configured values of the hub's parts; read and applied where the hub is built.
struct HubConfiguration;
struct MenuSettings;

// The core subsystem's part: the game's configuration, the hub's data, the static tables and the
// texts.
struct CoreContent {
    std::shared_ptr<Orvane> orvane;
    std::shared_ptr<const HubConfiguration> hubConfiguration;
    std::vector<ColorObject> colorDatabase;
    std::string version = "1";
    // Each hub starts from a copy of these tables.
    std::shared_ptr<const ::GameDatabase> gameDatabase;
    std::vector<Character> characterList;
    // The tags of the scenes' GameMasterHandler.
    std::vector<PrivilegiesData> privilegeTags;
    // Races' base attributes, by asset name.
    std::map<std::string, CharacterAttribute> characterAttributes;
    std::shared_ptr<const EloDatabase> eloDatabase;
    std::shared_ptr<const ::Others> others;
    // Texts by language (file name under i18n/) and key.
    std::map<std::string, platform::TextTable> translations;
    std::shared_ptr<const MenuSettings> menu;
};

// Data files: orvane.json, static_components.json, game_database.json, characters.json,
// privilege_tags.json, character_attributes.json, elo_database.json, others.json, menu.json and
// i18n/.
// Templates: the hub, the scenes' web-service registry, GameMasterHandler and the menu's. Scenes:
// Start (the start-up window) and Main (the title menu and the lobby).
ContentModule CoreContentModule();

// What every scene does on entry: it reaches for the hub, so the first scene creates it, and holds
// the web-service registry; the menu and arena scenes also hold the privilege tags that name bars
// and chat lines show.
void EnterSceneWithHub(bool withPrivilegeTags);
