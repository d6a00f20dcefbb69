/*
 * Requests elements from an open dialog and checks how it makes, reuses, fills, resets and places
 * them, then checks that content registration refuses bad theme entries. The dialog tests share a
 * fixture that opens the box and lets its animation finish, so a test can request elements
 * straight away. Requests look templates up in the theme's prefab list, a shared record that some
 * tests edit in place. The last test needs no dialog: it loads the game content and registers
 * altered copies, each on a restarted engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreContent.h"
#include "core/GameMasterHandler.h"
#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/BaseCharacter.h"
#include "records/ColorObject.h"
#include "records/ComboProperty.h"
#include "records/FlexibleWindowSettings.h"
#include "records/HyperSoulCharacter.h"
#include "records/LocalTechniqueData.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/DialogFixture.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowEvent.h"
#include "ui/UiEnums.h"

using namespace platform;
using testing_support::DialogTest;

namespace {

// An element with an inner template, as the button grid is requested.
struct InnerTemplateElement : BaseFlexibleElement, IFlexibleElement<int, FlexibleImage> {
    static constexpr const char* kTypeName = "InnerTemplateElement";
    // Null until Configure runs, so a request that passes no template is told apart from one that
    // does.
    const Template* inner = nullptr;
    void Configure(const int&, const Template* template_) override {
        inner = template_;
        // The test expects the element to be enabled straight after the request, so it has to show
        // itself here.
        Show();
    }
    void Clear() override {}
};

class FlexibleElementsTest : public DialogTest {
protected:
    // Opens without a callback and runs the animation out. ShownKinds depends on this, because it
    // skips children that are not active in the hierarchy, which includes those under a hidden
    // box.
    FlexibleElementsTest() {
        dialog = Dialog();
        dialog->ExternalOpen(nullptr);
        Animate();
    }
    // Returns the live theme list by reference, so an edit made through it takes effect on the
    // next request.
    std::vector<FlexiblePrefab>& Prefabs() {
        return StaticComponents::instance->orvane->flexibleWindowSettings.flexiblePrefabs;
    }
    // What the content shows, top to bottom: each shown element's class.
    std::vector<std::string> ShownKinds() {
        std::vector<std::string> out;
        GameObject* content = Part("Window/Background/Scroll/Viewport/Content");
        for (int i = 0; i < content->transform.ChildCount(); ++i) {
            GameObject* child = content->transform.GetChild(i)->gameObject;
            // Cleared elements stay in the content as hidden children, so being a child does not
            // mean being shown.
            if (!child->ActiveInHierarchy()) continue;
            // The current string is part of the entry, so one comparison checks class, order and
            // text together.
            if (child->GetComponent<FlexibleText>())
                out.push_back("text " + child->GetComponent<FlexibleText>()->TextSettings());
            if (child->GetComponent<FlexibleInput>()) out.push_back("input");
        }
        return out;
    }
    FlexibleWindow* dialog = nullptr;
};

// Clear hides a text, an input and a text. The next requests ask for input, text, text: the same
// three objects serve them, so the data list stays at 3, but they must be reordered to appear as
// requested and not as first made.
TEST_F(FlexibleElementsTest, ElementsAfterClearShowInRequestOrderReusingHiddenOnes) {
    dialog->RequestElement<FlexibleText>(FlexibleTextSettings("a"));
    dialog->RequestElement<FlexibleInput>(FlexibleInputSettings());
    dialog->RequestElement<FlexibleText>(FlexibleTextSettings("b"));
    dialog->Clear();
    EXPECT_TRUE(ShownKinds().empty());
    dialog->RequestElement<FlexibleInput>(FlexibleInputSettings());
    dialog->RequestElement<FlexibleText>(FlexibleTextSettings("c"));
    dialog->RequestElement<FlexibleText>(FlexibleTextSettings("d"));
    EXPECT_EQ(ShownKinds(), (std::vector<std::string>{"input", "text c", "text d"}));
    EXPECT_EQ(dialog->IFlexibleData.size(), 3u);
    // A third text needs a new one, made at the end.
    dialog->RequestElement<FlexibleText>(FlexibleTextSettings("e"));
    EXPECT_EQ(ShownKinds().back(), "text e");
    EXPECT_EQ(dialog->IFlexibleData.size(), 4u);
}

TEST_F(FlexibleElementsTest, RequestsWithoutAUsableTemplateGiveNoneAndSayWhy) {
    LogCapture captured;
    // With no entries the lookup fails for any class. The request returns null, and the log has to
    // name the class that was asked for.
    Prefabs().clear();
    EXPECT_EQ(dialog->RequestElement<FlexibleText>(FlexibleTextSettings("x")), nullptr);
    EXPECT_TRUE(captured.Contains("FlexibleText"));
    // A template that makes another class is no template for this one.
    Prefabs().push_back({"FlexibleInput", "Flexible Text"});
    EXPECT_EQ(dialog->RequestElement<FlexibleInput>(FlexibleInputSettings()), nullptr);
    EXPECT_TRUE(captured.Contains("makes no FlexibleInput"));
    // The list is checked a frame later, so a failed request may not leave an entry behind by then
    // either.
    engine().Tick();
    EXPECT_TRUE(dialog->IFlexibleData.empty());
}

TEST_F(FlexibleElementsTest, TheThreeTypeRequestPassesTheThemesInnerTemplate) {
    // Registers a builder under a name, which lets the theme list refer to this test-only element
    // like any other template.
    Resources::Register("Inner Template Element", [](GameObject& root) {
        root.AddComponent<RectTransform>();
        auto* element = root.AddComponent<InnerTemplateElement>();
        element->objectReference = &root;
    });
    // The request needs both entries: one to make the element itself, the other to find the
    // template for its third type argument.
    Prefabs().push_back({InnerTemplateElement::kTypeName, "Inner Template Element"});
    Prefabs().push_back({FlexibleImage::kTypeName, "Flexible Image"});
    auto* element = dialog->RequestElement<InnerTemplateElement, int, FlexibleImage>(1);
    ASSERT_NE(element, nullptr);
    // Compares pointers, so the element must receive the loaded template itself and not an
    // instance made from it.
    EXPECT_EQ(element->inner, Resources::Load("Flexible Image"));
    EXPECT_TRUE(element->Enabled());
}

TEST_F(FlexibleElementsTest, TextElementTakesItsStyleAndTheThemeFontAndEmptiesOnReset) {
    TextSettings style(TextAlignment::Center, 13, Color{1, 0, 0, 1});
    auto* element = dialog->RequestElement<FlexibleText>(
        FlexibleTextSettings("Kill <color=#FFD11B>2</color>", style));
    Text* label = element->text.Get();
    EXPECT_EQ(label->alignment, TextAlignment::Center);
    EXPECT_FLOAT_EQ(label->fontSize, 13);
    EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(label->font.name, "fonts/DejaVuSans");
    EXPECT_EQ(label->PlainText(), "Kill 2");
    // An override changes only the label. The settings keep the requested message, markup
    // included, so the two differ from here until the reset.
    element->OverrideText("Death 1");
    EXPECT_EQ(element->TextSettings(), "Death 1");
    EXPECT_EQ(element->Settings.Message(), "Kill <color=#FFD11B>2</color>");
    element->Reset();
    EXPECT_FALSE(element->Enabled());
    EXPECT_FALSE(element->gameObject->ActiveSelf());
    EXPECT_EQ(element->TextSettings(), "");
}

TEST_F(FlexibleElementsTest, InputElementSetsItsContentTypeOnlyForItsRequestAndEmptiesOnReset) {
    // The typed text has 10 characters, and 8 remain once the dash and the space are dropped,
    // which just fills the limit of 8. Refused characters must therefore not count towards the
    // limit.
    FlexibleInputSettings guild("Player id", 1, 8, "", nullptr);
    guild.contentType = InputField::ContentType::Alphanumeric;
    auto* element = dialog->RequestElement<FlexibleInput>(guild);
    InputField* field = element->inputField.Get();
    engine().Tick();
    UI::Type(field->gameObject, "ab-12 cd34");
    EXPECT_EQ(field->GetText(), "ab12cd34");
    // The content type has to go back to Standard too, or the next request to reuse this field
    // would still refuse dashes and spaces.
    element->Reset();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(element->tittle_text->text, "");
    EXPECT_EQ(field->contentType, InputField::ContentType::Standard);
    // Without a callback, ending the edit does nothing.
    element =
        dialog->RequestElement<FlexibleInput>(FlexibleInputSettings("Name", 0, 0, "Ann", nullptr));
    // The old field pointer shows the new text, so the request took back the element that was
    // reset. The text arrives whole although both character limits are 0.
    EXPECT_EQ(field->GetText(), "Ann");
    EXPECT_TRUE(UI::Submit(field->gameObject));
}

TEST_F(FlexibleElementsTest, BackgroundOffsetAndAnchorsPlaceTheBody) {
    dialog->SetBackgroundOffset({10, 20});
    dialog->RequestElement<FlexibleText>(FlexibleTextSettings("a"));
    dialog->Configure(275);
    RectTransform* body = Part("Window/Background")->GetComponent<RectTransform>();
    // The offset shifts the body from its usual place, where its centre is half its height up. One
    // line of text makes it 74 high, so y is 20 + 37 = 57.
    EXPECT_NEAR(body->LocalPosition().x, 10, 1e-3);
    EXPECT_NEAR(body->LocalPosition().y, 20 + 74 / 2.f, 1e-3);
    // Kept until the next close.
    dialog->ExternalClose(nullptr);
    // Checked without running the animation: the offset is dropped when the close is asked for,
    // not when it ends.
    EXPECT_FALSE(dialog->isBackgroundOffsetModified);
    EXPECT_EQ(dialog->backgroundOffset, (Vector2{0, 0}));

    struct Case {
        UIAligment alignment;
        Vector2 anchor;
    };
    // The two upper corners get anchors of their own; the other three alignments tried here all
    // end up at (0, 0).
    const Case cases[] = {{UIAligment::UpperLeft, {0, 1}},
                          {UIAligment::UpperRight, {1, 1}},
                          {UIAligment::MiddleCenter, {0, 0}},
                          {UIAligment::BottomRight, {0, 0}},
                          {UIAligment::UpperCenter, {0, 0}}};
    for (const Case& c : cases) {
        dialog->OverrideAnchor(c.alignment);
        EXPECT_EQ(body->anchorMin, c.anchor) << static_cast<int>(c.alignment);
        EXPECT_EQ(body->anchorMax, c.anchor) << static_cast<int>(c.alignment);
    }
}

TEST_F(FlexibleElementsTest, FixedSizeDialogCapsItsHeightByTheCanvasWhenAsked) {
    // The fixed-size variant on the dialog's own widgets.
    auto* fixed = dialog->gameObject->AddComponent<FlexibleWindowEvent>();
    // Both components now drive the same widgets, so Part finds the body that the fixed-size
    // variant resizes.
    fixed->_ui = dialog->_ui;
    fixed->canvasRect = dialog->animationParam.Canvas()->GetComponent<RectTransform>();
    float canvasHeight = fixed->canvasRect->Height();
    std::string many;
    // Forty lines make the content taller than the cap, otherwise the limited height below would
    // not differ from the free one.
    for (int i = 0; i < 40; ++i) many += "x\n";
    fixed->RequestElement<FlexibleText>(FlexibleTextSettings(many));
    fixed->ConfigureWidth();
    RectTransform* body = Part("Window/Background")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(body->Width(), 62);
    fixed->ConfigureHeight(0);
    EXPECT_FLOAT_EQ(body->Height(), fixed->CalculeHeight() + 40);
    fixed->useHeightLimit = true;
    fixed->ConfigureHeight(0);
    // The cap follows the canvas and not the content: it comes to the canvas height less 78.3.
    EXPECT_NEAR(body->Height(), canvasHeight - 164.3f + 86, 1e-3);
    fixed->Reset();
    // A reset keeps the fixed width and takes away the content's height, leaving the 40 that was
    // added to it above.
    EXPECT_FLOAT_EQ(body->Width(), 62);
    EXPECT_FLOAT_EQ(body->Height(), 40);
}

}  // namespace

namespace {

using DialogThemeDataTest = testing_support::EngineTest;

// Appends one bad entry to the shipped list and expects registration to fail with the file, the
// entry's position and the bad value in the message. Positions count from 0, so the list's size
// before the append is the new entry's index.
TEST_F(DialogThemeDataTest, ThemeEntriesMustNameAnElementClassAndAnExistingTemplate) {
    auto loaded = LoadGameContent(testing_support::SourceDataDir());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    struct Case {
        FlexiblePrefab entry;
        const char* error;
    };
    // The bad entry goes after the shipped ones.
    std::string at = "$.flexibleWindowSettings.flexiblePrefabs[" +
                     std::to_string(loaded.Value()
                                        ->Get<CoreContent>()
                                        .orvane->flexibleWindowSettings.flexiblePrefabs.size()) +
                     "]";
    // In each case one half of the entry is valid, so the error can only come from the other half.
    const Case cases[] = {
        {{"FlexibleWizard", "Flexible Text"}, ".type: 'FlexibleWizard'"},
        {{"FlexibleText", "No Such Template"}, ".template: 'No Such Template'"},
    };
    for (const Case& c : cases) {
        // Starts each case on a fresh engine, so the first refused registration cannot influence
        // the second.
        RestartEngine();
        auto content = std::make_shared<GameContent>(*loaded.Value());
        auto& core = content->Edit<CoreContent>();
        // The copied content can still point at the loaded Orvane. Without its own copy, the first
        // bad entry would stay in the loaded data, and the second would land one index later than
        // expected.
        core.orvane = std::make_shared<Orvane>(*core.orvane);
        core.orvane->flexibleWindowSettings.flexiblePrefabs.push_back(c.entry);
        auto registered = RegisterGameContent(content);
        ASSERT_FALSE(registered);
        EXPECT_NE(registered.ErrorMessage().find("orvane.json"), std::string::npos);
        EXPECT_NE(registered.ErrorMessage().find(at + c.error), std::string::npos)
            << registered.ErrorMessage();
    }
}

}  // namespace
