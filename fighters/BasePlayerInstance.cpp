#include "fighters/BasePlayerInstance.h"

void BasePlayerInstance::ConfigureCombat(int nextLayer) {
    // The low five bits are the number modulo 32, negative numbers included.
    combatLayer |= uint32_t{1} << (static_cast<uint32_t>(nextLayer) & 31u);
}
