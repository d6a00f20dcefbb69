#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/ColorObject.h"
#include "techniques/UserTechniqueData.h"

class BasePlayerInstance;
class CharacterHelper;
class CustomPivot;
class OpponentController;
class OutfitComponent;
class TechniqueComponent;
class TechniqueSettings;
struct TechniqueProperty;

// Another player's techniques on its copy: the owner's casting calls, relayed by the server, are
// replayed here. The copy shows the cast animations with their effect sprite and helper figure,
// turns its figure, launches the same shots from the received launch data (not as its owner's,
// so that this client's fighter is hurt by them through its own hit detection), turns them and
// takes them away when the owner ends its step. What comes from the peer is checked: a launch of
// settings the copy's race does not have, or colours that are not a list of whole numbers, is
// refused with a line in the log; a shot look or a palette colour that does not exist is left
// out with a line, and the replay goes on.
class OpponentTechnique : public platform::Behaviour {
public:
    // A shot kept for the owner's cast, with the launch it was kept for: once the pool has taken
    // the object back and handed it to another launch, the entry no longer refers to it.
    struct KeptShot {
        platform::Handle<TechniqueComponent> shot;
        uint32_t launch = 0;
        bool Current() const;
    };

    OpponentController* _controller = nullptr;
    BasePlayerInstance* _instance = nullptr;
    std::vector<KeptShot> instantiateData;
    const TechniqueProperty* propertyReference = nullptr;
    platform::Handle<OutfitComponent> effectComponent;
    std::shared_ptr<const ::TechniqueSettings> techniqueSettings;
    UserTechniqueData userTechniqueData;
    int targetDirection = 1;
    platform::Vector2 moveDirection{1, 0};
    platform::Handle<CustomPivot> userPivot;
    std::vector<ColorObject> colorReference;
    std::vector<int> techniqueColor;
    bool isRotated = false;
    bool RequestFinishTechnique = false;
    platform::WaitHandle finishTechniqueRoutine;
    platform::Handle<CharacterHelper> characterHelper;

    // "OnSyncTechnique": the owner launched a shot.
    void RequestTechnique(int techniqueId, int networkTechniqueIndex,
                          platform::Vector2 targetPosition, platform::Vector2 moveDirection,
                          int propertyIndex, int colorIndex, int direction, float rotateAngle,
                          const std::string& techniqueColorData, int characterHelperId);
    // "OnSyncAnimation": a cast animation, its effect and its helper figure (from id 0 on).
    void SyncAnimation(const std::string& hash, int effectId, bool enableAura,
                       const std::string& techniqueColorData, int characterHelperId);
    // "OnSyncRotation"; refused while a rotation is held.
    void Rotate(platform::Vector2 rotatePointPosition, float angle, int direction);
    // "OnResetRotation".
    void DisablePivot();
    // "OnFinishTechniqueImmediatly": the owner's step ended; with compensation its shots go after
    // the copy controller's compensation time.
    void FinishTechniqueImmediatly(bool useCompensation, int networkTechniqueIndex);
    void FinishTechnique(int networkTechniqueIndex);
    // "OnCancelTechnique": the effect sprite goes; the helper figure stays.
    void RequestCancelTechnique();
    // "OnForceDisposeHelper".
    void DisposeHelper();
    // "OnOverrideTechniqueDirection": the kept shots of that launch record the direction.
    void OverrideTechniqueDirection(int networkTechniqueId, int targetDirection);
    // "OnStopTechnique".
    void DisableTechniques();
    // The copy died or goes: its shots, helper figure and effect sprite go with it.
    void OnDeath();

    // Reads a JSON array of whole numbers ("[3,0,7]"); false for anything else.
    static bool ParseColors(const std::string& text, std::vector<int>& colors);

protected:
    void OnDestroy() override;

private:
    // The palette entries of `colors`; positions outside the palette are left out (logged).
    std::vector<ColorObject> PaletteEntries(std::vector<int>& colors) const;
    // The transform the copy's figure is drawn under, or none.
    platform::Transform* RendererObject() const;
    void GiveBackEffect();
    void ReleaseShot(TechniqueComponent* shot);
};
