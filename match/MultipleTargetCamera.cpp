/*
 * Keeps a camera on the padded bounding box of its live targets. LateUpdate measures the box,
 * centres on it and then moves the orthographic size towards half the height needed to fit it. The
 * position is set before the zoom is chosen, because the viewport test depends on where the camera
 * stands.
 */
#include "match/MultipleTargetCamera.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"

using platform::Vector3;

void MultipleTargetCamera::Awake() {
    camera = GetComponent<platform::Camera>();
}

void MultipleTargetCamera::LateUpdate() {
    platform::Camera* view = camera.Get();
    if (!view) return;
    // The bounds start inverted, so the first live target sets all four.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (const auto& target : targets) {
        const platform::GameObject* object = target.Get();
        if (!object) continue;
        Vector3 at = object->transform.Position();
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
        any = true;
    }
    // No target left: the camera stays where it is.
    if (!any) return;
    minX -= boundingBoxPadding;
    maxX += boundingBoxPadding;
    minY -= boundingBoxPadding;
    maxY += boundingBoxPadding;
    transform->SetPosition({(minX + maxX) / 2, (minY + maxY) / 2, -10});

    // Wider than high on screen: the width decides the size.
    Vector3 corner = view->WorldToViewportPoint({maxX, maxY, 0});
    const float width = maxX - minX, height = maxY - minY;
    const float aspect = view->Aspect();
    // Two targets 28 apart at one height give a padded box of 32 by 4. At an aspect of 1.6 the
    // width decides: 32 / 1.6 / 2 = 10, against 2 from the height.
    const float wanted = (corner.x >= corner.y && aspect > 0 ? width / aspect : height) / 2;
    const float size = platform::Mathf::Lerp(view->orthographicSize, wanted,
                                             platform::Time::DeltaTime() * zoomSpeed);
    view->orthographicSize = std::max(size, minimumOrthographicSize);
}
