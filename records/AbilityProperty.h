/*
 * Holds one ability's unlock and display data as a plain record: a visitor given to Fields reaches
 * the members under their keys, and other code can read them through const accessors.
 */
#pragma once

#include <string>
#include <vector>

#include "records/CustomRectData.h"
#include "records/ItemEnums.h"

// An ability a character slot can equip, unlocked by owning `amount` of the item `licenseId`.
struct AbilityProperty {
    std::string category;
    int type = 0;
    int licenseId = 0;
    int amount = 1;
    int id = 0;
    std::string tittleHash;
    std::string descriptionHash;
    ::IconData iconData;
    std::vector<Vocation> vocationPermission;

    const std::string& Category() const { return category; }
    int Type() const { return type; }
    int LicenseId() const { return licenseId; }
    int Amount() const { return amount; }
    int Id() const { return id; }
    const std::string& TittleHash() const { return tittleHash; }
    const std::string& DescriptionHash() const { return descriptionHash; }
    // The leading :: is needed because this accessor has the same name as the type and hides it
    // inside the struct.
    const ::IconData& IconData() const { return iconData; }
    const std::vector<Vocation>& VocationPermission() const { return vocationPermission; }

    // The keys repeat the member names letter for letter, "tittleHash" included, so data read
    // through them must use that spelling.
    template <class V>
    void Fields(V& v) {
        v("category", category);
        v("type", type);
        v("licenseId", licenseId);
        v("amount", amount);
        v("id", id);
        v("tittleHash", tittleHash);
        v("descriptionHash", descriptionHash);
        v("iconData", iconData);
        v("vocationPermission", vocationPermission);
    }
};
