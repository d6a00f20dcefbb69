#pragma once

// Room physics: a Box2D world per scene behind our own bodies, colliders, layers, contact
// messages and queries. No Box2D header leaves the room's sources.

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Result.h"

namespace platform {

// One row of the authored collision matrix: the layers `layer` never meets (both ways).
struct LayerCollisionRule {
    std::string layer;
    std::vector<std::string> ignores;

    template <class V>
    void Fields(V& v) {
        v("layer", layer);
        v("ignores", ignores);
    }
};

// The authored physics set-up of a scene: gravity, which layer pairs meet, and which layers the
// queries leave out when given mask 0.
struct PhysicsSettings2D {
    Vector2 gravity{0, -9.81f};
    std::vector<LayerCollisionRule> collisions;
    std::vector<std::string> defaultQueryExcludes;

    template <class V>
    void Fields(V& v) {
        v("gravity", gravity);
        v("collisions", collisions);
        v("defaultQueryExcludes", defaultQueryExcludes);
    }
};

// The 32 numbered layers, their fixed names, the collision matrix and the default query mask.
class PhysicsLayers2D {
public:
    static constexpr int kCount = 32;
    static constexpr int kDeath = 9;

    // Every pair meets, every layer is queried.
    PhysicsLayers2D();
    // Builds the matrix from authored settings; an unknown layer name is an error naming `source`
    // and the JSON path.
    static Result<PhysicsLayers2D> FromSettings(const PhysicsSettings2D& settings,
                                                std::string_view source);

    // The layer's number, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed or out-of-range layer.
    static std::string_view LayerToName(int layer);
    // Bit n set for each named layer n; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    bool Collide(int layerA, int layerB) const;
    // The mask a query uses when given 0.
    uint32_t DefaultQueryMask() const { return defaultQueryMask_; }
    uint32_t ResolveQueryMask(uint32_t mask) const { return mask ? mask : defaultQueryMask_; }

private:
    std::array<uint32_t, kCount> meets_{};
    uint32_t defaultQueryMask_ = ~0u;
};

// Reads and checks the physics set-up file.
Result<PhysicsSettings2D> LoadPhysicsSettings(const std::filesystem::path& file);

}  // namespace platform
