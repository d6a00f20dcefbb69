/*
 * Plain settings for a shot's collider, with the chosen shape type beside both a circle and a box
 * record. Both records stay present whatever the type is, and Fields passes them to the visitor
 * together with it.
 */
#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Math.h"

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

    // The visitor gets references, so one that writes fills the record in place; the two shape
    // records arrive whole.
    template <class V>
    void Fields(V& v) {
        v("dynamic", dynamic);
        v("aligment", aligment);
        v("colliderPadding", colliderPadding);
        v("type", type);
        v("circleCollider", circleCollider);
        v("boxCollider", boxCollider);
    }
};
