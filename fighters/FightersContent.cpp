#include "fighters/FightersContent.h"

ContentModule FightersContentModule() {
    return {};
}
