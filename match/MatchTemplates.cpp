#include "match/MatchTemplates.h"

#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/net/NetworkView.h"

namespace MatchTemplates {

void Register() {
    platform::Resources::Register(kRoom, [](platform::GameObject& root) {
        root.AddComponent<platform::NetworkView>();
        root.AddComponent<Room>();
        root.AddComponent<OnInstantiateRoom>();
    });
}

}  // namespace MatchTemplates
