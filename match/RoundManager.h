#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/MessageScreen.h"
#include "match/Round.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Seam.h"

// A ranked round's intro message.
struct RoundObject {
    ::Round type = ::Round::FirstRound;
    MessageElement element;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("element", element);
    }
};

// The messages of ranked rounds on the screen between rounds: the round intro (the round's own
// message, then "Fight") and the round-end messages, each queue's end reported to the server
// through the match room.
class RoundManager : public platform::Behaviour {
public:
    std::vector<RoundObject> roundData;
    std::vector<MessageElement> roundMessageData;

    // The locally owned fighter of a ranked match was created: the round's intro, then
    // "OnIntroComplete".
    void InitializeRound(::Round type);
    // The messages with these keys, in order, then `onFinish`; keys the table lacks are skipped.
    void InsertMessage(std::function<void()> onFinish, const std::vector<std::string>& hashes);

    const RoundObject* GetRound(::Round type) const;
    const MessageElement* GetRoundMessage(const std::string& hash) const;

    // AdsHandler.DestroyBanner: the banner goes when the intro has ended.
    platform::Seam<void()> destroyBanner{"RoundManager.destroyBanner"};
};
