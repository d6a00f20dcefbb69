/*
 * Turns a file of dash and teleport styles into shared, immutable style objects and a table saying
 * which of them each vocation uses. Loading rejects duplicate keys first, then checks the teleport
 * effects and builds the style lists, and resolves the vocations' ids last because they are looked
 * up in those built lists. The first problem ends the load with an error, so a caller gets a
 * complete table or none. Later lookups by vocation are a plain linear search.
 */
#include "fighters/DashTeleportStyles.h"

#include <string>
#include <utility>

#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"
#include "records/EffectProperty.h"

using platform::DataError;
using platform::Error;
using platform::Result;

namespace {

// A vocation's styles as the file writes them: by id, so that vocations share them.
struct UseEntry {
    // The loader rejects None, so an entry left at this default fails the whole load.
    Vocation vocation = Vocation::None;
    // -1: none.
    int dashProperty = -1;
    int teleportProperty = -1;

    template <class V>
    void Fields(V& v) {
        v("vocation", vocation);
        v("dashProperty", dashProperty);
        v("teleportProperty", teleportProperty);
    }
};

struct StylesFile {
    std::vector<DashProperty> dashProperties;
    std::vector<TeleportProperty> teleportProperties;
    std::vector<UseEntry> vocations;

    template <class V>
    void Fields(V& v) {
        v("dashProperties", dashProperties);
        v("teleportProperties", teleportProperties);
        v("vocations", vocations);
    }
};

// An effect the pool could not show would leave the teleport without a word.
Result<void> CheckEffect(const EffectProperty* effect, const std::string& source,
                         const std::string& path) {
    // An absent effect is valid; only one that is present has to be showable.
    if (!effect) return {};
    if (effect->data.empty()) return DataError(source, path + ".data", "has no variant");
    // Written as a negated comparison so that NaN is refused along with negative numbers.
    if (!(effect->coolDown >= 0)) return DataError(source, path + ".coolDown", "is below 0");
    return {};
}

// The style of that id, or none; `found` says whether -1 (none) or an id was named well.
template <class List>
auto Named(const List& list, int id, bool& found) -> typename List::value_type {
    // A null result alone is ambiguous, hence the flag. With styles 1 and 2, id -1 gives null with
    // `found` true, while id 7 gives null with `found` false.
    found = id == -1;
    for (const auto& style : list)
        if (style->id == id) {
            found = true;
            return style;
        }
    return nullptr;
}

}  // namespace

// The result points into this object's own list, so it must not outlive the object or a change to
// that list. Null means the vocation has no entry.
const DashTeleportStyles::Use* DashTeleportStyles::For(::Vocation vocation) const {
    for (const Use& use : vocations)
        if (use.vocation == vocation) return &use;
    return nullptr;
}

Result<DashTeleportStyles> LoadDashTeleportStyles(const std::filesystem::path& file,
                                                  const platform::AssetManifest* assets) {
    auto read = platform::LoadCheckedFile<StylesFile>(file, assets);
    if (!read) return Error{read.ErrorMessage()};
    StylesFile& data = read.Value();
    const std::string source = file.string();
    auto id = [](const auto& style) { return style.id; };
    // Ids must be unique because `Named` stops at the first match, which would leave a later
    // duplicate unreachable.
    if (auto r = platform::CheckUnique(data.dashProperties, id, source, "$.dashProperties", "id");
        !r)
        return Error{r.ErrorMessage()};
    if (auto r = platform::CheckUnique(data.teleportProperties, id, source, "$.teleportProperties",
                                       "id");
        !r)
        return Error{r.ErrorMessage()};
    if (auto r = platform::CheckUnique(
            data.vocations, [](const UseEntry& use) { return use.vocation; }, source, "$.vocations",
            "vocation");
        !r)
        return Error{r.ErrorMessage()};

    DashTeleportStyles styles;
    // The dash styles are moved out, so `data.dashProperties` must not be read after this loop.
    for (DashProperty& dash : data.dashProperties)
        styles.dashProperties.push_back(std::make_shared<const DashProperty>(std::move(dash)));
    for (size_t i = 0; i < data.teleportProperties.size(); ++i) {
        const TeleportProperty& style = data.teleportProperties[i];
        // The index makes errors precise: a third style whose fade-in effect has no variant is
        // reported at `$.teleportProperties[2].fadeInEffect.data`.
        const std::string at = "$.teleportProperties[" + std::to_string(i) + "]";
        if (auto r = CheckEffect(style.FadeInEffect(), source, at + ".fadeInEffect"); !r)
            return Error{r.ErrorMessage()};
        if (auto r = CheckEffect(style.FadeOutEffect(), source, at + ".fadeOutEffect"); !r)
            return Error{r.ErrorMessage()};
        styles.teleportProperties.push_back(std::make_shared<const TeleportProperty>(style));
    }
    for (size_t i = 0; i < data.vocations.size(); ++i) {
        const UseEntry& entry = data.vocations[i];
        const std::string at = "$.vocations[" + std::to_string(i) + "]";
        if (entry.vocation == Vocation::None)
            return DataError(source, at + ".vocation", "is 0, which is no vocation");
        DashTeleportStyles::Use use{entry.vocation, nullptr, nullptr};
        bool found = false;
        use.dash = Named(styles.dashProperties, entry.dashProperty, found);
        if (!found)
            return DataError(
                source, at + ".dashProperty",
                std::to_string(entry.dashProperty) + " names no entry of $.dashProperties");
        // This call overwrites `found`, so the dash result has to be tested before it.
        use.teleport = Named(styles.teleportProperties, entry.teleportProperty, found);
        if (!found)
            return DataError(
                source, at + ".teleportProperty",
                std::to_string(entry.teleportProperty) + " names no entry of $.teleportProperties");
        styles.vocations.push_back(std::move(use));
    }
    return styles;
}
