#include "ui/BaseHUDBar.h"

#include "platform/ui/Text.h"

void BaseHUDBar::SetNickname(const std::string& text) {
    if (nickname) nickname->text = text;
}
