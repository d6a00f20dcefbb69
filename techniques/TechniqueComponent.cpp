/*
 * Re-parents a shot's root object, and tells the pool, when there is one, to drop a shot that is
 * being destroyed.
 */
#include "techniques/TechniqueComponent.h"

#include "platform/engine/GameObject.h"
#include "records/ColorObject.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniquePooling.h"

void TechniqueComponent::SetChild(platform::Transform* parent) {
    if (configuration && configuration->specialObject)
        configuration->specialObject->transform.SetParent(parent, true);
}

void TechniqueComponent::OnDestroy() {
    if (TechniquePooling* pool = TechniquePooling::instance()) pool->RemoveTechnique(this);
}
