/*
 * Loads the round tables, builds the arena's message objects and connects the match flow to them.
 * Load must have stored the tables before BuildArena reads them, and BuildArena publishes what it
 * makes through the gameplay manager and the component registry. ConnectRoom and ConnectOwnerCalls
 * then install callbacks that look their targets up through those places at each call, so they
 * hold no pointer to an arena object. A callback whose target is absent does nothing, except that
 * a message queue still reports its end.
 */
#include "match/RoundsAssembly.h"

#include <string>
#include <utility>

#include "core/GameContent.h"
#include "core/StaticComponents.h"
#include "economy/LevelUpManager.h"
#include "match/GameOverManager.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "match/NetworkClient.h"
#include "match/RPCS.h"
#include "match/Room.h"
#include "match/Timer.h"
#include "platform/content/AssetManifest.h"
#include "platform/content/DataCheck.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WindowTween.h"

using platform::RectTransform;
using platform::Vector2;

namespace RoundsAssembly {
namespace {

constexpr const char* kRoundsFile = "rounds.json";
constexpr const char* kFont = "fonts/DejaVuSans";
// Over the match HUD (10), under the screen between rounds.
constexpr int kCanvasOrder = 30;

// Null when there is no arena, so callers test it before use.
GameplayComponents* Arena() {
    return GameplayComponents::instance.Get();
}

RoundManager* Rounds() {
    GameplayManager* manager = GameplayManager::Instance();
    return manager ? manager->RoundManager() : nullptr;
}

// Walks from the arena to its announcer and on to the message box. BuildArena sets both links; if
// one is missing the result is null and the text is dropped.
GameplayMessage* MessageBox() {
    GameplayComponents* arena = Arena();
    GameplayAnnouncer* announcer = arena ? arena->GameplayAnnouncer.Get() : nullptr;
    return announcer ? announcer->GameplayMessage() : nullptr;
}

// The pivot equals the anchor, so the position is the gap between matching edges: anchor {0.5, 1}
// with y -8 puts the top edge 8 units below the parent's top.
RectTransform* Place(const char* name, RectTransform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors(anchor, anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

platform::Text* Label(RectTransform* rect, float size) {
    auto* text = rect->gameObject->AddComponent<platform::Text>();
    text->fontSize = size;
    text->alignment = platform::TextAlignment::Center;
    text->raycastTarget = false;
    return text;
}

// A panel that fades in and out through its own two-way tween.
platform::WindowTween* Fading(RectTransform* panel, platform::Image* shade) {
    // The tween sits on the outer object while the shade on the child panel is switched off. The
    // tween's own object thus stays active, and the labels and icon under the panel are hidden
    // along with it.
    auto* tween = panel->gameObject->AddComponent<platform::WindowTween>();
    tween->target = shade;
    tween->duration = 0.2f;
    tween->useUnscaledTime = false;
    tween->SetFade(0, 0.6f);
    shade->gameObject->SetActive(false);
    return tween;
}

}  // namespace

// Content is stored after all checks have passed, so a failed load leaves no round tables from
// this call. The first error is returned with the file and JSON path.
platform::Result<void> Load(GameContent& content) {
    auto rounds = platform::LoadCheckedFile<RoundsContent>(content.dataDir / kRoundsFile,
                                                           content.assets.get());
    if (!rounds) return platform::Error{rounds.ErrorMessage()};
    // The rounds show what the match flow asks for: every round's intro and every message.
    for (int round = 0; round <= 3; ++round) {
        // The loop runs over the numeric values of Round, 0 to 3; a new round in the enum needs
        // this bound raised as well.
        bool found = false;
        for (const RoundObject& entry : rounds.Value().roundData)
            found = found || static_cast<int>(entry.type) == round;
        if (!found)
            return platform::Error{(content.dataDir / kRoundsFile).string() +
                                   ": $.roundData: no intro of round " + std::to_string(round)};
    }
    // RoundManager skips a key it cannot find, so a missing message would otherwise just not
    // appear during a match. Checking the keys here turns that into a load error.
    for (const char* hash : {"Fight", "KO", "Timeout", "Youwin", "Youlose", "Tie"}) {
        bool found = false;
        for (const MessageElement& entry : rounds.Value().roundMessageData)
            found = found || entry.hash == hash;
        if (!found)
            return platform::Error{(content.dataDir / kRoundsFile).string() +
                                   ": $.roundMessageData: no message \"" + hash + "\""};
    }
    if (rounds.Value().announcerData.empty())
        return platform::Error{(content.dataDir / kRoundsFile).string() +
                               ": $.announcerData: no banner"};
    // The tables are moved out, so this has to stay the last use of them.
    content.Set(std::move(rounds.Value()));
    return {};
}

void RegisterTemplates() {
    MessageScreen::RegisterTemplate();
}

// Expects the manager to be attached to a game object and the round tables to be in the content.
// The tables are copied into the components, so those do not refer back to the content.
void BuildArena(GameplayComponents& registry, GameplayManager& manager,
                const GameContent& content) {
    const RoundsContent& tables = content.Get<RoundsContent>();
    auto* rounds = manager.gameObject->AddComponent<RoundManager>();
    rounds->roundData = tables.roundData;
    rounds->roundMessageData = tables.roundMessageData;
    // Rounds() finds the component through the manager, so without this link the room's round
    // callbacks would have no target.
    manager._roundManager = rounds;

    RectTransform* root = RectTransform::Create("Match Messages");
    root->gameObject->AddComponent<platform::Canvas>()->sortingOrder = kCanvasOrder;
    root->gameObject->AddComponent<platform::CanvasScaler>()->referenceResolution = {800, 480};

    // The round countdown, top centre.
    RectTransform* timerRect = Place("Timer", root, {0.5f, 1}, {0, -8}, {80, 32});
    auto* timer = timerRect->gameObject->AddComponent<Timer>();
    timer->_ui.timer_text = Label(timerRect, 24);

    // The message box, under the timer.
    RectTransform* boxRect = Place("Gameplay Message", root, {0.5f, 1}, {0, -60}, {420, 48});
    RectTransform* boxPanel = RectTransform::Create("Panel", boxRect);
    boxPanel->Stretch();
    auto* boxShade = boxPanel->gameObject->AddComponent<platform::Image>();
    boxShade->color = {0, 0, 0, 0.6f};
    boxShade->raycastTarget = false;
    RectTransform* boxLabel = RectTransform::Create("Text", boxPanel);
    boxLabel->Stretch();
    // The component is on the outer box, not on the panel that the fade switches off.
    auto* message = boxRect->gameObject->AddComponent<GameplayMessage>();
    message->titteFont = kFont;
    message->defaultFont = kFont;
    // The label takes its size from the component's own setting, so the component has to exist
    // first.
    message->message_text = Label(boxLabel, message->tittleFontSize);
    message->message_text->font = message->titteFont;
    message->_tween = Fading(boxRect, boxShade);

    // The defeat banner, left of the middle, with its icon.
    RectTransform* bannerRect = Place("Announcer", root, {0.5f, 0.5f}, {0, 90}, {300, 44});
    RectTransform* bannerPanel = RectTransform::Create("Panel", bannerRect);
    bannerPanel->Stretch();
    auto* bannerShade = bannerPanel->gameObject->AddComponent<platform::Image>();
    bannerShade->color = {0.1f, 0, 0, 0.6f};
    bannerShade->raycastTarget = false;
    // The icon covers 6 to 42 from the banner's left edge. The text is 240 wide and centred 20
    // right of the middle, so in the 300 wide banner it covers 50 to 290 and clears the icon by 8.
    RectTransform* iconRect = Place("Icon", bannerPanel, {0, 0.5f}, {6, 0}, {36, 36});
    auto* icon = iconRect->gameObject->AddComponent<platform::Image>();
    icon->raycastTarget = false;
    RectTransform* bannerLabel = Place("Text", bannerPanel, {0.5f, 0.5f}, {20, 0}, {240, 40});
    auto* announcer = bannerRect->gameObject->AddComponent<GameplayAnnouncer>();
    announcer->announcerData = tables.announcerData;
    announcer->message_text = Label(bannerLabel, 18);
    announcer->icon_image = icon;
    // This is also the way MessageBox() reaches the box, so the announcer is needed even for plain
    // messages.
    announcer->gameplayMessage = message;
    announcer->_tween = Fading(bannerRect, bannerShade);
    registry.GameplayAnnouncer = announcer;

    // The game-over window and the level-up window after it.
    platform::GameObject* end = platform::GameObject::Create("Game Over");
    // Both windows live on one object. The game-over window opens the level-up window through a
    // handle, and the level-up window leaves the room through whatever gameplay manager exists at
    // that time.
    auto* gameOver = end->AddComponent<GameOverManager>();
    auto* levelUp = end->AddComponent<LevelUpManager>();
    registry.GameOverManager = gameOver;
    platform::Handle<LevelUpManager> level(levelUp);
    gameOver->openLevelUp = [level](int newLevel) {
        if (LevelUpManager* window = level.Get()) window->Open(newLevel);
    };
    levelUp->leaveRoom = [] {
        if (GameplayManager* flow = GameplayManager::Instance()) flow->RequestLoadMainScene();
    };

    manager.reactions.stopRoundTimer = [] {
        if (Timer* t = Timer::instance.Get()) t->ResetComponent();
    };
    // The configuration is optional here; without one the step is left unset.
    if (GameplayConfiguration* configuration = registry.arenaConfig.Get())
        configuration->steps.showMessage = [](const std::string& text) {
            if (GameplayMessage* box = MessageBox()) box->RequestWindow(text);
        };
    // The connection outlives the arena: its result finds the game-over window of the arena
    // there is when it comes.
    StaticComponents* hub = StaticComponents::instance.Get();
    // Each arena built assigns this callback again. It captures nothing, so it makes no difference
    // which arena assigned it last.
    if (hub && hub->networkClient)
        hub->networkClient->onRoomResult = [](const std::string& data, bool isRankedMatch) {
            GameplayComponents* arena = Arena();
            if (GameOverManager* window = arena ? arena->GameOverManager.Get() : nullptr)
                window->Configure(data, isRankedMatch);
            else
                platform::Log::Warning("a match result came outside the arena");
        };
}

// The callbacks capture nothing from the room or the arena, so the room can be connected before
// the arena's objects exist.
void ConnectRoom(Room& room) {
    RoomReactions& r = room.reactions;
    r.initializeRound = [](::Round round) {
        if (RoundManager* rounds = Rounds()) rounds->InitializeRound(round);
    };
    r.queueRoundMessages = [](const std::vector<std::string>& hashes,
                              std::function<void()> onFinish) {
        // The callback must run even without a round manager, because the caller continues from
        // it. It is moved in one branch and called in the other, so it is never used after the
        // move.
        if (RoundManager* rounds = Rounds())
            rounds->InsertMessage(std::move(onFinish), hashes);
        else if (onFinish)
            onFinish();
    };
    r.startRoundTimer = [](float seconds) {
        // The duration is set before the timer is started; without a timer the round simply gets
        // no countdown.
        if (Timer* timer = Timer::instance.Get()) {
            timer->Initialize(seconds);
            timer->RequestTimer();
        }
    };
    r.resetRoundTimer = [] {
        if (Timer* timer = Timer::instance.Get()) timer->ResetComponent();
    };
    r.overrideMessageFont = [] {
        if (GameplayMessage* box = MessageBox()) box->OverrideFont();
    };
    r.requestMessageWindow = [](const std::string& line) {
        if (GameplayMessage* box = MessageBox()) box->RequestWindow(line);
    };
}

// The defeat index goes to the announcer unchanged, with no range check at this point; without an
// arena or announcer the request is dropped.
void ConnectOwnerCalls(RPCS& calls) {
    calls.reactions.requestDefeatWindow = [](int defeatIndex) {
        GameplayComponents* arena = Arena();
        if (GameplayAnnouncer* announcer = arena ? arena->GameplayAnnouncer.Get() : nullptr)
            announcer->RequestWindow(defeatIndex);
    };
}

}  // namespace RoundsAssembly
