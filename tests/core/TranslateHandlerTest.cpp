#include <gtest/gtest.h>

#include <string>

#include "core/TranslateHandler.h"
#include "platform/content/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

class TranslateHandlerTest : public EngineTest {
protected:
    TranslateHandlerTest() {
        Localization::SetTable("Portuguese",
                               {{"twoLines", "Conex#2o perdida.#n-Tente de novo, n#2o desista"},
                                {"dash", "a#n--b"},
                                {"noDash", "a#nb"},
                                {"capitals", "#3ndia e #8ndio"},
                                {"empty", ""},
                                {"title", "Op#7#9es"}});
        Localization::SetTable("English", {{"title", "Options"}});
        Localization::SetLanguage("Portuguese");
    }
};

// Each escape alone, in its place in the order, and then texts where they meet.
TEST_F(TranslateHandlerTest, EachEscapeBecomesItsLetterEveryTimeItOccurs) {
    const std::pair<const char*, const char*> escapes[] = {
        {"#1", "é"}, {"#2", "ã"}, {"#3", "Í"}, {"#4", "ó"}, {"#5", "á"}, {"#6", "ê"}, {"#7", "ç"},
        {"#8", "í"}, {"#9", "õ"}, {"#0", "ú"}, {"#-", "ñ"}, {"#,", "¡"}, {"#.", "¿"}, {"#n-", "\n"},
    };
    TextTable table;
    for (const auto& [escape, letter] : escapes)
        table[std::string("one") + escape] = std::string("a") + escape + "b" + escape;
    Localization::SetTable("Escapes", table);
    Localization::SetLanguage("Escapes");
    for (const auto& [escape, letter] : escapes)
        EXPECT_EQ(TranslateHandler::GetMessage(std::string("one") + escape),
                  std::string("a") + letter + "b" + letter)
            << escape;

    Localization::SetLanguage("Portuguese");
    const std::pair<const char*, const char*> texts[] = {
        {"twoLines", "Conexão perdida.\nTente de novo, não desista"},
        {"dash", "a\n-b"},
        {"noDash", "a#nb"},
        {"capitals", "Índia e índio"},
        {"empty", ""},
    };
    for (const auto& [key, text] : texts) EXPECT_EQ(TranslateHandler::GetMessage(key), text) << key;
}

// A key the texts lack shows as itself and is named in the log once.
TEST_F(TranslateHandlerTest, AMissingKeyShowsItselfAndIsLoggedOnce) {
    testing_support::LogCapture log;
    EXPECT_EQ(TranslateHandler::GetMessage("missing"), "missing");
    EXPECT_EQ(TranslateHandler::GetMessage("missing"), "missing");
    int said = 0;
    for (const std::string& line : log.lines)
        said += line.find("no text for key 'missing' in Portuguese") != std::string::npos;
    EXPECT_EQ(said, 1) << log.All();
    // A label translated twice is looked up by its own text: it keeps it.
    EXPECT_EQ(TranslateHandler::GetMessage(TranslateHandler::GetMessage("capitals")),
              "Índia e índio");
}

// A window's fixed labels are keys until it is set up; the language decides what they show.
TEST_F(TranslateHandlerTest, LabelsShowTheirKeysTextInTheCurrentLanguage) {
    auto label = [](const char* key) {
        auto* text = GameObject::Create("Label")->AddComponent<Text>();
        text->text = key;
        return TranslateObject{text};
    };
    std::vector<TranslateObject> labels = {label("title"), label("capitals")};
    TranslateHandler::Translate(labels);
    EXPECT_EQ(labels[0].TMText()->text, "Opções");
    EXPECT_EQ(labels[1].TMText()->text, "Índia e índio");

    Localization::SetLanguage("English");
    std::vector<TranslateObject> english = {label("title")};
    TranslateHandler::Translate(english);
    EXPECT_EQ(english[0].TMText()->text, "Options");
}

// The shipped texts: every key in both languages, so a switch never shows a key.
TEST(ShippedTexts, BothLanguagesHoldTheSameKeys) {
    auto tables = Localization::LoadFolder(testing_support::SourceDataDir() / "i18n");
    ASSERT_TRUE(tables) << tables.ErrorMessage();
    ASSERT_EQ(tables->size(), 2u);
    const TextTable& english = tables->at("English");
    const TextTable& portuguese = tables->at("Portuguese");
    for (const auto& [key, text] : english) EXPECT_TRUE(portuguese.count(key)) << key;
    for (const auto& [key, text] : portuguese) EXPECT_TRUE(english.count(key)) << key;
}

}  // namespace
