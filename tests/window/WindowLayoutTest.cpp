// The arena's interface as the window's player sees it, laid out at the window sizes a desktop
// offers from 800 x 600 up. Headless: the layout is the one the window draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StatusLine.h"
#include "app/WindowPlay.h"
#include "fighters/InputTechnique.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/GameTest.h"
#include "ui/ButtonConfiguration.h"

using namespace platform;

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from x 0
// with width 10 and one at x 10 give 10 < 10, which is false. A rectangle of no width strictly
// inside another still counts as overlapping it.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Show(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) +
           " x " + std::to_string(r.height);
}

class WindowLayoutTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        // The scene has to be loaded before GameplayComponents::instance is read, since the match
        // interface under test is reached through it.
        LoadScene("Multiplayer");
        ui = GameplayComponents::instance->MatchUI.Get();
        ASSERT_NE(ui, nullptr);
        status = GameObject::Create("Play Status")->AddComponent<StatusLine>();
        // The longest line of a full room: a long name against nine long names, all three
        // technique keys.
        std::vector<std::string> opponents;
        // Fifteen characters and one digit make a name of sixteen, so the count has to stay below
        // ten for the names to keep that length.
        for (int i = 1; i <= 9; ++i) opponents.push_back("Sixteen_Letter_" + std::to_string(i));
        status->Show(WindowPlay::PlayingLine("Sixteen_Letters0", opponents, {0, 1, 2}),
                     {1, 1, 1, 1});
    }

    struct Part {
        std::string name;
        Rect rect;
    };
    // What the player reads and presses: the status line, the bars, the controls and the
    // technique buttons, in screen pixels.
    std::vector<Part> Parts() {
        // The rectangles are read anew on each call, so a list taken before a change of resolution
        // or HUD size no longer describes the screen.
        std::vector<Part> parts{{"status line", status->Strip()->WorldRect()}};
        for (const char* bar : {"Health Bar", "Energy Bar", "Soul Bar", "Stamina Bar"}) {
            GameObject* object = UI::Find(std::string("Gameplay UI/HUD/") + bar);
            // A bar that is not found fails the test but is left out of the list, so the other
            // parts are still checked.
            EXPECT_NE(object, nullptr) << bar;
            if (object) parts.push_back({bar, object->GetComponent<RectTransform>()->WorldRect()});
        }
        for (const auto& button : ui->buttons)
            parts.push_back({button->gameObject->Name(),
                             button->gameObject->GetComponent<RectTransform>()->WorldRect()});
        for (const auto& button : ui->techniqueButtons)
            parts.push_back({button->gameObject->Name(),
                             button->gameObject->GetComponent<RectTransform>()->WorldRect()});
        return parts;
    }

    GameplayUI* ui = nullptr;
    StatusLine* status = nullptr;
};

TEST_F(WindowLayoutTest, TheStatusLineBarsAndButtonsNeitherOverlapNorCoverTheMiddleOfTheScreen) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{800, 600}, Size{1024, 768}, Size{1280, 720}, Size{1920, 1080}})
        // The player's HUD size option, from its smallest to its largest.
        for (float canvasSize : {0.f, 0.5f, 1.f}) {
            // The trace names the combination in each failure below; four sizes with three HUD
            // sizes give twelve rounds.
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                         ", HUD size " + std::to_string(canvasSize));
            // The preference is stored before Initialize and the resolution set before the tick,
            // so that the rectangles read afterwards belong to this round and not to the one
            // before.
            PlayerPrefs::SetFloat("canvasSize", canvasSize);
            ui->Initialize(false);
            Screen::SetResolution(size.width, size.height);
            engine().Tick();
            const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
            // At 800 x 600 the middle spans x 200 to 600 and y 150 to 450; a part may touch its
            // border but not enter it.
            const Rect screen{0, 0, w, h};
            // Where the fighters stand.
            const Rect middle{w / 4, h / 4, w / 2, h / 2};

            Text* line = status->Strip()->gameObject->GetComponentInChildren<Text>();
            EXPECT_LE(line->PreferredHeight(), status->Height()) << "the text spills over";
            // This guards the test's own text: if the line fitted in the least height at the
            // narrowest size, the check above would say nothing about wrapped text.
            if (size.width == 800) {
                EXPECT_GT(status->Height(), StatusLine::kMinHeight) << "the line does not wrap";
            }

            std::vector<Part> parts = Parts();
            for (size_t i = 0; i < parts.size(); ++i) {
                const Part& part = parts[i];
                // These are expectations and not assertions, so one run reports each part that is
                // out of place.
                EXPECT_GE(part.rect.x, 0) << part.name << " " << Show(part.rect);
                EXPECT_GE(part.rect.y, 0) << part.name << " " << Show(part.rect);
                EXPECT_LE(part.rect.x + part.rect.width, screen.width) << part.name;
                EXPECT_LE(part.rect.y + part.rect.height, screen.height) << part.name;
                EXPECT_FALSE(Overlap(part.rect, middle))
                    << part.name << " " << Show(part.rect) << " covers the middle";
                // Starting at i + 1 compares each pair once and never a part with itself.
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(Overlap(part.rect, parts[j].rect))
                        << part.name << " " << Show(part.rect) << " and " << parts[j].name << " "
                        << Show(parts[j].rect);
            }
        }
}

}  // namespace
