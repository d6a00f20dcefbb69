#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"

// The way a player clicks from the start-up window into a match: "Play" once the start-up data
// is in, the title menu's "Login" (the registration form the first time, with the nickname), its
// "Lobby", the lobby's "Play", and the server choice (a row of the server list when the
// configuration has several host groups) until the play window is up, each pressed through the
// toolkit as a person would. One line is reported a step; a step that fails or runs out of time
// ends it, naming the step. The headless scripted match goes this way, and so does the window
// when told to click by itself.
class WayIn : public platform::Behaviour {
public:
    enum class Step { StartUp, Title, SignIn, Register, Lobby, Connect, Done, Failed };
    static const char* Name(Step step);

    WayIn() : Behaviour(kUpdate) {}

    // The name the registration form is filled with on the first run.
    std::string nickname = "player1";
    // Seconds of game time a step may take.
    double stepTimeout = 20;

    std::function<void(const std::string& line)> onProgress;
    // The play window is up: the match's entry takes over.
    std::function<void()> onPlay;
    std::function<void(Step step, const std::string& reason)> onFailed;

    Step CurrentStep() const { return step_; }
    bool Failed() const { return step_ == Step::Failed; }

protected:
    void Start() override;
    void Update() override;

private:
    void Begin(Step step);
    void Pass(const std::string& line);
    void Fail(const std::string& reason);

    void StartUp();
    void Title();
    void SignIn();
    void FillRegistration();
    void Lobby();
    void Connect();

    Step step_ = Step::StartUp;
    double stepStarted_ = 0;
    bool registered_ = false;
    // The registration form's nickname is typed; its button is pressed next.
    bool typed_ = false;
    // The account had no character when the title menu's "Lobby" was pressed.
    bool makesFirstCharacter_ = false;
    // A row of the server list was pressed.
    bool serverChosen_ = false;
};
