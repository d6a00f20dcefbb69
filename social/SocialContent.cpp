#include "social/SocialContent.h"

ContentModule SocialContentModule() {
    return {};
}
