#pragma once

#include <memory>
#include <vector>

#include "appearance/OutfitPiece.h"
#include "records/OutfitEnums.h"

// The pieces of one type for one layer; ids are unique within a group.
struct LocalData {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    std::vector<std::shared_ptr<const BaseOutfitPiece>> data;

    ItemType Type() const { return type; }
    ItemLayer Layer() const { return layer; }
    const std::vector<std::shared_ptr<const BaseOutfitPiece>>& Data() const { return data; }
};

// A race's outfit catalogue.
struct Database {
    std::vector<LocalData> database;

    // The first group of that type, whatever its layer, or none.
    const LocalData* GetDatabase(ItemType type) const;
    // The first group of that type and layer, or none.
    const LocalData* GetDatabase(ItemType type, ItemLayer layer) const;
    // The piece with that id in the group of GetDatabase(type): a piece that lives only in a later
    // layer group of the type is found only with the layer.
    std::shared_ptr<const BaseOutfitPiece> GetItem(ItemType type, int itemId) const;
    std::shared_ptr<const BaseOutfitPiece> GetItem(ItemType type, ItemLayer layer,
                                                   int itemId) const;
};

// An equipped item resolved against the catalogue. Copies share the colour list.
struct OutfitData {
    std::shared_ptr<const BaseOutfitPiece> piece;
    std::shared_ptr<std::vector<int>> colorDatabase = std::make_shared<std::vector<int>>();
    ItemLayer layer = ItemLayer::Layer1;

    OutfitData() = default;
    OutfitData(std::shared_ptr<const BaseOutfitPiece> outfitPiece, std::vector<int> colors,
               ItemLayer itemLayer)
        : piece(std::move(outfitPiece)),
          colorDatabase(std::make_shared<std::vector<int>>(std::move(colors))),
          layer(itemLayer) {}

    const BaseOutfitPiece* Piece() const { return piece.get(); }
    ItemLayer Layer() const { return layer; }
    const std::vector<int>& ColorDatabase() const { return *colorDatabase; }
    void ColorDatabase(std::vector<int> colors) {
        colorDatabase = std::make_shared<std::vector<int>>(std::move(colors));
    }
    // The palette position of colour slot `index`; -1 (no colour) outside the list.
    int GetColorIndex(int index) const {
        if (index < 0 || index >= static_cast<int>(colorDatabase->size())) return -1;
        return (*colorDatabase)[index];
    }
    // Replaces the colour list reference.
    void OverrideColor(std::shared_ptr<std::vector<int>> data) {
        if (data) colorDatabase = std::move(data);
    }
    const OutfitPiece* GetOufit(int transformation) const {
        return piece ? piece->Get(transformation) : nullptr;
    }
};
