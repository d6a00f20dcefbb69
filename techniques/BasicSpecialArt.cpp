#include "techniques/BasicSpecialArt.h"

#include "records/TechniqueSettings.h"
#include "techniques/UserTechniqueData.h"

void BasicSpecialArt::Configure(const TechniqueSettings& /*settings*/,
                                const UserTechniqueData& record, int /*layer*/,
                                int /*colorIndex*/) {
    // A launch without an end in between (a test or a stray call) must not strand its piece.
    GiveBack(RendererComponent);
    colorObject = record.colorObject;
    if (!record.Property) return;
    RendererComponent =
        TakePiece(record.Property->artConfig.configuration, colorObject, targetObject);
}
