/*
 * Describes a circle and a box side by side, with a type that selects between them. FloorOffset
 * turns the selected shape into a height, and Fields passes the settings, nested shapes included,
 * to a visitor under string keys.
 */
#pragma once

#include "platform/engine/Math.h"
#include "records/TechniqueEnums.h"

struct BoxColliderSettings {
    platform::Vector2 offset;
    platform::Vector2 size;

    template <class V>
    void Fields(V& v) {
        v("offset", offset);
        v("size", size);
    }
};

// The collider shape of a shot.
struct ColliderProperties {
    struct CircleColliderSettings {
        platform::Vector2 offset;
        float radius = 0;

        template <class V>
        void Fields(V& v) {
            v("offset", offset);
            v("radius", radius);
        }
    };

    bool dynamic = false;
    ::Aligment aligment{};
    platform::Vector2 colliderPadding;
    ColliderType type = ColliderType::Circle;
    CircleColliderSettings circleCollider;
    BoxColliderSettings boxCollider;

    bool Dynamic() const { return dynamic; }
    ::Aligment Aligment() const { return aligment; }
    platform::Vector2 ColliderPadding() const { return colliderPadding; }
    ColliderType Type() const { return type; }
    const CircleColliderSettings& CircleCollider() const { return circleCollider; }
    const BoxColliderSettings& BoxCollider() const { return boxCollider; }
    // How far above the floor a floor-targeted launch point goes: half the box's height, else
    // the radius, plus a little.
    float FloorOffset() const {
        // A type other than Box uses the circle radius. A box 0.4 high gives 0.2, so 0.25 is
        // returned; a circle of radius 0.4 gives 0.45. The shape's own offset is not counted.
        float half = type == ColliderType::Box ? boxCollider.size.y / 2 : circleCollider.radius;
        return half + 0.05f;
    }

    template <class V>
    void Fields(V& v) {
        v("dynamic", dynamic);
        v("aligment", aligment);
        v("colliderPadding", colliderPadding);
        v("type", type);
        // Both shapes are visited whatever the type, so the unselected one is kept too.
        v("circleCollider", circleCollider);
        v("boxCollider", boxCollider);
    }
};
