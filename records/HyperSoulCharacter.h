/*
 * Extends the base character record with numeric stats, a list of animator controllers, a list of
 * melee combo steps and a nickname. The getters return the lists and the nickname by const
 * reference, and Fields hands base and own data to one visitor.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "records/BaseCharacter.h"
#include "records/ComboProperty.h"
#include "records/LocalTechniqueData.h"

struct ComboProperty;

// A collectible companion character.
struct HyperSoulCharacter : BaseCharacter {
    int attack = 0;
    int defense = 0;
    int speed = 0;
    int range = 0;
    int rarity = 0;
    int probability = 1;
    std::vector<platform::AnimatorController> animation;
    std::vector<ComboProperty> meleeData;
    std::string nickname;

    int Attack() const { return attack; }
    int Defense() const { return defense; }
    int Speed() const { return speed; }
    int Range() const { return range; }
    int Rarity() const { return rarity; }
    int Probability() const { return probability; }
    const std::vector<platform::AnimatorController>& Animation() const { return animation; }
    const std::vector<ComboProperty>& MeleeData() const { return meleeData; }
    const std::string& Nickname() const { return nickname; }

    template <class V>
    void Fields(V& v) {
        // Base fields go first, then this type's own. Fields is a template and cannot be virtual,
        // so a call through a BaseCharacter reference would visit the base part alone.
        BaseCharacter::Fields(v);
        v("attack", attack);
        v("defense", defense);
        v("speed", speed);
        v("range", range);
        v("rarity", rarity);
        v("probability", probability);
        v("animation", animation);
        v("meleeData", meleeData);
        v("nickname", nickname);
    }
};
