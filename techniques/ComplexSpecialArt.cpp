/*
 * Dresses a beam shot and keeps its line in step with the flight. Configure takes the origin and
 * head pieces, sets up the line and hands two callbacks to the shot's component and movement; from
 * then on OnMoveOrigin moves point 0 of the line, and OnMovement casts for fighters and moves
 * point 1. Dispose gives the pieces back but leaves the callbacks registered, so the next
 * Configure on the same object can go on using them.
 */
#include "techniques/ComplexSpecialArt.h"

#include "appearance/OutfitComponent.h"
#include "fighters/ControllerCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "records/TechniqueSettings.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueMovement.h"

using platform::Vector2;

namespace {

// A null transform counts as the point (0, 0); the depth is dropped.
Vector2 At(const platform::Transform* t) {
    platform::Vector3 p = t ? t->Position() : platform::Vector3{};
    return {p.x, p.y};
}

}  // namespace

std::vector<platform::Material> ComplexSpecialArt::GetMaterialData(
    const RendererBlastSettings& settings) {
    std::vector<platform::Material> materials;
    materials.reserve(settings.material.size());
    for (const BlastMaterialSettings& entry : settings.material)
        materials.push_back(entry.material);
    return materials;
}

void ComplexSpecialArt::Configure(const TechniqueSettings& settings,
                                  const UserTechniqueData& record, int /*layer*/,
                                  int /*colorIndex*/) {
    // Pieces of the previous launch go back first, ahead of the early return, so a record without
    // a Property leaves none of them showing.
    GiveBack(baseComponent);
    GiveBack(headComponent);
    userTechniqueData = record;
    colorObject = record.colorObject;
    if (!record.Property) return;
    const TechniqueProperty& property = *record.Property;
    const TechniqueArtProperty& art = property.artConfig;

    // The pooled shot keeps its beam step from one launch to the next; only a change of whether
    // it follows its fighter makes it anew. The art, the hub and the movement live and go with
    // the one shot object.
    const bool follow = settings.flySettings.forceUserFly;
    if (components && (!registered_ || follow != followsOwner_)) {
        components->OnUserMovement = [this](Vector2 position) { OnMoveOrigin(position); };
        if (TechniqueMovement* movement = components->movement)
            movement->RegisterEvent([this](Vector2 position) { OnMovement(position); }, follow);
        registered_ = true;
        followsOwner_ = follow;
    }

    baseComponent =
        TakePiece(art.configuration, colorObject, baseRenderer ? baseRenderer->transform : nullptr);
    headComponent = TakePiece(art.blastRenderer.configuration, colorObject, headTransform);
    RendererComponent = baseComponent;

    if (platform::LineRenderer* line = lineRenderer) {
        const auto& wanted = art.blastRenderer.material;
        // The material list is replaced only when it differs; comparing sizes first keeps the
        // index inside both lists.
        bool same = line->materials.size() == wanted.size();
        for (size_t i = 0; same && i < wanted.size(); ++i)
            same = line->materials[i] == wanted[i].material;
        if (!same) line->materials = GetMaterialData(art.blastRenderer);
        // Colours are rebuilt for each launch, since the palette comes with the record: one per
        // material in the same order, taken from the first colour object, or white when the record
        // has none.
        line->materialColors.clear();
        for (const BlastMaterialSettings& entry : art.blastRenderer.material)
            line->materialColors.push_back(
                colorObject.empty() ? platform::Color::White()
                                    : colorObject.front().GetColorByIndex(entry.rendererLayer));
        line->SetWidth(property.blastSettings.startWidth, property.blastSettings.endWidth);
        line->sortingOrder = kLineOrder;
        line->useWorldSpace = true;
        line->SetPositionCount(2);
        // Both ends begin at the launch point, so the line has no length until the movement
        // callbacks pull them apart.
        line->SetPosition(0, {record.InstantiatePos.x, record.InstantiatePos.y, 0});
        line->SetPosition(1, {record.InstantiatePos.x, record.InstantiatePos.y, 0});
    }
    TechniqueConfiguration* configuration = components ? components->configuration : nullptr;
    if (platform::Transform* head = configuration ? configuration->specialHeadTransform : nullptr)
        head->SetLocalPosition({property.blastSettings.startPositionX, 0, 0});

    const TechniqueRenderer& renderer = settings.techniqueRenderer;
    platform::Transform* origin = baseRenderer ? baseRenderer->transform : nullptr;
    if (renderer.rotateTechnique || renderer.rotateByJoystickAngle) {
        // Not multiplied by the facing: the shot's own scale mirrors it.
        if (origin) origin->SetLocalRotationZ(record.rotateAngle);
        // Remembered for a later launch of this object: one without rotation then turns the origin
        // back to 0 instead of inheriting the old angle.
        rotated = true;
    } else if (rotated) {
        if (origin) origin->SetLocalRotationZ(0);
        rotated = false;
    }
}

void ComplexSpecialArt::Dispose() {
    GiveBack(baseComponent);
    GiveBack(headComponent);
    // This handle is a copy of baseComponent made in Configure, so it is cleared along with the
    // piece it named.
    RendererComponent = {};
}

void ComplexSpecialArt::OverridePosition(Vector2 target) {
    if (components && components->movement) components->movement->OverridePosition(target);
}

void ComplexSpecialArt::OnMoveOrigin(Vector2 /*position*/) {
    if (!lineRenderer || !baseRenderer) return;
    Vector2 origin = At(baseRenderer->transform);
    lineRenderer->SetPosition(0, {origin.x, origin.y, 0});
}

void ComplexSpecialArt::OnMovement(Vector2 position) {
    TechniqueConfiguration* configuration = components ? components->configuration : nullptr;
    if (baseRenderer && configuration && configuration->specialHeadTransform) {
        // The cast runs between the drawn origin and head as they stand now, while the line's end
        // is set from `position` afterwards. A hit object without a ControllerCollider costs
        // nothing, and the line's end moves even when there was nothing to cast between.
        Vector2 from = At(baseRenderer->transform);
        Vector2 to = At(configuration->specialHeadTransform);
        platform::RaycastHit2D hit =
            platform::Physics2D::Linecast(from, to, mask, configuration->specialObject);
        if (hit && hit.gameObject)
            if (auto* victim = hit.gameObject->GetComponent<ControllerCollider>())
                victim->OnColliderTrailTechnique(components, hit.point, 0, this);
    }
    if (lineRenderer) lineRenderer->SetPosition(1, {position.x, position.y, 0});
}
