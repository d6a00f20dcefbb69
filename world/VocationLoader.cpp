/*
 * Reads the vocations file and links each vocation to the dash and teleport styles it names by id.
 * The file is parsed into plain entries, ids are checked for duplicates, the styles become shared
 * constant objects, and only then are the vocations built, since they look the styles up.
 * Vocations that name the same style share one object. The first problem ends the load with an
 * error, so a caller never receives a partly filled result.
 */
#include "world/VocationLoader.h"

#include <string>
#include <utility>

#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"
#include "techniques/EffectProperty.h"
#include "world/VocationProperty.h"

using platform::DataError;
using platform::Error;
using platform::Result;

namespace {

// A vocation as the file writes it: its styles are named by id, so that vocations share them.
struct VocationEntry {
    std::string nameHash;
    std::string descriptionHash;
    platform::Sprite icon;
    CustomRectData rectData;
    int inventoryId = 0;
    Vocation vocation = Vocation::None;
    bool isDefault = false;
    // -1: none.
    int dashProperty = -1;
    // Uses -1 for none as well, so a style whose own id is -1 could not be named by a vocation.
    int teleportProperty = -1;
    int idleAnimationId = 1;
    int runAnimationId = 1;
    int chargeAnimationId = 1;

    template <class V>
    void Fields(V& v) {
        v("nameHash", nameHash);
        v("descriptionHash", descriptionHash);
        v("icon", icon);
        v("rectData", rectData);
        v("inventoryId", inventoryId);
        v("vocation", vocation);
        v("isDefault", isDefault);
        v("dashProperty", dashProperty);
        v("teleportProperty", teleportProperty);
        v("idleAnimationId", idleAnimationId);
        v("runAnimationId", runAnimationId);
        v("chargeAnimationId", chargeAnimationId);
    }
};

// The whole file. The ids in `vocations` refer to the two style lists beside it, whatever the
// order of their entries.
struct VocationsFile {
    std::vector<DashProperty> dashProperties;
    std::vector<TeleportProperty> teleportProperties;
    std::vector<VocationEntry> vocations;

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
    // No effect is allowed; only one that is present has to be playable.
    if (!effect) return {};
    if (effect->data.empty()) return DataError(source, path + ".data", "has no variant");
    // The negated form also refuses NaN, which a plain "below 0" test would let through.
    if (!(effect->coolDown >= 0)) return DataError(source, path + ".coolDown", "is below 0");
    return {};
}

// Searches a list of pointers and returns the address of the matching list element, not of the
// style, so that the caller can copy the shared_ptr. The address holds only until the list grows
// or goes away; null means that no entry has the id.
template <class List>
auto FindById(const List& list, int id) -> decltype(&list.front()) {
    for (const auto& entry : list)
        if (entry->id == id) return &entry;
    return nullptr;
}

}  // namespace

Result<VocationData> LoadVocations(const std::filesystem::path& file,
                                   const platform::AssetManifest* assets) {
    auto read = platform::LoadCheckedFile<VocationsFile>(file, assets);
    if (!read) return Error{read.ErrorMessage()};
    VocationsFile& data = read.Value();
    const std::string source = file.string();

    auto id = [](const auto& style) { return style.id; };
    // FindById stops at the first match, so a second style with the same id could never be
    // reached.
    if (auto r = platform::CheckUnique(data.dashProperties, id, source, "$.dashProperties", "id");
        !r)
        return Error{r.ErrorMessage()};
    if (auto r = platform::CheckUnique(data.teleportProperties, id, source, "$.teleportProperties",
                                       "id");
        !r)
        return Error{r.ErrorMessage()};
    // Runs before the test for Vocation::None below, so two entries that both leave out their
    // vocation are reported as duplicates.
    if (auto r = platform::CheckUnique(
            data.vocations, [](const VocationEntry& v) { return v.vocation; }, source,
            "$.vocations", "vocation");
        !r)
        return Error{r.ErrorMessage()};

    VocationData result;
    // Local to the load: a dash style that no vocation names is freed on return, whereas the
    // teleport styles are all kept in the result.
    std::vector<std::shared_ptr<const DashProperty>> dashes;
    // Moves the styles out, so data.dashProperties must not be read after this loop.
    for (DashProperty& dash : data.dashProperties)
        dashes.push_back(std::make_shared<const DashProperty>(std::move(dash)));
    for (size_t i = 0; i < data.teleportProperties.size(); ++i) {
        const TeleportProperty& style = data.teleportProperties[i];
        const std::string at = "$.teleportProperties[" + std::to_string(i) + "]";
        if (auto r = CheckEffect(style.FadeInEffect(), source, at + ".fadeInEffect"); !r)
            return Error{r.ErrorMessage()};
        if (auto r = CheckEffect(style.FadeOutEffect(), source, at + ".fadeOutEffect"); !r)
            return Error{r.ErrorMessage()};
        // Copied after both effects have passed, and stored in the result, where the vocations
        // below find it.
        result.teleportProperties.push_back(std::make_shared<const TeleportProperty>(style));
    }
    for (size_t i = 0; i < data.vocations.size(); ++i) {
        VocationEntry& entry = data.vocations[i];
        const std::string at = "$.vocations[" + std::to_string(i) + "]";
        if (entry.vocation == Vocation::None)
            return DataError(source, at + ".vocation", "is 0, which is no vocation");
        auto vocation = std::make_shared<VocationProperty>();
        // With -1 the lookup is skipped and the field keeps its default. Another id must exist: if
        // the file has dashes 1 and 2, a vocation with 3 fails and the error names its index.
        if (entry.dashProperty != -1) {
            const auto* dash = FindById(dashes, entry.dashProperty);
            if (!dash)
                return DataError(
                    source, at + ".dashProperty",
                    std::to_string(entry.dashProperty) + " names no entry of $.dashProperties");
            // Copies the shared_ptr, not the style: two vocations with dashProperty 2 point to the
            // same object.
            vocation->dashProperty = *dash;
        }
        if (entry.teleportProperty != -1) {
            const auto* style = FindById(result.teleportProperties, entry.teleportProperty);
            if (!style)
                return DataError(source, at + ".teleportProperty",
                                 std::to_string(entry.teleportProperty) +
                                     " names no entry of $.teleportProperties");
            vocation->teleportProperty = *style;
        }
        // The two strings are moved out of the entry, which is not read again after this round of
        // the loop.
        vocation->nameHash = std::move(entry.nameHash);
        vocation->descriptionHash = std::move(entry.descriptionHash);
        vocation->icon = entry.icon;
        vocation->rectData = entry.rectData;
        vocation->inventoryId = entry.inventoryId;
        vocation->vocation = entry.vocation;
        vocation->isDefault = entry.isDefault;
        vocation->idleAnimationId = entry.idleAnimationId;
        vocation->runAnimationId = entry.runAnimationId;
        vocation->chargeAnimationId = entry.chargeAnimationId;
        result.vocations.push_back(std::move(vocation));
    }
    return result;
}
