#include <gtest/gtest.h>

#include "core/TranslateHandler.h"
#include "platform/content/Localization.h"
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
                                {"all", "#1#2#3#4#5#6#7#8#9#0#-#,#."}});
        Localization::SetLanguage("Portuguese");
    }
};

TEST_F(TranslateHandlerTest, EscapesBecomeTheirLettersEveryTimeTheyOccur) {
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"twoLines", "Conexão perdida.\nTente de novo, não desista"},
        {"dash", "a\n-b"},
        {"noDash", "a#nb"},
        {"capitals", "Índia e índio"},
        {"all", "éãÍóáêçíõúñ¡¿"},
        {"missing", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateHandler::GetMessage(c.key), c.text) << c.key;
    // A label translated twice is looked up by its own text, which no table holds.
    EXPECT_EQ(TranslateHandler::GetMessage(TranslateHandler::GetMessage("capitals")), "");
}

}  // namespace
