#include "world/WorldContent.h"

ContentModule WorldContentModule() {
    return {};
}
