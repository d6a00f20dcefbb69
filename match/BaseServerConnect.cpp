/*
 * Finds the scene's server choice, flattens host groups into list rows, and delays actions until
 * the dialog is at rest.
 */
#include "match/BaseServerConnect.h"

#include "core/Orvane.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "ui/FlexibleWindow.h"

namespace {
platform::EngineHandle<BaseServerConnect> gInstance;
}

BaseServerConnect* BaseServerConnect::Instance() {
    // A failed search is not remembered, so the next call looks again.
    if (!gInstance) gInstance = platform::GameObject::FindObjectOfType<BaseServerConnect>();
    return gInstance.Get();
}

std::vector<ServerObject> BaseServerConnect::GetServerObject(
    const std::vector<HostObject>& hostDatabase) const {
    std::vector<ServerObject> rows;
    for (const auto& group : hostDatabase)
        for (const auto& host : group.hostList)
            rows.push_back({group.country, group.icon, host.ipToConnect, host.port});
    return rows;
}

// Runs at once without a dialog or when it is still; otherwise it waits and tests again, as often
// as needed. If this object goes away meanwhile, the action is dropped.
void BaseServerConnect::WhenStill(std::function<void()> action) {
    FlexibleWindow* dialog = FlexibleWindow::instance.Get();
    if (!dialog || !dialog->OnAnimation) {
        if (action) action();
        return;
    }
    platform::Handle<BaseServerConnect> self(this);
    StartWait(0, [self, action = std::move(action)] {
        if (BaseServerConnect* choice = self.Get()) choice->WhenStill(action);
    });
}
