/*
 * Brings the arena up in stages that share `map`, `ignoreEffect` and the connected `steps`.
 * Configure resolves and places the map, requests the match group, then prepares camera,
 * background, HUD and sound. OnPlayerJoinedGroup starts the match flow, and OnPlayerSpawn ends the
 * start-up phase. Afterwards the same object keeps the team score.
 */
#include "match/GameplayConfiguration.h"

#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "match/NetworkClient.h"
#include "match/RoomProps.h"
#include "platform/content/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Text.h"
#include "records/UserTechnique.h"

using platform::Log;

void GameplayConfiguration::Configure(const RoomProps& data, platform::Vector2 initialPosition) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->Orvane() || !hub->networkClient) {
        Log::Error("arena set-up without the service hub");
        return;
    }
    NetworkClient* client = hub->networkClient;
    map = hub->Orvane()->Maps().GetMapById(data.roomMap, data.mapVariation);
    if (!map) {
        client->RefuseRoom("map " + std::to_string(data.roomMap) + " variant " +
                           std::to_string(data.mapVariation) + " is not in the map catalogue");
        return;
    }
    const platform::Template* mapObject = platform::Resources::Load(map->MapObject().name);
    if (!mapObject) {
        // The name is copied because `map` is cleared before the message is built. Clearing it
        // keeps Map() from returning a map whose object was not placed.
        const std::string name = map->MapObject().name;
        map = nullptr;
        client->RefuseRoom("the map object template '" + name + "' is missing");
        return;
    }
    platform::GameObject::Instantiate(*mapObject, map->instantiateMapPos, 0);
    // Raised before the group is requested, so the start-up phase is already in force when the
    // join is answered.
    ignoreEffect = true;
    client->JoinPlayerGroup();
    steps.configureCamera(*map, initialPosition);
    steps.configureBackground(map->Background(), initialPosition);
    steps.initializeHUD(client->IsRankedMatch);
    if (hub->soundManager) hub->soundManager->ConfigureSound(map->Sound());
}

void GameplayConfiguration::OnPlayerJoinedGroup() {
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* client = hub ? hub->networkClient : nullptr;
    if (!client) return;
    // The callback runs later, when the curtain has opened, so it holds a handle and looks the
    // object up again rather than keeping `this`.
    platform::Handle<GameplayConfiguration> self(this);
    steps.initializeMatch(client->OnLobby, client->IsRankedMatch, [self] {
        GameplayConfiguration* configuration = self.Get();
        if (!configuration || !configuration->map || !configuration->map->ShowMessageOnStart())
            return;
        const ::Map& m = *configuration->map;
        // With useTranslate the message is a localization key; otherwise TittleHash is shown as it
        // stands.
        std::string text =
            m.useTranslate ? platform::Localization::GetText(m.MessageHash()) : m.TittleHash();
        configuration->steps.showMessage(text);
    });
}

void GameplayConfiguration::OnPlayerSpawn(PlayerInstance* player) {
    // Cleared before the event, so its subscribers already see the start-up phase as over.
    ignoreEffect = false;
    onPlayerSpawn.Invoke(player);
}

void GameplayConfiguration::EnableGameplayWindow(bool enable) {
    if (platform::GameObject* window = gameplayWindow.Get()) window->SetActive(enable);
}

// The point goes to the side opposite the defeated player: from 0 to 0, "T1" makes scoreTeam2 1
// and leaves scoreTeam1 at 0. Other names score nothing.
void GameplayConfiguration::SetTeamPoint(const std::string& team) {
    if (team == "T1") {
        ++scoreTeam2;
        if (platform::Text* text = placarTeam2Text.Get()) text->text = std::to_string(scoreTeam2);
    } else if (team == "T2") {
        ++scoreTeam1;
        if (platform::Text* text = placarTeam1Text.Get()) text->text = std::to_string(scoreTeam1);
    }
}
