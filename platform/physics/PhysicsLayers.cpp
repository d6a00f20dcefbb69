#include "platform/physics/PhysicsLayers.h"

#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"

namespace platform {

namespace {

// The layers the game gives a number to; the rest stay unnamed.
// clang-format off
constexpr std::array<std::string_view, PhysicsLayers2D::kCount> kLayerNames = {
    "Default",   "",        "IgnoreQueries",
    "",          "",        "",
    "",          "",        "",
    "Death",     "Fighter", "",
    "T1",        "T2",      "",
    "",          "Copy",    "",
    "LobbyShot", "Dead",    "Translucent",
    "T1Shot",    "T2Shot",  "",
    "LocalShot", "RemoteShot", "",
    "Teleport",  "",        "",
    "PipeJump",  ""};
// clang-format on

}  // namespace

PhysicsLayers2D::PhysicsLayers2D() {
    meets_.fill(~0u);
}

Result<PhysicsLayers2D> PhysicsLayers2D::FromSettings(const PhysicsSettings2D& settings,
                                                      std::string_view source) {
    PhysicsLayers2D layers;
    const std::string file(source);
    auto lookup = [&](const std::string& name, const std::string& path) -> Result<int> {
        int layer = NameToLayer(name);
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

int PhysicsLayers2D::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (kLayerNames[i] == name) return i;
    return -1;
}

std::string_view PhysicsLayers2D::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? kLayerNames[layer] : std::string_view{};
}

uint32_t PhysicsLayers2D::GetMask(std::initializer_list<std::string_view> names) {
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
