#include "economy/EconomyContent.h"

ContentModule EconomyContentModule() {
    return {};
}
