#include "ui/FlexibleToggle.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"

void FlexibleToggle::Configure(const ToggleSettings& data) {
    // Showing the requested state is not a change the caller asked to hear about.
    if (platform::Toggle* control = toggle.Get()) control->SetIsOnWithoutNotify(data.IsOn());
    if (platform::Text* label = tittle_text.Get()) label->text = data.Tittle();
    settings = data;
    Show();
}

void FlexibleToggle::Clear() {
    settings = ToggleSettings();
    if (platform::Text* label = tittle_text.Get()) label->text.clear();
}

void FlexibleToggle::OnTriggerToggle() {
    platform::Toggle* control = toggle.Get();
    if (!control || !settings.onToggle) return;
    auto handler = settings.onToggle;
    handler(control->IsOn());
}
