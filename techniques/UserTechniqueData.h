#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "records/ColorObject.h"
#include "records/TechniqueRenderer.h"
#include "records/TechniqueSettings.h"

struct TechniqueInstantiateParam;

// The launch record of one shot. The property is borrowed from the settings' renderer, which the
// record keeps alive.
struct UserTechniqueData {
    platform::Vector2 InstantiatePos;
    int PropertyIndex = 0;
    const TechniqueProperty* Property = nullptr;
    std::shared_ptr<const ::TechniqueSettings> TechniqueSettings;
    // +1 right, -1 left.
    int Direction = 0;
    // Initial move direction; the speed comes from the settings.
    platform::Vector2 MoveDirection;
    // Alternative colour index; also picks the variant of the explosion.
    int ColorIndex = 0;
    // Degrees.
    float rotateAngle = 0;
    std::vector<ColorObject> colorObject;

    UserTechniqueData() = default;
    UserTechniqueData(platform::Vector2 instantiatePos,
                      std::shared_ptr<const ::TechniqueSettings> settings,
                      const TechniqueProperty* property, int propertyIndex, int colorIndex,
                      platform::Vector2 moveDirection, int direction, float angle,
                      std::vector<ColorObject> colors)
        : InstantiatePos(instantiatePos),
          PropertyIndex(propertyIndex),
          Property(property),
          TechniqueSettings(std::move(settings)),
          Direction(direction),
          MoveDirection(moveDirection),
          ColorIndex(colorIndex),
          rotateAngle(angle),
          colorObject(std::move(colors)) {}
};

// One position of a wave launch.
struct BaseTechniqueData {
    const TechniqueProperty* Property = nullptr;
    // Written after construction.
    int TechniquePropertyIndex = 0;
    platform::Vector2 Position;
    int Direction = 0;
    int ColorIndex = 0;

    BaseTechniqueData() = default;
    BaseTechniqueData(const TechniqueProperty* property, int propertyIndex,
                      platform::Vector2 position, int direction, int colorIndex)
        : Property(property),
          TechniquePropertyIndex(propertyIndex),
          Position(position),
          Direction(direction),
          ColorIndex(colorIndex) {}
};

// One entry of a multiple launch; every field may be written after construction.
struct MultipleTechniqueData {
    platform::Vector2 Position;
    const TechniqueInstantiateParam* InstantiateParam = nullptr;
    const ::TechniqueProperty* TechniqueProperty = nullptr;
    int TechniquePropertyIndex = 0;
    int ColorIndex = 0;

    MultipleTechniqueData() = default;
    MultipleTechniqueData(platform::Vector2 position,
                          const TechniqueInstantiateParam* instantiateParam,
                          const ::TechniqueProperty* property, int propertyIndex, int colorIndex)
        : Position(position),
          InstantiateParam(instantiateParam),
          TechniqueProperty(property),
          TechniquePropertyIndex(propertyIndex),
          ColorIndex(colorIndex) {}
};
