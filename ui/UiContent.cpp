/*
 * Supplies the interface's content module: one function registers the templates and another checks
 * the dialog theme against them. The check needs the registration done first, because it looks
 * templates up by name.
 */
#include "ui/UiContent.h"

#include <algorithm>

#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "core/Orvane.h"
#include "core/OrvaneLoader.h"
#include "platform/content/ShownText.h"
#include "platform/content/SpriteMetrics.h"
#include "platform/engine/Resources.h"
#include "ui/DialogTemplates.h"
#include "ui/PopupTemplates.h"

using platform::Error;
using platform::Result;

namespace {

Result<void> Register(const std::shared_ptr<const GameContent>& content) {
    RegisterDialogTemplates();
    RegisterPopupTemplates();
    // Layouts that follow a picture's proportions read its size from its file.
    platform::SpriteMetrics::Get().SetFolder(content->dataDir / "sprites");
    return {};
}

// Checked once every template is registered, since an entry may name any of them.
Result<void> CheckDialogTheme(const GameContent& content) {
    // The theme comes from CoreContent, which must already be loaded into the content.
    const auto& prefabs =
        content.Get<CoreContent>().orvane->FlexibleWindowSettings().flexiblePrefabs;
    const auto& known = FlexibleElementTypes();
    for (size_t i = 0; i < prefabs.size(); ++i) {
        // Points the error at the entry, for instance $.flexibleWindowSettings.flexiblePrefabs[2],
        // and the messages add the field. The first bad entry ends the check.
        std::string path = (content.dataDir / kOrvaneFile).string() +
                           ": $.flexibleWindowSettings.flexiblePrefabs[" + std::to_string(i) + "]";
        // The type is tested before the template, so an entry wrong in both reports its type.
        if (std::find(known.begin(), known.end(), prefabs[i].type) == known.end())
            return Error{path + ".type: '" + platform::ShownText(prefabs[i].type) +
                         "' is not an element class of the dialog"};
        if (!platform::Resources::Load(prefabs[i].prefab.name))
            return Error{path + ".template: '" + platform::ShownText(prefabs[i].prefab.name) +
                         "' names no template"};
    }
    return {};
}

}  // namespace

ContentModule UiContentModule() {
    return {nullptr, Register, CheckDialogTheme};
}
