/*
 * Shows short-lived combat texts on labels that are reused rather than destroyed. RequestTextFX
 * takes the first idle text or has NewText build one, fills it through Configure, then starts a
 * wait that ends in Clear. Both sides share Enabled: while true it reserves the text and makes
 * LateUpdate place it, and once false it frees the text for the next request. A pool comes from
 * Create, which adds the Canvas LateUpdate needs and stores the gradients NewText copies.
 */
#include "techniques/FXPooling.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::RectTransform;

namespace {

constexpr platform::Vector2 kTextSize{120, 28};
constexpr float kFontSize = 18;

}  // namespace

// ---- one text -----------------------------------------------------------------------------------

void FXText::Configure(const std::string& arg, bool critical) {
    Enabled = true;
    shownFor = 0;
    gameObject->SetActive(true);
    platform::Text* label = text.Get();
    if (label) label->text = arg;
    // A critical hit always reads as one, whatever colour the text showed on its last use.
    if (critical) {
        SetColor(critialColor);
    } else if (overrideColor) {
        // Only a recoloured text needs this: NewText starts labels in baseColor, and SetColor
        // raises overrideColor.
        if (label) label->colorGradient = baseColor;
        overrideColor = false;
    }
}

void FXText::SetColor(const platform::ColorGradient& color) {
    if (platform::Text* label = text.Get()) label->colorGradient = color;
    overrideColor = true;
}

void FXText::Clear() {
    Enabled = false;
    gameObject->SetActive(false);
}

// ---- the pool -----------------------------------------------------------------------------------

FXPooling* FXPooling::Create(int sortingOrder, FloatingTextColors colors) {
    RectTransform* root = RectTransform::Create("FX Pooling");
    root->gameObject->AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
    auto* pool = root->gameObject->AddComponent<FXPooling>();
    pool->colors = std::move(colors);
    return pool;
}

FXText* FXPooling::NewText() {
    auto* parent = gameObject->GetComponent<RectTransform>();
    RectTransform* rect = RectTransform::Create("FX Text", parent);
    // Anchored to the parent's lower-left corner, from which LateUpdate measures; the
    // bottom-centre pivot puts the text above its point.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = kTextSize;
    auto* label = rect->gameObject->AddComponent<platform::Text>();
    label->alignment = platform::TextAlignment::Bottom;
    label->fontSize = kFontSize;
    label->wrap = false;
    label->raycastTarget = false;
    // The numbers come from the server: shown as they are, never as markup.
    label->richText = false;
    auto* fx = rect->gameObject->AddComponent<FXText>();
    fx->text = label;
    fx->baseColor = colors.baseColor;
    fx->critialColor = colors.critialColor;
    label->enableVertexGradient = true;
    label->colorGradient = fx->baseColor;
    rect->gameObject->SetActive(false);
    poolData.emplace_back(fx);
    return fx;
}

FXText* FXPooling::RequestTextFX(const std::string& arg, platform::Vector2 targetPosition,
                                 bool critical) {
    FXText* fx = nullptr;
    for (const auto& entry : poolData)
        if (FXText* candidate = entry.Get(); candidate && !candidate->Enabled) {
            fx = candidate;
            break;
        }
    if (!fx) fx = NewText();
    fx->Configure(arg, critical);
    fx->position = targetPosition;
    // The wait holds a handle, not the raw pointer, so a text destroyed before its time is up is
    // skipped.
    platform::Handle<FXText> shown(fx);
    fx->StartWait(kShowSeconds, [shown] {
        if (FXText* t = shown.Get()) t->Clear();
    });
    return fx;
}

FXText* FXPooling::RequestTextFX(const std::string& arg, platform::Vector2 targetPosition,
                                 bool critical, int colorIndex) {
    // The indexed colour goes on after the base request, because Configure may reset the gradient.
    FXText* fx = RequestTextFX(arg, targetPosition, critical);
    // With four gradients, 0 to 3 pass; -1 or 4 leaves the base or critical gradient chosen by
    // Configure.
    if (colorIndex < 0 || colorIndex >= static_cast<int>(colors.colorData.size())) {
        platform::Log::Warning("floating texts: no colour ", colorIndex, " among ",
                               colors.colorData.size());
        return fx;
    }
    fx->SetColor(colors.colorData[static_cast<size_t>(colorIndex)]);
    return fx;
}

void FXPooling::LateUpdate() {
    const platform::Camera* camera = platform::Camera::main();
    auto* canvas = gameObject->GetComponent<platform::Canvas>();
    if (!camera || !canvas) return;
    const float scale = canvas->ScaleFactor();
    const float dt = platform::Time::DeltaTime();
    for (const auto& entry : poolData) {
        FXText* fx = entry.Get();
        if (!fx || !fx->Enabled) continue;
        fx->shownFor += dt;
        // At 0.15 of the 0.3 seconds the rise is 0.25 units; the clamp holds it at kRise if a
        // frame runs past the end.
        const float rise = kRise * std::min(1.0f, fx->shownFor / static_cast<float>(kShowSeconds));
        platform::Vector3 screen =
            camera->WorldToScreenPoint({fx->position.x, fx->position.y + rise, 0});
        // Screen pixels become canvas units: at a scale of 2, pixel 960 lands at 480.
        if (auto* rect = fx->gameObject->GetComponent<RectTransform>())
            rect->anchoredPosition = {screen.x / scale, screen.y / scale};
    }
}
