#include "world/VocationLoader.h"

#include <string>
#include <utility>

#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"
#include "world/VocationProperty.h"

using platform::DataError;
using platform::Error;
using platform::Result;

namespace {

struct VocationsFile {
    std::vector<VocationProperty> vocations;

    template <class V>
    void Fields(V& v) {
        v("vocations", vocations);
    }
};

}  // namespace

Result<VocationData> LoadVocations(const std::filesystem::path& file,
                                   const platform::AssetManifest* assets) {
    auto read = platform::LoadCheckedFile<VocationsFile>(file, assets);
    if (!read) return Error{read.ErrorMessage()};
    VocationsFile& data = read.Value();
    const std::string source = file.string();
    if (auto r = platform::CheckUnique(
            data.vocations, [](const VocationProperty& v) { return v.vocation; }, source,
            "$.vocations", "vocation");
        !r)
        return Error{r.ErrorMessage()};
    bool anyDefault = false;
    VocationData result;
    for (size_t i = 0; i < data.vocations.size(); ++i) {
        VocationProperty& entry = data.vocations[i];
        const std::string at = "$.vocations[" + std::to_string(i) + "]";
        if (entry.vocation == Vocation::None)
            return DataError(source, at + ".vocation", "is 0, which is no vocation");
        // A vocation that is neither free nor unlocked by an item could never be chosen.
        if (!entry.isDefault && entry.inventoryId <= 0)
            return DataError(source, at + ".inventoryId",
                             "is " + std::to_string(entry.inventoryId) +
                                 ": a vocation that is not a default needs the item that unlocks "
                                 "it");
        anyDefault = anyDefault || entry.isDefault;
        result.vocations.push_back(std::make_shared<const VocationProperty>(std::move(entry)));
    }
    // A new slot takes the first vocation when the player has no choice; some must be free.
    if (!anyDefault) return DataError(source, "$.vocations", "has no vocation with isDefault true");
    return result;
}
