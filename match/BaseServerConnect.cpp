#include "match/BaseServerConnect.h"

#include "core/Orvane.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"

namespace {
platform::EngineHandle<BaseServerConnect> gInstance;
}

BaseServerConnect* BaseServerConnect::Instance() {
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
