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

// A named layer: the authored data gives each layer the game uses its name and number.
struct NamedLayer {
    std::string name;
    int number = -1;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("number", number);
    }
};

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

// The authored physics set-up of a scene: gravity, the layers' names, which layer pairs meet, and
// which layers the queries leave out when given mask 0.
struct PhysicsSettings2D {
    Vector2 gravity{0, -9.81f};
    std::vector<NamedLayer> layers;
    std::vector<LayerCollisionRule> collisions;
    std::vector<std::string> defaultQueryExcludes;

    template <class V>
    void Fields(V& v) {
        v("gravity", gravity);
        v("layers", layers);
        v("collisions", collisions);
        v("defaultQueryExcludes", defaultQueryExcludes);
    }
};

// The 32 numbered layers, the names the authored data gives them, the collision matrix and the
// default query mask.
class PhysicsLayers2D {
public:
    static constexpr int kCount = 32;

    // No layer named, every pair meets, every layer is queried.
    PhysicsLayers2D();
    // Builds the names and the matrix from authored settings; a layer number out of range, a name
    // or number given twice, or an unknown layer name is an error naming `source` and the JSON
    // path.
    static Result<PhysicsLayers2D> FromSettings(const PhysicsSettings2D& settings,
                                                std::string_view source);

    // The layer's number, or -1 for a name no layer has.
    int NameToLayer(std::string_view name) const;
    // The layer's name; empty for an unnamed or out-of-range layer.
    std::string_view LayerToName(int layer) const;
    // Bit n set for each named layer n; unknown names add nothing.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    bool Collide(int layerA, int layerB) const;
    // The mask a query uses when given 0.
    uint32_t DefaultQueryMask() const { return defaultQueryMask_; }
    uint32_t ResolveQueryMask(uint32_t mask) const { return mask ? mask : defaultQueryMask_; }

private:
    std::array<std::string, kCount> names_{};
    std::array<uint32_t, kCount> meets_{};
    uint32_t defaultQueryMask_ = ~0u;
};

// Reads and checks the physics set-up file.
Result<PhysicsSettings2D> LoadPhysicsSettings(const std::filesystem::path& file);

}  // namespace platform
