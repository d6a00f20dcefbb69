#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

class APIDatabase;
class APILevelUp;
class AdsHandler;
struct Character;
struct ColorObject;
class GameDatabase;
class GameSettings;
class GenericService;
class GooglePlayLogin;
class GuildService;
class InventoryService;
class NetworkClient;
class Orvane;
class PHPService;
class SoundManager;
class TechniqueDatabase;
class UpgradeManager;
struct UserCharacter;
class UserCoinManager;
class UserData;
class UserInventory;
class UserProfile;

// The one persistent service hub. Its services are parts of the hub object, made by the
// template "Static Components"; callers borrow them through `instance` and never keep copies.
class StaticComponents : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Static Components";

    std::shared_ptr<::Orvane> orvane;
    std::vector<Character> characterList;
    std::shared_ptr<::GameDatabase> GameDatabase;
    ::AdsHandler* AdsHandler = nullptr;
    ::GooglePlayLogin* GooglePlayLogin = nullptr;
    std::shared_ptr<::TechniqueDatabase> techniqueDatabase;
    std::vector<ColorObject> colorDatabase;
    ::UpgradeManager* _upgradeManager = nullptr;
    std::string version = "1";
    std::shared_ptr<UserCharacter> TargetCharacter;
    ::GameSettings* gameSettings = nullptr;
    ::PHPService* PHPService = nullptr;
    ::SoundManager* soundManager = nullptr;
    ::NetworkClient* networkClient = nullptr;
    ::UserData* userData = nullptr;
    ::APIDatabase* _APIDatabase = nullptr;
    ::UserProfile* userProfile = nullptr;
    ::UserInventory* userInventory = nullptr;
    ::UserCoinManager* _APIUserManager = nullptr;
    ::InventoryService* _inventoryService = nullptr;
    ::GenericService* _genericService = nullptr;
    ::GuildService* _guildService = nullptr;
    ::APILevelUp* _levelUp = nullptr;
    bool ConnectedToAccount = false;
    // The developer and test keys (the connection's F keys, 9 and 0, the dialog's theme key O,
    // the fighter's hurt key Z and stand key X) act only in a run that asks for them
    // (`--developer-keys`).
    bool developerKeys = false;

    // One meaning for the pair across the game: a static `instance` is the cached single object
    // (reading it never searches or creates), and `Instance()` is the accessor that fills that
    // cache on first use, by finding the object in the scene or, for the hub and the dialogs,
    // making it. The live hub, or none before it exists.
    static platform::EngineHandle<StaticComponents> instance;
    // The hub, created from its template on first access; none when the template is missing.
    static StaticComponents* Instance();
    // The running hub asks for the developer keys.
    static bool DeveloperKeys() { return instance && instance->developerKeys; }
    // Does nothing; calling it through Instance() forces the creation.
    void CreateInstance() {}

    // The first preset with that id, or none.
    const Character* GetCharacterById(int id) const;
    // The palette entry at that position. A position outside the palette is a caller error: it
    // is logged and gives none.
    const ColorObject* GetColor(int index) const;
    // After `time` seconds of game time calls back once, on a later frame; survives scene loads
    // and cannot be cancelled. A none callback is skipped.
    void RequestCooldown(float time, std::function<void()> onFinishCooldown);

    ::Orvane* Orvane() const { return orvane.get(); }
    ::TechniqueDatabase* TechniqueDatabase() const { return techniqueDatabase.get(); }
    const std::vector<ColorObject>& ColorDatabase() const { return colorDatabase; }
    ::UpgradeManager* UpgradeManager() const { return _upgradeManager; }
    const std::string& Version() const { return version; }
    ::UserData* UserData() const { return userData; }
    ::APIDatabase* APIDatabase() const { return _APIDatabase; }
    ::UserProfile* UserProfile() const { return userProfile; }
    ::UserInventory* UserInventory() const { return userInventory; }
    ::UserCoinManager* APIUserManager() const { return _APIUserManager; }
    ::InventoryService* InventoryService() const { return _inventoryService; }
    ::GenericService* GenericService() const { return _genericService; }
    ::GuildService* GuildService() const { return _guildService; }
    ::APILevelUp* LevelUp() const { return _levelUp; }

protected:
    void Awake() override;
    void Start() override;
};

// Copies the hub at creation; nothing reads the copy.
class AwakeClass : public platform::Behaviour {
public:
    StaticComponents* staticComponents = nullptr;

protected:
    void Awake() override { staticComponents = StaticComponents::instance.Get(); }
};
