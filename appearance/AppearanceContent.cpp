#include "appearance/AppearanceContent.h"

ContentModule AppearanceContentModule() {
    return {};
}
