#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MatchEntry.h"
#include "app/WindowPlay.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tiles/Grid.h"
#include "platform/tiles/Tilemap.h"
#include "platform/tiles/TilemapRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/window/Window.h"
#include "tests/ui/DialogFixture.h"
#include "tests/window/TestWindow.h"
#include "ui/FlexibleWindow.h"

// Calls of operator new so far (OperatorNewCount.cpp).
long OperatorNewCount();

using namespace platform;
using testing_support::DialogTest;

namespace {

constexpr Color kPanel{0.2f, 0.4f, 0.8f, 1};

using testing_support::Near;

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
        OpenWindow(testing_support::SourceDataDir() / "sprites");
        ASSERT_NE(window, nullptr);
        // These tests draw scenes of their own over the hub and the dialog: the menu's windows go.
        if (GameObject* menu = UI::Find("Menu")) GameObject::Destroy(menu);
        engine().Tick();
    }

    // An 800 x 600 window drawing in software, its sprite files from `spriteDir`.
    void OpenWindow(const std::filesystem::path& spriteDir) {
        auto opened = testing_support::OpenTestWindow(engine(), 800, 600, spriteDir);
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        window = opened.Value();
    }
    // The same on a fresh engine (the first window goes with the old one).
    void ReopenWindow(const std::filesystem::path& spriteDir) {
        window = nullptr;
        RestartEngine();
        OpenWindow(spriteDir);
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

    // The main camera showing 10 units of height at (0, 0) on the sky: 60 pixels a unit on 600
    // pixels, the world's origin at the window's centre.
    void BuildCamera() {
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->transform.SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = kSky;
    }

    // Through that camera: a ground of tiles, a fighter, a shot and its beam.
    void BuildWorld() {
        BuildCamera();
        for (int x = -6; x <= 6; ++x) {
            GameObject* tile = GameObject::Create("Tile");
            tile->transform.SetPosition({static_cast<float>(x), -4, 0});
            tile->transform.SetLocalScale({0.95f, 0.95f, 1});
            tile->AddComponent<SpriteRenderer>()->sprite = "maps/training";
        }
        GameObject* fighter = GameObject::Create("Fighter");
        fighter->transform.SetPosition({-2, -2.5f, 0});
        fighter->transform.SetLocalScale({1, 2, 1});
        auto* body = fighter->AddComponent<SpriteRenderer>();
        body->sprite = "icons/preset-aiko";
        body->color = kFighter;
        body->sortingOrder = 2;
        GameObject* shot = GameObject::Create("Shot");
        shot->transform.SetPosition({1, -2.5f, 0});
        auto* orb = shot->AddComponent<SpriteRenderer>();
        orb->sprite = "techniques/charged-orb-core";
        orb->sortingOrder = 3;
        GameObject* beam = GameObject::Create("Beam");
        auto* line = beam->AddComponent<LineRenderer>();
        line->SetPositions({{1.5f, -2.5f, 0}, {5, -2.5f, 0}});
        line->SetWidth(0.2f, 0.2f);
        line->SetColors(kBeam, kBeam);
        line->sortingOrder = 1;
    }

    static constexpr Color kSky{0.3f, 0.5f, 0.7f, 1};
    static constexpr Color kFighter{1, 0.5f, 0.5f, 1};
    static constexpr Color kBeam{0.2f, 1, 1, 1};
    WindowSystem* window = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* label = nullptr;
};

TEST_F(WindowTest, DrawsTheWorldThenTheCanvasesAndTheDialogWhereTheyArePlaced) {
    BuildWorld();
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

    // The world under the same overlay: the sky, a tile, the fighter (tinted), the shot drawn from
    // its image (white inside, for its technique's colour; its bounding square's corner is sky),
    // the beam; world (x, y) is at (400 + 60x, 300 + 60y).
    auto world = [](float x, float y) { return Vector2{400 + 60 * x, 300 + 60 * y}; };
    auto tinted = [](const char* sprite, Color tint) {
        Color tone = WindowSystem::PlaceholderColor(sprite);
        return Color{tone.r * tint.r, tone.g * tint.g, tone.b * tint.b, 1};
    };
    struct Probe {
        const char* what;
        Vector2 at;
        Color want;
    };
    for (const Probe& probe : {
             Probe{"sky", world(3, 2.5f), kSky},
             Probe{"tile", world(0, -4), tinted("maps/training", Color::White())},
             Probe{"fighter", world(-2, -2.5f + 0.8f), tinted("icons/preset-aiko", kFighter)},
             Probe{"shot", world(1, -2.5f), Color::White()},
             Probe{"beside the disc", world(1.45f, -2.05f), kSky},
             Probe{"beam", world(3, -2.5f), kBeam},
             Probe{"above the beam", world(3, -2.3f), kSky},
         }) {
        Color at = p.AtScreenPoint(probe.at);
        EXPECT_TRUE(Near(at, Over(probe.want, dim)))
            << probe.what << ": " << Show(at) << " want " << Show(Over(probe.want, dim));
    }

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
}

// A tile layer on a grid of half-unit cells whose cell (0, 0) has its corner at the world's
// origin, seen through a camera of 60 pixels a unit centred there: cell (x, y) is centred at
// screen (400 + 30x + 15, 300 + 30y + 15).
class TileWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (window) BuildLayer();
    }
    void BuildLayer() {
        BuildCamera();
        GameObject* root = GameObject::Create("Grid");
        root->AddComponent<Grid>()->cellSize = {0.5f, 0.5f, 0};
        GameObject* layer = GameObject::Create("Ground", &root->transform);
        tiles = layer->AddComponent<Tilemap>();
        tileRenderer = layer->AddComponent<TilemapRenderer>();
    }
    static Vector2 CellCentre(int x, int y) { return {400 + 30.f * x + 15, 300 + 30.f * y + 15}; }
    Color At(const WindowPixels& p, int x, int y) { return p.AtScreenPoint(CellCentre(x, y)); }

    Tilemap* tiles = nullptr;
    TilemapRenderer* tileRenderer = nullptr;
};

TEST_F(TileWindowTest, FilledCellsShowTheirTileAndAnEmptiedCellIsGoneFromTheNextFrame) {
    // A row of ground with a brick in it and a brick standing alone above.
    for (int x = -5; x <= 5; ++x)
        tiles->SetTile({x, -4, 0}, x == 2 ? "tiles/brick" : "tiles/ground");
    tiles->SetTile({-3, 2, 0}, "tiles/brick");
    const Color ground = WindowSystem::PlaceholderColor("tiles/ground");
    const Color brick = WindowSystem::PlaceholderColor("tiles/brick");
    ASSERT_FALSE(Near(ground, brick));
    engine().Tick();
    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    struct Probe {
        const char* what;
        int x, y;
        Color want;
    };
    for (const Probe& probe :
         {Probe{"ground, left end", -5, -4, ground}, Probe{"ground", 1, -4, ground},
          Probe{"brick in the row", 2, -4, brick}, Probe{"ground after the brick", 3, -4, ground},
          Probe{"past the row", 6, -4, kSky}, Probe{"brick alone", -3, 2, brick},
          Probe{"beside it", -2, 2, kSky}}) {
        Color at = At(pixels.Value(), probe.x, probe.y);
        EXPECT_TRUE(Near(at, probe.want))
            << probe.what << ": " << Show(at) << " want " << Show(probe.want);
    }
    // Cells fill their square to its edges: a run of ground has no seams between its cells.
    Color seam = pixels.Value().AtScreenPoint({400 + 30.f * 1, 300 - 4 * 30.f + 15});
    EXPECT_TRUE(Near(seam, ground)) << Show(seam);

    tiles->DeleteTile({2, -4, 0});
    tiles->DeleteTile({-3, 2, 0});
    tiles->SetTile({0, -4, 0}, "tiles/brick");
    engine().Tick();
    auto after = window->ReadPixels();
    ASSERT_TRUE(after);
    EXPECT_TRUE(Near(At(after.Value(), 2, -4), kSky)) << Show(At(after.Value(), 2, -4));
    EXPECT_TRUE(Near(At(after.Value(), -3, 2), kSky)) << Show(At(after.Value(), -3, 2));
    EXPECT_TRUE(Near(At(after.Value(), 0, -4), brick)) << Show(At(after.Value(), 0, -4));
    EXPECT_TRUE(Near(At(after.Value(), 1, -4), ground));

    // A switched-off renderer draws nothing; the layer's tint multiplies its tiles.
    tileRenderer->SetEnabled(false);
    auto off = window->ReadPixels();
    ASSERT_TRUE(off);
    EXPECT_TRUE(Near(At(off.Value(), 1, -4), kSky));
    tileRenderer->SetEnabled(true);
    tileRenderer->color = {0.5f, 0.5f, 0.5f, 1};
    auto tinted = window->ReadPixels();
    ASSERT_TRUE(tinted);
    Color half{ground.r * 0.5f, ground.g * 0.5f, ground.b * 0.5f, 1};
    EXPECT_TRUE(Near(At(tinted.Value(), 1, -4), half)) << Show(At(tinted.Value(), 1, -4));
}

TEST_F(TileWindowTest, ATileWithAnImageIsDrawnFromItAndTheLayerSortsWithTheSprites) {
    // The tile's image is a saved frame of the empty scene: drawn from it, the cell has the sky's
    // colour, where the stand-in would show its tone.
    testing_support::TempDir sprites;
    std::filesystem::create_directories(sprites.Path() / "tiles");
    ASSERT_TRUE(window->SavePng(sprites.Path() / "tiles" / "crystal.png"));
    ReopenWindow(sprites.Path());
    ASSERT_NE(window, nullptr);
    BuildLayer();
    tiles->SetTile({0, 0, 0}, "tiles/crystal");
    tiles->SetTile({1, 0, 0}, "tiles/ground");
    // A sprite in the same layer at a higher order covers cell (1, 0); one at a lower order is
    // under the tiles.
    GameObject* over = GameObject::Create("Over");
    over->transform.SetPosition({0.75f, 0.25f, 0});
    over->transform.SetLocalScale({0.2f, 0.2f, 1});
    auto* overSprite = over->AddComponent<SpriteRenderer>();
    overSprite->sprite = "props/over";
    overSprite->sortingOrder = 1;
    GameObject* under = GameObject::Create("Under");
    under->transform.SetPosition({0.25f, 0.25f, 0});
    under->transform.SetLocalScale({0.2f, 0.2f, 1});
    auto* underSprite = under->AddComponent<SpriteRenderer>();
    underSprite->sprite = "props/under";
    underSprite->sortingOrder = -1;
    engine().Tick();
    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    EXPECT_TRUE(Near(At(pixels.Value(), 0, 0), kSky)) << Show(At(pixels.Value(), 0, 0));
    EXPECT_FALSE(Near(WindowSystem::PlaceholderColor("tiles/crystal"), kSky));
    EXPECT_TRUE(Near(At(pixels.Value(), 1, 0), WindowSystem::PlaceholderColor("props/over")));
}

TEST_F(TileWindowTest, TenThousandCellsDrawInAFewCallsWithoutAllocating) {
    // 200 x 50 cells, a brick in every seventh, the whole map in view.
    for (int y = -25; y < 25; ++y)
        for (int x = -100; x < 100; ++x)
            tiles->SetTile({x, y, 0}, (x + y) % 7 == 0 ? "tiles/brick" : "tiles/ground");
    ASSERT_EQ(tiles->TileCount(), 10000u);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->orthographicSize = 40;
    for (int i = 0; i < 3; ++i) window->Draw();
    DrawStats warm = window->Stats();
    long before = OperatorNewCount();
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i) window->Draw();
    EXPECT_EQ(OperatorNewCount() - before, 0);
    double mean = (window->Stats().totalMilliseconds - warm.totalMilliseconds) / kFrames;
    std::printf("draw: %.3f ms a frame (800 x 600, software renderer: 10,000 tiles in view)\n",
                mean);
    RecordProperty("tiles_draw_ms", std::to_string(mean));
}

// A fighter is drawn as the parts of its outfit pieces (data/sprites/outfit/), each an image
// centred on the joint it turns about, tinted by its palette colour and stacked by order.
TEST_F(WindowTest, AFightersOutfitPartsDrawInTheirOrderAndTurnWithTheFighter) {
    BuildCamera();
    // Twice its size: a world unit is 120 pixels, the fighter's feet at the window's centre.
    // Pixel (px, py) of a part, counted from its joint, is at screen point
    // (400 + 120 (jx + px / 100) facing, 300 + 120 (jy + py / 100)), y upwards.
    GameObject* fighter = GameObject::Create("Fighter");
    fighter->transform.SetLocalScale({2, 2, 1});
    auto part = [&](const char* sprite, Vector2 joint, Color color, int order) {
        GameObject* child = GameObject::Create(sprite, &fighter->transform);
        child->transform.SetLocalPosition(joint);
        auto* renderer = child->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->color = color;
        renderer->sortingOrder = order;
        return renderer;
    };
    const Color skin{0.9f, 0.7f, 0.55f, 1}, shirt{0.2f, 0.3f, 0.8f, 1},
        pupil{0.05f, 0.05f, 0.05f, 1};
    const Vector2 hip{0, 0.36f}, neck{0, 0.7f}, shoulder{0.14f, 0.66f};
    SpriteRenderer* body = part("outfit/human-body-1-torso", hip, skin, 4000);
    SpriteRenderer* cloth = part("outfit/human-cloth-2-torso", hip, shirt, 4003);
    part("outfit/human-body-1-head", neck, skin, 5000);
    part("outfit/human-eye-1-head", neck, pupil, 5006);
    SpriteRenderer* arm = part("outfit/human-body-1-armFront", shoulder, skin, 6000);
    // Raised forward at the shoulder: the arm points ahead.
    arm->transform->SetLocalRotationZ(90);
    auto at = [](Vector2 joint, float px, float py, float facing = 1) {
        return Vector2{400 + facing * 120 * (joint.x + px / 100), 300 + 120 * (joint.y + py / 100)};
    };
    engine().Tick();
    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    struct Probe {
        const char* what;
        Vector2 at;
        Color want;
    };
    auto check = [](const WindowPixels& p, std::initializer_list<Probe> probes) {
        for (const Probe& probe : probes) {
            Color got = p.AtScreenPoint(probe.at);
            // The rim of a part is darker: a sample a pixel off may fall on it.
            EXPECT_TRUE(Near(got, probe.want, 0.04f))
                << probe.what << ": " << Show(got) << " want " << Show(probe.want);
        }
    };
    check(pixels.Value(), {{"shirt over the body", at(hip, 0, 20), shirt},
                           {"neck above the shirt", at(hip, 0, 35.5f), skin},
                           {"face", at(neck, -3, 10), skin},
                           {"eye over the face", at(neck, 7, 9), pupil},
                           {"the raised arm, ahead", at(shoulder, 20, 0), skin},
                           {"beside the figure", at(hip, -30, 20), kSky}});

    // Orders swapped: the body covers the shirt.
    body->sortingOrder = 5000;
    cloth->sortingOrder = 4000;
    auto swapped = window->ReadPixels();
    ASSERT_TRUE(swapped);
    check(swapped.Value(), {{"body over the shirt", at(hip, 0, 20), skin}});

    // Facing left (the fighter's x scale turned over), every part turns with it, and the raised
    // arm still points ahead, now to the left.
    body->sortingOrder = 4000;
    fighter->transform.SetLocalScale({-2, 2, 1});
    auto turned = window->ReadPixels();
    ASSERT_TRUE(turned);
    check(turned.Value(), {{"eye, turned", at(neck, 7, 9, -1), pupil},
                           {"the face where the eye was", at(neck, -3, 10), skin},
                           {"the raised arm, ahead to the left", at(shoulder, 20, 0, -1), skin}});
}

// A technique's look as drawn: its pieces from their images in the technique's colours, a
// beam's line as one pass a material (the later ones wider, under the first), and a floating
// text in its gradient from the top of its glyphs to their bottom.
TEST_F(WindowTest, TechniqueArtBeamPassesAndTextGradientsAreDrawnInTheirColours) {
    BuildCamera();
    auto world = [](float x, float y) { return Vector2{400 + 60 * x, 300 + 60 * y}; };
    const Color fire{1, 0.5f, 0.1f, 1}, core{1, 1, 0.3f, 1}, glow{0.9f, 0.2f, 0.1f, 1};
    GameObject* ball = GameObject::Create("Ball");
    ball->transform.SetPosition({-4, 2, 0});
    auto* piece = ball->AddComponent<SpriteRenderer>();
    piece->sprite = "techniques/ki-ball-core";
    piece->color = fire;
    GameObject* beam = GameObject::Create("Beam");
    auto* line = beam->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {4, 0, 0}});
    line->SetWidth(0.5f, 0.5f);
    line->materials = {"materials/beam-core", "materials/beam-glow"};
    line->materialColors = {core, glow};

    GameObject* canvas = GameObject::Create("Texts");
    RectTransform* root = canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    RectTransform* rect = RectTransform::Create("Damage", root);
    rect->sizeDelta = {300, 120};
    rect->anchoredPosition = {0, -200};
    auto* text = rect->gameObject->AddComponent<Text>();
    text->text = "8888";
    text->fontSize = 90;
    text->alignment = TextAlignment::Center;
    text->enableVertexGradient = true;
    text->colorGradient = {{1, 1, 0, 1}, {1, 0, 0, 1}};
    engine().Tick();
    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    const WindowPixels& p = pixels.Value();

    Color atBall = p.AtScreenPoint(world(-4, 2));
    EXPECT_TRUE(Near(atBall, fire)) << Show(atBall);
    Color atCore = p.AtScreenPoint(world(1, 0));
    EXPECT_TRUE(Near(atCore, core)) << "the first material on top: " << Show(atCore);
    // Half the width out (0.25) is past the core's edge and inside the glow's (0.4).
    Color atGlow = p.AtScreenPoint(world(1, 0.32f));
    EXPECT_TRUE(Near(atGlow, glow)) << "the second, wider, under it: " << Show(atGlow);
    EXPECT_TRUE(Near(p.AtScreenPoint(world(1, 0.5f)), kSky));

    // The glyphs are yellow at their top and red at their bottom.
    Rect box = rect->WorldRect();
    int yellowish = 0, reddish = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            Color c = p.AtScreenPoint({x + 0.5f, y + 0.5f});
            if (c.r < 0.9f) continue;
            bool upper = y >= box.y + box.height / 2;  // screen points count upwards
            if (c.g > 0.7f && upper) ++yellowish;
            if (c.g < 0.3f && !upper) ++reddish;
        }
    EXPECT_GT(yellowish, 50);
    EXPECT_GT(reddish, 50);
}

TEST_F(WindowTest, ThePlayersStatusLineShowsEachStepAndAFailureWithItsStep) {
    // Nothing listens on port 9 of the loopback: the sign-in gets no answer.
    StaticComponents* hub = StaticComponents::instance.Get();
    ASSERT_NE(hub, nullptr);
    hub->PHPService->baseURL = "http://127.0.0.1:9/api/";
    GameObject* object = GameObject::Create("Play");
    WindowPlay* play = object->AddComponent<WindowPlay>();
    // The direct way in, signing in itself, as the lobby's play would start it.
    MatchEntry* entry = GameObject::Create("Match Entry")->AddComponent<MatchEntry>();
    entry->playerId = "wendy";
    entry->nickname = "wendy";
    engine().Tick();
    EXPECT_EQ(play->Status(), "signing in as wendy at http://127.0.0.1:9/api/");
    ASSERT_TRUE(engine().RunUntil([&] { return play->Failed(); }, 10.0));
    EXPECT_EQ(play->Status(),
              "Could not enter the match (sign-in): the web backend did not answer. Close the "
              "window to quit.");
    EXPECT_FALSE(play->Spawned());
    engine().Tick();
    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    // The line is drawn in its warning colour along the top of the window, and nowhere else.
    const Color trouble{1, 0.55f, 0.45f, 1};
    EXPECT_GT(Count(pixels.Value(), {0, 570, 800, 30}, trouble), 100);
    EXPECT_EQ(Count(pixels.Value(), {0, 0, 800, 560}, trouble), 0);
}

TEST_F(WindowTest, AScrollViewMasksItsContentAndFilledImagesShowTheirShare) {
    GameObject* object = GameObject::Create("Canvas");
    RectTransform* root = object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>();
    // A view of 200 x 100 at the centre (300..500, 250..350) on content 400 high hanging from its
    // top, so most of the content lies below the view.
    RectTransform* area = RectTransform::Create("Scroll", root);
    area->sizeDelta = {200, 100};
    auto* scroll = area->gameObject->AddComponent<ScrollRect>();
    RectTransform* viewport = RectTransform::Create("Viewport", area);
    viewport->Stretch();
    RectTransform* content = RectTransform::Create("Content", viewport);
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 400};
    content->gameObject->AddComponent<Image>()->color = kFighter;
    scroll->viewport = viewport;
    scroll->content = content;
    // Bars filled to a share: half from the left, a quarter turn from the top clockwise.
    auto filled = [&](const char* name, Vector2 at, Image::FillMethod method, int origin,
                      float amount) {
        RectTransform* rect = RectTransform::Create(name, root);
        rect->sizeDelta = {100, 100};
        rect->anchoredPosition = at;
        auto* image = rect->gameObject->AddComponent<Image>();
        image->color = kBeam;
        image->type = Image::Type::Filled;
        image->fillMethod = method;
        image->fillOrigin = origin;
        image->SetFillAmount(amount);
    };
    filled("Half", {-300, 0}, Image::FillMethod::Horizontal, 0, 0.5f);
    filled("Quarter", {300, 0}, Image::FillMethod::Radial360, 2, 0.25f);
    engine().Tick();

    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    const WindowPixels& p = pixels.Value();
    Color background = p.AtScreenPoint({2, 2});
    struct Probe {
        const char* what;
        Vector2 at;
        Color want;
    };
    for (const Probe& probe : {
             Probe{"content in the view", {400, 300}, kFighter},
             Probe{"content below the view", {400, 240}, background},
             Probe{"filled half", {75, 300}, kBeam},
             Probe{"empty half", {125, 300}, background},
             Probe{"the quarter from the top, clockwise", {725, 325}, kBeam},
             Probe{"before the top", {675, 325}, background},
             Probe{"past the quarter", {725, 275}, background},
         }) {
        Color at = p.AtScreenPoint(probe.at);
        EXPECT_TRUE(Near(at, probe.want))
            << probe.what << ": " << Show(at) << " want " << Show(probe.want);
    }
}

TEST_F(WindowTest, AWarmFrameDrawsWithoutTheWindowAllocating) {
    BuildWorld();
    BuildPanel();
    Dialog()->OnNotice("Arena", "Ready to fight", {}, {});
    Animate();
    long before = 0;
    for (int i = 0; i < 3; ++i) window->Draw();
    DrawStats warm = window->Stats();
    before = OperatorNewCount();
    constexpr int kFrames = 60;
    for (int i = 0; i < kFrames; ++i) window->Draw();
    EXPECT_EQ(OperatorNewCount() - before, 0);
    double mean = (window->Stats().totalMilliseconds - warm.totalMilliseconds) / kFrames;
    std::printf(
        "draw: %.3f ms a frame (800 x 600, software renderer: 13 tiles, a fighter, a shot, "
        "a beam, the hub, a panel, the dialog)\n",
        mean);
    RecordProperty("draw_ms", std::to_string(mean));
}

TEST_F(WindowTest, ASpriteWithItsImageFileIsDrawnFromIt) {
    // A frame of the empty scene, saved as PNG, becomes the picture of a full-screen image: drawn
    // from the file it shows the same colour, where the stand-in would show its tone.
    testing_support::TempDir sprites;
    std::filesystem::create_directories(sprites.Path() / "ui");
    ASSERT_TRUE(window->SavePng(sprites.Path() / "ui" / "frame.png"));
    auto empty = window->ReadPixels();
    ASSERT_TRUE(empty);
    Color background = empty.Value().AtScreenPoint({400, 300});
    ReopenWindow(sprites.Path());
    ASSERT_NE(window, nullptr);
    GameObject* object = GameObject::Create("Canvas");
    RectTransform* root = object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>();
    RectTransform* picture = RectTransform::Create("Picture", root);
    picture->sizeDelta = {200, 200};
    picture->gameObject->AddComponent<Image>()->sprite = "ui/frame";
    engine().Tick();
    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(Near(pixels.Value().AtScreenPoint({400, 300}), background));
    EXPECT_FALSE(Near(WindowSystem::PlaceholderColor("ui/frame"), background));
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
