#include "app/ScriptedMatch.h"

#include <cstdio>
#include <vector>

#include "app/MatchEntry.h"
#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "match/NetworkClient.h"
#include "platform/content/ShownText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

}  // namespace

const char* ScriptedMatch::Name(Step step) {
    switch (step) {
        case Step::Entering:
            return "entering";
        case Step::SeeOpponents:
            return "see the opponents";
        case Step::Leave:
            return "leave";
        case Step::Disconnect:
            return "disconnect";
        case Step::Done:
            return "done";
        case Step::Failed:
            return "failed";
    }
    return "?";
}

void ScriptedMatch::Begin(Step step) {
    step_ = step;
    stepStarted_ = platform::Time::TimeSinceStart();
}

void ScriptedMatch::Pass(const std::string& line) {
    std::printf("match: %s\n", line.c_str());
    std::fflush(stdout);
}

void ScriptedMatch::Fail(const char* step, const std::string& reason) {
    if (Finished()) return;
    std::printf("match: FAILED at %s: %s\n", step, reason.c_str());
    std::fflush(stdout);
    step_ = Step::Failed;
}

void ScriptedMatch::Start() {
    entry_ = gameObject->AddComponent<MatchEntry>();
    entry_->playerId = playerId;
    entry_->nickname = nickname;
    entry_->stepTimeout = stepTimeout;
    entry_->onProgress = [this](const std::string& line) { Pass(line); };
    entry_->onFailed = [this](MatchEntry::Step step, const std::string& reason) {
        Fail(MatchEntry::Name(step), reason);
    };
    entry_->onSpawned = [this] { Begin(Step::SeeOpponents); };
    Begin(Step::Entering);
}

void ScriptedMatch::Update() {
    if (Finished() || step_ == Step::Entering) return;
    StaticComponents* hub = Hub();
    NetworkClient* network = hub ? hub->networkClient : nullptr;
    if (!network) return Fail(Name(step_), "the service hub is gone");
    switch (step_) {
        case Step::SeeOpponents: {
            auto names = MatchEntry::OpponentNames();
            if (static_cast<int>(names.size()) >= entry_->ExpectedOpponents()) {
                std::string list;
                for (const auto& name : names)
                    list += (list.empty() ? "" : ", ") + platform::ShownText(name);
                Pass(names.empty() ? "no opponent in the room"
                                   : "sees the opponents' fighters: " + list);
                Leave();
            }
            break;
        }
        case Step::Leave:
            if (!network->IsPlaying && platform::SceneManager::GetActiveScene().name ==
                                           hub->Orvane()->SceneSettings().MainScene()) {
                Pass("left the match, back in the menu scene");
                Begin(Step::Disconnect);
                network->DisconnectFromServer();
            }
            break;
        case Step::Disconnect:
            if (!network->IsConnected()) {
                Pass("disconnected; the scripted match is complete");
                step_ = Step::Done;
            }
            break;
        default:
            break;
    }
    if (!Finished() && platform::Time::TimeSinceStart() - stepStarted_ > stepTimeout)
        Fail(Name(step_),
             "no answer within " + std::to_string(static_cast<int>(stepTimeout)) + " s");
}

void ScriptedMatch::Leave() {
    Begin(Step::Leave);
    Hub()->networkClient->AbandonarPartida();
}
