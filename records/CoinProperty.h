/*
 * Holds one currency's display data, read through const getters and handed field by field to a
 * visitor through Fields.
 */
#pragma once

#include <string>

#include "platform/content/Assets.h"
#include "records/ItemEnums.h"

// The look of one currency.
struct CoinProperty {
    // Starts as 0, which matches no CoinType enumerator and fails IsDefinedValue.
    CoinType type{};
    platform::Sprite icon;
    std::string coinName;
    std::string textHash;

    CoinType Type() const { return type; }
    const platform::Sprite& Icon() const { return icon; }
    const std::string& Name() const { return coinName; }
    const std::string& TextHash() const { return textHash; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("icon", icon);
        v("coinName", coinName);
        v("textHash", textHash);
    }
};
