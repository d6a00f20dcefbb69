/*
 * Returns a value-initialised ContentModule, with nothing filled in here.
 */
#include "social/SocialContent.h"
#include "core/GameContent.h"

ContentModule SocialContentModule() {
    return {};
}
