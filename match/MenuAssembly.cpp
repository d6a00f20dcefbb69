/*
 * Wraps two registered menu templates so that building them also attaches the match's components
 * and callbacks. Register puts a new template under the same name, which runs the authored build
 * first and a connect step second, so the authored templates have to be registered before it runs.
 * The shell step fills the registry's playOrConnect, which the lobby's play callback later reads.
 */
#include "match/MenuAssembly.h"

#include "core/LobbyManager.h"
#include "core/MenuComponents.h"
#include "core/MenuManager.h"
#include "core/MenuTemplates.h"
#include "core/StaticComponents.h"
#include "match/NetworkClient.h"
#include "match/PellmarServerConnect.h"
#include "match/PlayOrConnect.h"
#include "match/RankedMatch.h"
#include "match/TemplateHost.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

using platform::GameObject;

namespace {

// Builds the authored template, then `connect` on its root.
template <class Connect>
void Extend(const char* name, Connect connect) {
    // A name with nothing registered is skipped without a log, so a Register call that comes too
    // early leaves that template without its match parts.
    const platform::Template* authored = platform::Resources::Load(name);
    if (!authored) return;
    // Taken by value, because the new registration goes under the same name; the lambda's copy
    // keeps the authored build callable from inside its replacement.
    platform::Template base = *authored;
    platform::Resources::Register(name, [base, connect](GameObject& root) {
        base.Build(root);
        connect(root);
    });
}

void ConnectShell(GameObject& root) {
    auto* registry = root.GetComponent<MenuComponents>();
    auto* menu = root.GetComponent<MenuManager>();
    if (!registry || !menu) return;
    GameObject::Create("Server Connect", &root.transform)->AddComponent<PellmarServerConnect>();
    auto* play =
        GameObject::Create("Play Or Connect", &root.transform)->AddComponent<PlayOrConnect>();
    auto* ranked = GameObject::Create("Ranked Match", &root.transform)->AddComponent<RankedMatch>();
    // The menu's cover is the curtain before the arena.
    play->animation = menu->_genericAnimationMotor;
    ranked->animation = menu->_genericAnimationMotor;
    registry->playOrConnect = play;
    registry->rankedMatch = ranked;
}

void ConnectLobby(GameObject& root) {
    auto* lobby = root.GetComponent<LobbyManager>();
    if (!lobby) return;
    // Both callbacks look their objects up when they are called: without a hub or client the lobby
    // reads as offline, and without a play window the request does nothing.
    lobby->isConnected = [] {
        StaticComponents* hub = StaticComponents::instance.Get();
        return hub && hub->networkClient && hub->networkClient->IsConnected();
    };
    lobby->playOrConnect = [] {
        MenuComponents* registry = MenuComponents::Instance();
        if (PlayOrConnect* play = registry ? registry->playOrConnect.Get() : nullptr)
            play->Request();
    };
}

}  // namespace

namespace MenuAssembly {

void Register() {
    RegisterTemplateHost();
    Extend(kMenuShellTemplate, ConnectShell);
    Extend(LobbyManager::kTemplateName, ConnectLobby);
}

}  // namespace MenuAssembly
