#pragma once

#include "records/BasePropertyConfiguration.h"

// An art configuration shown for a time: the coloured explosion of a shot.
struct EffectPropertyConfiguration : BasePropertyConfiguration {
    float destroyTime = 0;

    template <class V>
    void Fields(V& v) {
        BasePropertyConfiguration::Fields(v);
        v("destroyTime", destroyTime);
    }
};
