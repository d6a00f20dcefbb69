#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

// The arena's chat panel: two rolling lists of rich-text lines, the event log (joins, leaves,
// defeats, gadgets) and the players' chat, as the match room formats them (a peer's own text
// arrives escaped). Each list holds as many lines as it has rows; a new line pushes out the
// oldest.
class GameplayChat : public platform::Behaviour {
public:
    static constexpr int kLogRows = 4;
    static constexpr int kChatRows = 4;

    std::vector<std::string> messageList;
    std::vector<platform::Handle<platform::Text>> messageUIList;
    std::vector<std::string> messageChatList;
    std::vector<platform::Handle<platform::Text>> messageChatUIList;

    // The panel, top right under `root`.
    static GameplayChat* Create(platform::RectTransform* root);

    void UpdateLog(const std::string& message);
    void UpdateChat(const std::string& message);
    // Shows or hides the panel (the HUD's chat button).
    void Enable(bool enable);

    // The HUD's talk button: the touch keyboard, whose text goes to OnFinish.
    void Open();
    // Sends the typed text to the room: not during the half-second after the last one, not
    // empty, not with "<" (no markup from players), at most its first 60 characters. The line
    // shows when the server relays it.
    void OnFinish(const std::string& message);
    bool IsChatOpened() const;
    bool isChatAvaiable = true;
    static constexpr double kCooldown = 0.5;
    static constexpr size_t kMaxCharacters = 60;
};
