#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/window/Window.h"
#include "tests/ui/DialogFixture.h"
#include "ui/FlexibleWindow.h"

// Counts the program's own heap allocations, to show that a warm frame draws without any.
namespace {
long gAllocations = 0;
}
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace platform;
using testing_support::DialogTest;

namespace {

constexpr Color kPanel{0.2f, 0.4f, 0.8f, 1};

bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Color Over(Color below, Color above) {
    float a = above.a;
    return {below.r * (1 - a) + above.r * a, below.g * (1 - a) + above.g * a,
            below.b * (1 - a) + above.b * a, 1};
}

std::string Show(Color c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// Pixels of about that colour inside a screen rectangle.
int Count(const WindowPixels& p, Rect r, Color color) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (Near(p.AtScreenPoint({x + 0.5f, y + 0.5f}), color, 0.06f)) ++n;
    return n;
}

// The main scene with its hub and a real window on a virtual display, in software so colours
// are exact.
class WindowTest : public DialogTest {
protected:
    void SetUp() override {
        if (!WindowSystem::DisplayAvailable())
            GTEST_SKIP() << "no display: the window tests run under `xvfb-run -a` (Debian xvfb); "
                            "install it with scripts/setup";
        WindowOptions options;
        options.width = 800;
        options.height = 600;
        options.software = true;
        options.vsync = false;
        options.spriteDir = testing_support::SourceDataDir() / "sprites";
        auto opened = WindowSystem::Open(engine(), options);
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        window = opened.Value();
        engine().Tick();
    }

    // A canvas under the dialog with a panel on the left and a title on the panel.
    void BuildPanel() {
        GameObject* object = GameObject::Create("Backdrop");
        RectTransform* root = object->AddComponent<RectTransform>();
        object->AddComponent<Canvas>()->sortingOrder = -10;
        panel = RectTransform::Create("Panel", root);
        panel->SetAnchors({0, 0}, {0, 1});
        panel->pivot = {0, 0.5f};
        panel->sizeDelta = {150, -40};
        panel->anchoredPosition = {20, 0};
        panel->gameObject->AddComponent<Image>()->color = kPanel;
        label = RectTransform::Create("Label", panel);
        label->SetAnchors({0, 1}, {1, 1});
        label->pivot = {0.5f, 1};
        label->sizeDelta = {0, 60};
        auto* text = label->gameObject->AddComponent<Text>();
        text->text = "<b>ARENA</b>";
        text->fontSize = 36;
        text->alignment = TextAlignment::Center;
        text->color = Color::White();
    }

    WindowSystem* window = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* label = nullptr;
};

TEST_F(WindowTest, DrawsTheCanvasesAndTheDialogWhereTheyArePlacedAndKeepsTheScreenshot) {
    BuildPanel();
    Dialog()->OnNotice("Arena", "Ready to fight. <color=#ffd040>Good luck!</color>", {}, {});
    Animate();
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);

    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    const WindowPixels& p = pixels.Value();
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);

    // The panel under the dialog's dimming overlay: its colour with the overlay's over it.
    Rect panelRect = panel->WorldRect();
    GameObject* overlay = UI::Raycast(panelRect.Center());
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay, panel->gameObject);
    Color dim = overlay->GetComponent<Image>()->color;
    Color atPanel = p.AtScreenPoint({panelRect.Center().x, panelRect.y + 20});
    EXPECT_TRUE(Near(atPanel, Over(kPanel, dim)))
        << Show(atPanel) << " want " << Show(Over(kPanel, dim));
    // The panel's title: its white glyphs (dimmed) inside its rectangle, none lower on the panel.
    Rect labelRect = label->WorldRect();
    Color ink = Over(Color::White(), dim);
    EXPECT_GT(Count(p, labelRect, ink), 100);
    EXPECT_EQ(
        Count(p, {panelRect.x, panelRect.y, panelRect.width, panelRect.height - labelRect.height},
              ink),
        0);

    // The dialog's body: the stand-in colour of its sprite under its tint, where the canvas put it.
    GameObject* body = Part("Window/Background");
    ASSERT_NE(body, nullptr);
    auto* bodyImage = body->GetComponent<Image>();
    Rect bodyRect = body->GetComponent<RectTransform>()->WorldRect();
    Color want = bodyImage->color;
    if (!bodyImage->sprite.IsNone()) {
        Color tone = WindowSystem::PlaceholderColor(bodyImage->sprite.name);
        want = {tone.r * want.r, tone.g * want.g, tone.b * want.b, want.a};
    }
    Color atBody = p.AtScreenPoint({bodyRect.x + 8, bodyRect.y + 8});
    EXPECT_TRUE(Near(atBody, want)) << Show(atBody) << " want " << Show(want);
    // Its title and message in their colours inside the body; the coloured run in its own.
    GameObject* title = Part("Window/Background/Tittle/Text");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(Count(p, title->GetComponent<RectTransform>()->WorldRect(),
                    title->GetComponent<Text>()->color),
              20);
    EXPECT_GT(Count(p, bodyRect, Color{1, 0xd0 / 255.f, 0x40 / 255.f, 1}), 20);

    // Kept as the README's picture; written whole, then moved in place.
    std::filesystem::path docs = std::filesystem::path(ARENA_SOURCE_DIR) / "docs";
    std::filesystem::path part = docs / ("screenshot.png." + std::to_string(::getpid()));
    auto saved = window->SavePng(part);
    ASSERT_TRUE(saved) << saved.ErrorMessage();
    std::filesystem::rename(part, docs / "screenshot.png");
}

TEST_F(WindowTest, AWarmFrameDrawsWithoutAllocating) {
    BuildPanel();
    Dialog()->OnNotice("Arena", "Ready to fight", {}, {});
    Animate();
    long before = 0;
    for (int i = 0; i < 3; ++i) window->Draw();
    DrawStats warm = window->Stats();
    before = gAllocations;
    constexpr int kFrames = 60;
    for (int i = 0; i < kFrames; ++i) window->Draw();
    EXPECT_EQ(gAllocations - before, 0);
    double mean = (window->Stats().totalMilliseconds - warm.totalMilliseconds) / kFrames;
    std::printf("draw: %.3f ms a frame (800 x 600, software renderer, hub + panel + dialog)\n",
                mean);
    RecordProperty("draw_ms", std::to_string(mean));
}

TEST_F(WindowTest, AnSdlClickOnTheDialogsCloseButtonClosesIt) {
    Dialog()->OnNotice("Arena", "Ready to fight", {}, {});
    Animate();
    ASSERT_TRUE(DialogShown());
    GameObject* close = CloseButton();
    ASSERT_TRUE(Shown(close));
    Vector2 at = UI::ScreenPoint(close);
    ASSERT_EQ(UI::Raycast(at) != nullptr, true);
    ASSERT_TRUE(window->PushMouseButton(at, true));
    ASSERT_TRUE(window->PushMouseButton(at, false));
    engine().Tick();
    Animate();
    EXPECT_FALSE(DialogShown());
}

TEST_F(WindowTest, AnSdlPressElsewhereThanItsReleaseIsNoClick) {
    Dialog()->OnNotice("Arena", "Ready to fight", {}, {});
    Animate();
    Vector2 at = UI::ScreenPoint(CloseButton());
    ASSERT_TRUE(window->PushMouseButton(at, true));
    ASSERT_TRUE(window->PushMouseMotion({at.x + 300, at.y}));
    ASSERT_TRUE(window->PushMouseButton({at.x + 300, at.y}, false));
    engine().Tick();
    Animate();
    EXPECT_TRUE(DialogShown());
}

TEST_F(WindowTest, SdlKeysReachTheKeyStateAndTextReachesTheFocusedField) {
    ASSERT_TRUE(window->PushKey(KeyCode::A, true));
    ASSERT_TRUE(window->PushKey(KeyCode::LeftArrow, true));
    engine().Tick();
    engine().Tick();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    ASSERT_TRUE(window->PushKey(KeyCode::A, false));
    engine().Tick();
    engine().Tick();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));

    // A field clicked with the mouse takes SDL's text (UTF-8) and its editing keys.
    GameObject* object = GameObject::Create("Entry");
    RectTransform* root = object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>()->sortingOrder = 100;
    RectTransform* rect = RectTransform::Create("Field", root);
    rect->sizeDelta = {300, 40};
    rect->gameObject->AddComponent<Image>();
    auto* field = rect->gameObject->AddComponent<InputField>();
    RectTransform* labelRect = RectTransform::Create("Text", rect);
    labelRect->Stretch();
    field->textComponent = labelRect->gameObject->AddComponent<Text>();
    engine().Tick();
    Vector2 at = UI::ScreenPoint(rect->gameObject);
    ASSERT_TRUE(window->PushMouseButton(at, true));
    ASSERT_TRUE(window->PushMouseButton(at, false));
    ASSERT_TRUE(window->PushText("Grüße, ジョン and a text longer than one SDL event holds"));
    ASSERT_TRUE(window->PushKey(KeyCode::Backspace, true));
    engine().Tick();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "Grüße, ジョン and a text longer than one SDL event hold");
}

TEST_F(WindowTest, ResizingTheWindowResizesTheScreenTheCanvasesFollow) {
    window->SetSize(640, 480);
    bool resized =
        engine().RunUntil([] { return Screen::Width() == 640 && Screen::Height() == 480; }, 5.0);
    ASSERT_TRUE(resized) << Screen::Width() << " x " << Screen::Height();
    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    EXPECT_EQ(pixels.Value().width, 640);
    EXPECT_EQ(pixels.Value().height, 480);
}

}  // namespace
