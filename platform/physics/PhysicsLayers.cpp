/*
 * Turns the authored layer names, collision rules and query exclusions into lookup tables: a name
 * per layer number, a 32-bit row per layer whose bit n says whether it meets layer n, and one
 * default query mask. FromSettings stores the names first, because the rules and exclusions refer
 * to layers by name. LoadPhysicsSettings runs the same build as a check but hands back the
 * settings, so whoever applies them builds the tables again.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"

namespace platform {

PhysicsLayers2D::PhysicsLayers2D() {
    // Every bit starts set, so the rules in FromSettings just clear bits.
    meets_.fill(~0u);
}

Result<PhysicsLayers2D> PhysicsLayers2D::FromSettings(const PhysicsSettings2D& settings,
                                                      std::string_view source) {
    PhysicsLayers2D layers;
    const std::string file(source);
    for (size_t i = 0; i < settings.layers.size(); ++i) {
        const NamedLayer& named = settings.layers[i];
        std::string path = "$.layers[" + std::to_string(i) + "]";
        // Checked before the number serves as an index; an entry left at its default of -1 is
        // refused here.
        if (named.number < 0 || named.number >= kCount)
            return DataError(file, path + ".number",
                             std::to_string(named.number) + " is no layer (0 to 31)");
        // An empty string marks a free slot in names_, so a layer stored with one would still look
        // unnamed.
        if (named.name.empty()) return DataError(file, path + ".name", "a layer needs a name");
        if (layers.NameToLayer(named.name) >= 0)
            return DataError(file, path + ".name", "'" + named.name + "' names another layer");
        if (!layers.names_[named.number].empty())
            return DataError(file, path + ".number",
                             "layer " + std::to_string(named.number) + " is named '" +
                                 layers.names_[named.number] + "' already");
        layers.names_[named.number] = named.name;
    }
    // Searches the names stored by the loop above, so that loop has to finish first.
    auto lookup = [&](const std::string& name, const std::string& path) -> Result<int> {
        int layer = layers.NameToLayer(name);
        if (layer < 0) return DataError(file, path, "'" + name + "' names no layer");
        return layer;
    };
    for (size_t i = 0; i < settings.collisions.size(); ++i) {
        const LayerCollisionRule& rule = settings.collisions[i];
        std::string path = "$.collisions[" + std::to_string(i) + "]";
        auto layer = lookup(rule.layer, path + ".layer");
        if (!layer) return Error{layer.ErrorMessage()};
        for (size_t j = 0; j < rule.ignores.size(); ++j) {
            auto other = lookup(rule.ignores[j], path + ".ignores[" + std::to_string(j) + "]");
            if (!other) return Error{other.ErrorMessage()};
            // Both rows are cleared to keep the matrix symmetric: layer 3 ignoring layer 5 clears
            // bit 5 of row 3 and bit 3 of row 5.
            layers.meets_[layer.Value()] &= ~(1u << other.Value());
            layers.meets_[other.Value()] &= ~(1u << layer.Value());
        }
    }
    for (size_t i = 0; i < settings.defaultQueryExcludes.size(); ++i) {
        auto layer = lookup(settings.defaultQueryExcludes[i],
                            "$.defaultQueryExcludes[" + std::to_string(i) + "]");
        if (!layer) return Error{layer.ErrorMessage()};
        layers.defaultQueryMask_ &= ~(1u << layer.Value());
    }
    return layers;
}

int PhysicsLayers2D::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, and an empty name would match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

// The view points into names_, so it must not outlive this object.
std::string_view PhysicsLayers2D::LayerToName(int layer) const {
    return layer >= 0 && layer < kCount ? std::string_view(names_[layer]) : std::string_view{};
}

// Names on layers 2 and 5 give 4 + 32 = 36. If no name is known the result is 0, which
// ResolveQueryMask reads as a request for the default mask.
uint32_t PhysicsLayers2D::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

bool PhysicsLayers2D::Collide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kCount || layerB < 0 || layerB >= kCount) return false;
    return (meets_[layerA] >> layerB) & 1u;
}

Result<PhysicsSettings2D> LoadPhysicsSettings(const std::filesystem::path& file) {
    auto settings = LoadCheckedFile<PhysicsSettings2D>(file, nullptr);
    if (!settings) return settings;
    // The matrix is checked by building it once.
    if (auto built = PhysicsLayers2D::FromSettings(settings.Value(), file.string()); !built)
        return Error{built.ErrorMessage()};
    return settings;
}

}  // namespace platform
