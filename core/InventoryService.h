#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class PHPService;

// Web endpoints of owned things; its requests come with the inventory service.
class InventoryService : public platform::Behaviour {
public:
    PHPService* _php = nullptr;
    std::string characterInventoryURL;
    std::string skinAvaiableURL;
    std::string skinInventoryURL;
    std::string skinPurchaseURL;
    std::string skinEquipURL;
    std::string nextTransformationURL;
    std::string purchaseTransformationURL;
    std::string purchaseUpgradeURL;
    std::string UpgradePriceURL;
    std::string techniqueAvaiableURL;
    std::string purchaseTechniqueURL;
    std::string codeURL;
    std::string itemAvaiableURL;
    std::string itemInventoryURL;
    std::string itemPurchaseURL;

    template <class V>
    void Fields(V& v) {
        v("characterInventoryURL", characterInventoryURL);
        v("skinAvaiableURL", skinAvaiableURL);
        v("skinInventoryURL", skinInventoryURL);
        v("skinPurchaseURL", skinPurchaseURL);
        v("skinEquipURL", skinEquipURL);
        v("nextTransformationURL", nextTransformationURL);
        v("purchaseTransformationURL", purchaseTransformationURL);
        v("purchaseUpgradeURL", purchaseUpgradeURL);
        v("UpgradePriceURL", UpgradePriceURL);
        v("techniqueAvaiableURL", techniqueAvaiableURL);
        v("purchaseTechniqueURL", purchaseTechniqueURL);
        v("codeURL", codeURL);
        v("itemAvaiableURL", itemAvaiableURL);
        v("itemInventoryURL", itemInventoryURL);
        v("itemPurchaseURL", itemPurchaseURL);
    }
};
