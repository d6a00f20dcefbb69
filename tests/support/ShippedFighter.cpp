/*
 * Tests get fighters here without a match: a shared helper instantiates a shipped template, names
 * the object and returns the requested component. The two makers differ in template and component
 * type, and the own fighter also has its damage guard lifted.
 */
#include "tests/support/ShippedFighter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fighters/OpponentInstance.h"
#include "fighters/PlayerInstance.h"
#include "match/MatchTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace testing_support {
namespace {

template <class T>
T* Make(const char* templateName, const char* name) {
    const platform::Template* shipped = platform::Resources::Load(templateName);
    if (!shipped) {
        ADD_FAILURE() << "no template \"" << templateName
                      << "\": the test registers the game's content first";
        // Reporting a failure does not stop the test, and the next step dereferences the template,
        // so the whole test process ends here.
        std::abort();
    }
    platform::GameObject* object = platform::GameObject::Instantiate(*shipped);
    object->SetName(name);
    return object->GetComponent<T>();
}

}  // namespace

PlayerInstance* MakeOwnFighter(const char* name) {
    auto* fighter = Make<PlayerInstance>(MatchTemplates::kPlayerOwner, name);
    // Not spawned by the server, so nothing waits to complete its spawn: it can be hurt.
    fighter->ignoreDamage = false;
    return fighter;
}

OpponentInstance* MakeCopyFighter(const char* name) {
    return Make<OpponentInstance>(MatchTemplates::kPlayerCopy, name);
}

}  // namespace testing_support
