#include "economy/EconomyContent.h"
#include "core/GameContent.h"

ContentModule EconomyContentModule() {
    return {};
}
