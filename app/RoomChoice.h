#pragma once

#include <functional>
#include <string>

// A player's way through the room windows, one action at a time: the lobby's "Rooms" (or the
// browser a room hotspot opened), then in the
// browser the open room "Arena" when it has a place, else "Create room", the first map (and
// variant) in the map picker, and the form: the name "Arena", four players, "Create room". Each
// action is reported as one line. Without `pick` it only opens the browser and reads the list;
// the player chooses.
class RoomChoice {
public:
    static constexpr const char* kRoomName = "Arena";
    static constexpr int kPlayers = 4;

    enum class Stage { PressRooms, ReadList, PickMap, FillForm, Create, Chosen, Failed };

    RoomChoice() = default;
    // Starting at the browser, opened already by another entry point (a room hotspot).
    explicit RoomChoice(Stage first) : stage_(first) {}

    bool pick = false;
    // The room to join or make, and the players the form asks for.
    std::string roomName = kRoomName;
    int players = kPlayers;
    std::function<void(const std::string& line)> onProgress;
    // The players in the room joined, when it was chosen from the list.
    int chosenPlayers = 0;

    // One action when the windows are ready for it; false once it failed (`failure` says why).
    // Once chosen it keeps watching for a refusal until the room is entered.
    bool Act(double now);
    Stage Current() const { return stage_; }
    bool Chosen() const { return stage_ == Stage::Chosen; }
    const std::string& Failure() const { return failure_; }

private:
    void Pass(const std::string& line);
    bool Fail(const std::string& reason);
    void Next(Stage stage, double now);

    Stage stage_ = Stage::PressRooms;
    double nextAction_ = 0;
    bool named_ = false;
    std::string failure_;
};
