/*
 * Turns a round or a list of keys into a queue of messages and gives it to the message screen with
 * a callback for its end. Entries are copied into the queue, so it does not point into the tables.
 * Without a screen the callback runs at once, and the match flow goes on instead of waiting.
 */
#include "match/RoundManager.h"

#include <utility>

#include "match/Room.h"
#include "platform/engine/Log.h"

void RoundManager::InitializeRound(::Round type) {
    std::vector<MessageElement> messages;
    if (const RoundObject* round = GetRound(type)) messages.push_back(round->element);
    if (const MessageElement* fight = GetRoundMessage("Fight")) messages.push_back(*fight);
    MessageScreen* screen = MessageScreen::Instance();
    // The queue may outlast this component, so the callback tests the handle for the banner and
    // looks up the room separately; losing one does not stop the other.
    platform::Handle<RoundManager> self(this);
    auto finished = [self] {
        if (RoundManager* manager = self.Get()) manager->destroyBanner();
        if (Room* room = Room::instance.Get()) room->OnIntroComplete();
    };
    if (!screen) {
        finished();
        return;
    }
    screen->Configure(std::move(finished), std::move(messages));
}

void RoundManager::InsertMessage(std::function<void()> onFinish,
                                 const std::vector<std::string>& hashes) {
    std::vector<MessageElement> messages;
    for (const std::string& hash : hashes) {
        if (const MessageElement* message = GetRoundMessage(hash))
            messages.push_back(*message);
        else
            platform::Log::Warning("no round message '", hash, "'");
    }
    MessageScreen* screen = MessageScreen::Instance();
    if (!screen) {
        if (onFinish) onFinish();
        return;
    }
    screen->Configure(std::move(onFinish), std::move(messages));
}

// The first match wins, and the pointer is valid until roundData changes.
const RoundObject* RoundManager::GetRound(::Round type) const {
    for (const RoundObject& round : roundData)
        if (round.type == type) return &round;
    return nullptr;
}

const MessageElement* RoundManager::GetRoundMessage(const std::string& hash) const {
    for (const MessageElement& message : roundMessageData)
        if (message.hash == hash) return &message;
    return nullptr;
}
