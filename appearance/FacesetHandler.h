#pragma once

#include <memory>
#include <vector>

#include "appearance/OutfitPiece.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/FighterEnums.h"
#include "records/OutfitEnums.h"

class OutfitComponentUI;
struct OutfitData;

// A piece whose face images follow the movement state: its type, the look drawn and its colours.
struct Faceset {
    Faceset(ItemType type, std::shared_ptr<const BaseOutfitPiece> owner, const OutfitPiece* piece,
            std::shared_ptr<const std::vector<int>> colors)
        : Type(type), Owner(std::move(owner)), Piece(piece), ColorData(std::move(colors)) {}
    ItemType Type;
    // Keeps the look alive while the portrait shows it.
    std::shared_ptr<const BaseOutfitPiece> Owner;
    const OutfitPiece* Piece;
    std::shared_ptr<const std::vector<int>> ColorData;
};

// The face portrait of the match HUD: the face images of the fighter's pieces, stacked in their
// drawing order, some of them changing with the fighter's movement state.
class FacesetHandler : public platform::Behaviour {
public:
    // Receives the images; the portrait's own object when not set.
    platform::Transform* content = nullptr;
    // The portrait's images, in ascending rank.
    std::vector<platform::Handle<OutfitComponentUI>> componentData;
    std::vector<Faceset> facesetData;

    // Builds the portrait from an outfit list in the looks of `targetTransformation`.
    void ConfigureFaceset(const std::vector<OutfitData>& characterOutfit, int targetTransformation);
    // Switches the images that follow the movement state, and the scene's extra images of it.
    void UpdateFaceset(Movement movement);
    // Gives every image back.
    void Clear();

private:
    void Insert(OutfitComponentUI* image);
    int GetComponentIndex(int relevance) const;
    void AddImages(const FragmentUIElement& element, const OutfitPiece& look,
                   const std::vector<int>& colors, ItemType type);
    void DisableFaceElement(ItemType type);
    void Restack();
};

// The scene's table of extra face images by movement state.
class FacesetManager : public platform::Behaviour {
public:
    std::vector<AdditionalFacesetData> elementData;

    static platform::EngineHandle<FacesetManager> instance;
    static FacesetManager* Instance();

    // The first entry of that movement state, or none.
    const AdditionalFacesetData* Get(Movement type) const;
};
