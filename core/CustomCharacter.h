#pragma once

#include <string>
#include <utility>

// One character slot the player made on this device. The stored slot list writes and reads the
// seven keys of `Fields`; the writer also repeats them under the accessors' names.
struct CustomCharacter {
    int slotId = 0;
    std::string characterName;
    std::string characterDescription;
    int raceId = 0;
    int vocationId = 0;
    // Written as 1 by every creator; nothing reads it.
    int essenceId = 0;
    // The alignment (`Transformation`).
    int alignmentId = 0;

    CustomCharacter() = default;
    CustomCharacter(int slot, std::string name, std::string description, int race, int alignment,
                    int essence, int vocation)
        : slotId(slot),
          characterName(std::move(name)),
          characterDescription(std::move(description)),
          raceId(race),
          vocationId(vocation),
          essenceId(essence),
          alignmentId(alignment) {}

    int SlotId() const { return slotId; }
    const std::string& CharacterName() const { return characterName; }
    void CharacterName(std::string value) { characterName = std::move(value); }
    const std::string& CharacterDescription() const { return characterDescription; }
    void CharacterDescription(std::string value) { characterDescription = std::move(value); }
    int RaceId() const { return raceId; }
    int VocationId() const { return vocationId; }
    void VocationId(int value) { vocationId = value; }
    int EssenceId() const { return essenceId; }
    int AlignmentId() const { return alignmentId; }
    void AlignmentId(int value) { alignmentId = value; }

    bool operator==(const CustomCharacter&) const = default;

    template <class V>
    void Fields(V& v) {
        v("slotId", slotId);
        v("characterName", characterName);
        v("characterDescription", characterDescription);
        v("race", raceId);
        v("vocation", vocationId);
        v("essence", essenceId);
        v("transformation", alignmentId);
    }
};
