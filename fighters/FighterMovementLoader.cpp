/*
 * Loads the movement file and checks values that the JSON types alone cannot guarantee. The
 * template is checked first, which also fills in the layer masks that the probes use later, and
 * then each character is checked against the known races. Checking stops at the first problem,
 * reported with the file and the JSON path, and the loaded data is returned only when everything
 * passes.
 */
#include "fighters/FighterMovementLoader.h"

#include <sstream>

#include "fighters/FighterMovement.h"
#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"
#include "platform/physics/PhysicsLayers.h"
#include "records/PhysicsLayer.h"

using platform::DataError;
using platform::Error;
using platform::Result;

namespace {

struct Checker {
    // The file name that starts each error, shared by all the checks of one load.
    std::string source;

    Result<void> Positive(float value, const std::string& path) const {
        // Zero fails, and so does NaN, because comparing it with 0 yields false.
        if (value > 0) return {};
        std::ostringstream text;
        text << "is " << value << ", must be above 0";
        return DataError(source, path, text.str());
    }
    Result<void> Named(const std::string& name, const std::string& path) const {
        if (!name.empty()) return {};
        return DataError(source, path, "is empty, must name an animation");
    }
    // Works out the mask from the layer names of the list at `listPath`.
    Result<void> Mask(const std::vector<std::string>& names, const std::string& listPath,
                      uint32_t& mask) const {
        // An empty list would leave a mask of 0, a probe that can hit nothing, so it is refused
        // here.
        if (names.empty()) return DataError(source, listPath, "names no layer");
        // Starts from nothing, so a mask left from before cannot add layers.
        mask = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            std::optional<Layer> layer = LayerNamed(names[i]);
            if (!layer)
                return DataError(source, listPath + "[" + std::to_string(i) + "]",
                                 "'" + platform::ShownText(names[i]) + "' names no layer");
            // Names of layers 0 and 3 give 1 | 8 = 9. A name listed twice changes nothing, since
            // its bit is already set.
            mask |= LayerBit(*layer);
        }
        return {};
    }
    Result<void> Layers(GroundRaycastSettings& probe, const std::string& path) const {
        return Mask(probe.raycastLayer, path + ".raycastLayer", probe.mask);
    }
    // A probe whose radius is its size (or its length).
    Result<void> Probe(GroundRaycastSettings& probe, const std::string& path,
                       bool radiusUsed) const {
        if (auto r = Layers(probe, path); !r) return r;
        // Where the radius is not used, its value is left unchecked, so a file may leave it at the
        // default 0.
        if (radiusUsed) return Positive(probe.raycastRadius, path + ".raycastRadius");
        return {};
    }
};

// Takes the template by non-const reference because the probe checks write their masks into it.
// Each later step runs only while `r` is still a success, so the first failure is the one
// returned, and a new check must keep the `if (r)` guard or it would overwrite an earlier error.
Result<void> CheckTemplate(FighterMovementTemplate& t, const Checker& c) {
    const std::string base = "$.localTemplate";
    Result<void> r = c.Probe(t.wallRaycast, base + ".wallRaycast", true);
    ControllerJumpSettings& jump = t.controllerJump;
    const std::string j = base + ".controllerJump";
    if (r) r = c.Probe(jump.groundRaycast, j + ".groundRaycast", true);
    if (r) r = c.Probe(jump.groundEffectRaycast, j + ".groundEffectRaycast", true);
    // This probe and the step probe below need only their layers, hence `false`.
    if (r) r = c.Probe(jump.wallRaycast, j + ".wallRaycast", false);
    if (r) r = c.Probe(jump.groundSettings, j + ".groundSettings", false);
    if (r) r = c.Probe(jump.jumpSettings, j + ".jumpSettings", true);
    if (r) r = c.Named(jump.jumpAnimation, j + ".jumpAnimation");
    if (r) r = c.Positive(jump.wallCheckDistance, j + ".wallCheckDistance");
    if (r)
        r = c.Positive(t.controllerStamina.restaureFrequency,
                       base + ".controllerStamina.restaureFrequency");
    if (r)
        r = c.Positive(t.controllerST.restaureFrequency, base + ".controllerST.restaureFrequency");
    if (r)
        r = c.Named(t.controllerFly.FlyWithoutMovementAnimation,
                    base + ".controllerFly.FlyWithoutMovementAnimation");
    if (r)
        r = c.Named(t.controllerFly.FlyOnMovementAnimation,
                    base + ".controllerFly.FlyOnMovementAnimation");
    // The lock lasts cooldown / frequency seconds, so a frequency of 0 would divide by zero and a
    // cooldown of 0 would give no lock at all.
    auto timer = [&](const LockTimerSettings& lock, const std::string& path) {
        Result<void> checked = c.Positive(lock.cooldown, path + ".cooldown");
        if (checked) checked = c.Positive(lock.frequency, path + ".frequency");
        return checked;
    };
    const std::string dash = base + ".controllerDash";
    // Zero is accepted and makes the dash free. The negated comparison also turns away NaN, which
    // `MP < 0` would let through.
    if (r && !(t.controllerDash.MP >= 0)) r = DataError(c.source, dash + ".MP", "is below 0");
    if (r) r = timer(t.controllerDash.cooldown, dash + ".cooldown");
    ControllerTeleportSettings& teleport = t.controllerTeleport;
    const std::string tp = base + ".controllerTeleport";
    // The teleport keeps its layer names directly rather than in a probe setting, so the mask is
    // worked out without `Probe`.
    if (r) r = c.Mask(teleport.teleportMask, tp + ".teleportMask", teleport.mask);
    if (r) r = c.Positive(teleport.distance, tp + ".distance");
    if (r) r = c.Positive(teleport.raycastDistance, tp + ".raycastDistance");
    if (r && !(teleport.MP >= 0)) r = DataError(c.source, tp + ".MP", "is below 0");
    if (r) r = timer(teleport.cooldown, tp + ".cooldown");
    const DamageProperty& hazard = t.controllerCollider.damageProperty;
    const std::string h = base + ".controllerCollider.damageProperty";
    // A hazard tick without its hurt animation would take life with nothing to show for it.
    if (r) r = c.Named(hazard.AnimationHash, h + ".AnimationHash");
    // Zero passes here, unlike the dash and teleport cooldowns.
    if (r && !(hazard.DamageSettings.cooldown >= 0))
        r = DataError(c.source, h + ".DamageSettings.cooldown", "is below 0");
    return r;
}

Result<void> CheckCharacter(const AttributeData& data, const std::string& path, const Checker& c) {
    constexpr int kFirst = static_cast<int>(AttributeType::Power);
    constexpr int kLast = static_cast<int>(AttributeType::FlyEnergyRate);
    // Counts both ends, which relies on the attribute types from Power to FlyEnergyRate having
    // consecutive values. A type added outside that range is not covered until these bounds
    // change.
    constexpr size_t kCount = kLast - kFirst + 1;
    // The fighter reads its factors by position.
    if (data.attributeData.size() != kCount)
        return DataError(c.source, path + ".attributeData",
                         "has " + std::to_string(data.attributeData.size()) + " entries, needs " +
                             std::to_string(kCount) + " (one per attribute type, in type order)");
    for (size_t i = 0; i < kCount; ++i) {
        const AttributeFactor& factor = data.attributeData[i];
        std::string at = path + ".attributeData[" + std::to_string(i) + "]";
        // Position 2, for example, must hold type kFirst + 2. With the size already fixed, this
        // also rules out duplicate and missing types.
        if (static_cast<int>(factor.Type) != kFirst + static_cast<int>(i))
            return DataError(c.source, at + ".Type",
                             "is " + std::to_string(static_cast<int>(factor.Type)) + ", position " +
                                 std::to_string(i) + " holds type " +
                                 std::to_string(kFirst + static_cast<int>(i)));
        // A factor of 0 is allowed.
        if (factor.value < 0) return DataError(c.source, at + ".value", "is below 0");
    }
    // The loop below would pass an empty list without complaint, so it needs its own check.
    if (data.jumpData.empty())
        return DataError(c.source, path + ".jumpData", "is empty, a fighter needs one jump");
    for (size_t i = 0; i < data.jumpData.size(); ++i)
        if (auto r = c.Positive(data.jumpData[i], path + ".jumpData[" + std::to_string(i) + "]");
            !r)
            return r;
    return {};
}

}  // namespace

Result<FighterMovement> LoadFighterMovement(
    const std::filesystem::path& file, const std::map<std::string, CharacterAttribute>& races) {
    auto movement = platform::LoadCheckedFile<FighterMovement>(file, nullptr);
    if (!movement) return movement;
    Checker checker{file.string()};
    // The error is wrapped anew because a Result<void> is not the type this function returns.
    if (auto r = CheckTemplate(movement->localTemplate, checker); !r)
        return Error{r.ErrorMessage()};
    for (const auto& [name, data] : movement->characters) {
        std::string path = "$.characters." + platform::ShownText(name);
        // Checked before the attributes, so a misspelt race is reported as such rather than
        // through its contents. Characters come in name order, since they are kept in a map.
        if (!races.count(name))
            return DataError(checker.source, path, "names no race of character_attributes.json");
        if (auto r = CheckCharacter(data, path, checker); !r) return Error{r.ErrorMessage()};
    }
    return movement;
}
