/*
 * Lends out rotation points and takes them back, with `enabled` marking which are in use.
 * RequestPivot sets it and parents the pivot under the target; DisablePivot clears it and detaches
 * the pivot.
 */
#include "techniques/PivotPooling.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

CustomPivot* PivotPooling::RequestPivot(platform::Vector2 atPosition, platform::Transform* target) {
    CustomPivot* pivot = nullptr;
    for (const auto& entry : poolData)
        if (CustomPivot* candidate = entry.Get(); candidate && !candidate->enabled) {
            pivot = candidate;
            break;
        }
    if (!pivot) {
        // A pivot destroyed with its holder leaves no entry behind.
        std::erase_if(poolData, [](const platform::Handle<CustomPivot>& p) { return !p; });
        platform::GameObject* object =
            platform::GameObject::Create(kNamePrefix + std::to_string(createIndex));
        // Counts pivots created, not entries held, so names are not reused: after two pivots, one
        // since destroyed, the next is "Pivot: 3".
        ++createIndex;
        pivot = object->AddComponent<CustomPivot>();
        poolData.emplace_back(pivot);
    }
    pivot->enabled = true;
    reference = pivot;
    pivot->transform->SetParent(target, false);
    pivot->transform->SetLocalPosition({atPosition.x, atPosition.y, 0});
    return pivot;
}

void PivotPooling::DisablePivot(CustomPivot* data) {
    if (!data) return;
    data->enabled = false;
    data->transform->SetParent(nullptr, true);
}
