/*
 * Builds the strip and its text once in Awake, then keeps the strip as tall as the text needs.
 * Show stores the line and fits at once; LateUpdate fits again each frame, so a resized window
 * rewraps the text without a new Show. Strip and text are reached through handles, and when either
 * is gone the fitting is skipped.
 */
#include "app/StatusLine.h"

#include <algorithm>

#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void StatusLine::Awake() {
    platform::GameObject::DontDestroyOnLoad(gameObject);
    auto* root = gameObject->GetComponent<platform::RectTransform>();
    if (!root) root = gameObject->AddComponent<platform::RectTransform>();
    gameObject->AddComponent<platform::Canvas>()->sortingOrder = 1000;
    platform::RectTransform* strip = platform::RectTransform::Create("Strip", root);
    // Anchored to both top corners with the pivot on the top edge: the width follows the root, and
    // added height grows downwards.
    strip->SetAnchors({0, 1}, {1, 1});
    strip->pivot = {0.5f, 1};
    strip->sizeDelta = {0, kMinHeight};
    strip->gameObject->AddComponent<platform::Image>()->color = {0, 0, 0, 0.55f};
    platform::RectTransform* line = platform::RectTransform::Create("Line", strip);
    line->Stretch();
    auto* text = line->gameObject->AddComponent<platform::Text>();
    // Names come from servers and other players: shown as they are, never as markup.
    text->richText = false;
    text->fontSize = 16;
    text->alignment = platform::TextAlignment::Left;
    text->margins.left = 10;
    text->margins.right = 10;
    strip_ = strip;
    label_ = text;
}

void StatusLine::Show(const std::string& line, platform::Color color) {
    line_ = line;
    if (platform::Text* text = label_.Get()) {
        text->text = line;
        text->color = color;
    }
    Fit();
}

float StatusLine::Height() const {
    platform::RectTransform* strip = strip_.Get();
    return strip ? strip->Height() : 0;
}

void StatusLine::LateUpdate() {
    Fit();
}

void StatusLine::Fit() {
    platform::RectTransform* strip = strip_.Get();
    platform::Text* text = label_.Get();
    if (!strip || !text) return;
    // The canvas takes the window's size of this frame before the text is measured at it.
    if (auto* canvas = GetComponent<platform::Canvas>()) canvas->UpdateRootRect();
    float wanted = text->PreferredHeight() + 2 * kPadding;
    // A text 40 high gives 40 + 2 * 5 = 50; one 18 high gives 28 and is raised to 30.
    strip->sizeDelta.y = std::max(kMinHeight, wanted);
    // Outside the arena there is no HUD to tell; one that appears later gets the height on the
    // next frame.
    if (GameplayComponents* arena = GameplayComponents::instance.Get())
        if (GameplayUI* hud = arena->MatchUI.Get()) hud->SetReservedTop(strip->sizeDelta.y);
}
