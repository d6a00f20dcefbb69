/*
 * Checks how JSON text turns into typed records and back, and what a refusal says when it cannot.
 * Small records list their keys once in a Fields template, and reading, writing and checking go
 * through that list. ParseJson yields a tree that FromJson reads strictly by type and FromWebJson
 * reads leniently; FromJsonText goes from text to record in one call, and ReadWebReply also picks
 * out a part by path. A result tests true when it holds a value and otherwise carries a message of
 * source name, place and reason. Most expectations pin that wording, so rewording a message means
 * changing the tables here too. The tests share the record types but no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"

using namespace platform;

namespace {

// The numbers are the stored form: JSON holds 2 for Bean, not its name, so renumbering breaks the
// tests that read or write kind.
enum class Kind { None = 0, Outfit = 1, Bean = 2 };

struct Host {
    std::string ipToConnect;
    int port = 0;
    template <class V>
    void Fields(V& v) {
        v("ipToConnect", ipToConnect);
        v("port", port);
    }
};

struct Group {
    // The defaults here differ from the empty, false and zero values, so a test can tell a kept
    // default from a field that was merely cleared.
    std::string country = "BR";
    bool enabled = true;
    float factor = 1.5f;
    Kind kind = Kind::None;
    std::vector<Host> hostList;
    std::optional<Host> backup;
    Vector2 offset{};
    // V is whatever visitor the library passes in; it is called once per field with the key and a
    // reference to the member. The reference is non-const, so the same list can fill a record as
    // well as read from it.
    template <class V>
    void Fields(V& v) {
        v("country", country);
        v("enabled", enabled);
        v("factor", factor);
        v("kind", kind);
        v("hostList", hostList);
        // An optional field takes null in the JSON as empty, while an object there is read as a
        // Host with the same path rules as one in the list.
        v("backup", backup);
        v("offset", offset);
    }
};

TEST(JsonTest, RecordMappingKeepsDefaultsForMissingKeysAndIgnoresExtras) {
    auto group = FromJsonText<Group>(
        R"({"kind": 2, "hostList": [{"ipToConnect": "127.0.0.1", "port": 5055}], "extra": [1, 2],
            "offset": {"x": 1.5, "y": -2}, "backup": null})",
        "hosts.json");
    ASSERT_TRUE(group) << group.ErrorMessage();
    EXPECT_EQ(group->country, "BR");
    EXPECT_TRUE(group->enabled);
    EXPECT_FLOAT_EQ(group->factor, 1.5f);
    EXPECT_EQ(group->kind, Kind::Bean);
    ASSERT_EQ(group->hostList.size(), 1u);
    EXPECT_EQ(group->hostList[0].port, 5055);
    EXPECT_FALSE(group->backup.has_value());
    // The parentheses round Vector2 are needed: the preprocessor does not treat braces as
    // grouping, so the comma inside would split the macro's arguments.
    EXPECT_EQ(group->offset, (Vector2{1.5f, -2}));
}

// Authored data refuses what its record does not read, at any depth; replies keep ignoring it.
TEST(JsonTest, RefusingUnknownKeysNamesTheFirstOneWithItsPath) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: it reads
    };
    // Each refused text hides one stray key at a different depth: top level, second list element,
    // built-in vector, optional record. "Port" beside "port" shows that keys match by case.
    const Case cases[] = {
        {R"({"country": "PT", "hostList": [{"port": 1}], "offset": {"x": 1}})", nullptr},
        {R"({"countri": "PT"})", "hosts.json: $.countri: unknown key"},
        {R"({"hostList": [{"port": 1}, {"port": 2, "Port": 3}]})",
         "hosts.json: $.hostList[1].Port: unknown key"},
        {R"({"offset": {"x": 1, "y": 2, "z": 3}})", "hosts.json: $.offset.z: unknown key"},
        {R"({"backup": {"ip": "127.0.0.1"}})", "hosts.json: $.backup.ip: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto tree = ParseJson(c.text, "hosts.json");
        ASSERT_TRUE(tree);
        // The same tree must read without the flag, which proves that the strict refusal below
        // comes from the extra key alone and not from a bad value.
        EXPECT_TRUE(FromJson<Group>(tree.Value(), "hosts.json")) << "ignored by default";
        auto strict = FromJson<Group>(tree.Value(), "hosts.json", UnknownKeys::Refuse);
        if (!c.expected) {
            EXPECT_TRUE(strict) << strict.ErrorMessage();
            continue;
        }
        ASSERT_FALSE(strict);
        // rfind with position 0 can match only at the start, so this is a prefix test; the message
        // may go on after the expected text.
        EXPECT_EQ(strict.ErrorMessage().rfind(c.expected, 0), 0u) << strict.ErrorMessage();
    }
    // A map's keys are its data, not fields.
    auto tree = ParseJson(R"({"a": {"port": 1}, "b": {"port": 2}})", "map");
    ASSERT_TRUE(tree);
    // The extra parentheses keep the comma between the map's template arguments from being taken
    // as a macro separator. Refuse still applies to the keys inside each Host, and here they are
    // all known.
    EXPECT_TRUE((FromJson<std::map<std::string, Host>>(tree.Value(), "map", UnknownKeys::Refuse)));
}

TEST(JsonTest, ErrorsNameTheSourceAndThePath) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Covers type mismatches, which are placed by path, and syntax errors, which have no tree yet
    // and so are placed by line and column, both counted from 1. In the "oops" text the bad word
    // starts after two spaces on the third line, hence column 3.
    const Case cases[] = {
        {R"({"hostList": [{"port": 1}, {"port": "5055"}]})",
         "hosts.json: $.hostList[1].port: expected an integer, found a string"},
        {R"({"enabled": 1})", "hosts.json: $.enabled: expected a boolean, found an integer"},
        {R"({"hostList": {}})", "hosts.json: $.hostList: expected an array, found an object"},
        {R"({"hostList": [{"port": 1.5}]})", "hosts.json: $.hostList[0].port: expected an integer"},
        {R"({"hostList": [{"port": 99999999999}]})",
         "hosts.json: $.hostList[0].port: integer out of range"},
        {R"([1])", "hosts.json: $: expected an object, found an array"},
        {"{\n  \"country\": \"BR\",\n  oops\n}", "hosts.json: not valid JSON at line 3, column 3"},
        {"", "hosts.json: not valid JSON at line 1, column 1"},
    };
    for (const auto& c : cases) {
        auto result = FromJsonText<Group>(c.text, "hosts.json");
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.ErrorMessage().rfind(c.expected, 0), 0u) << result.ErrorMessage();
    }
}

TEST(JsonTest, SelectPathFollowsDotsAndIndexes) {
    auto json = ParseJson(R"({"data": {"inventario": [{"item_id": 4}], "coin": []}})", "reply");
    ASSERT_TRUE(json);
    // The result points into the parsed tree, so it is usable only while json lives. The segment
    // "0" is an index because the value reached at that point is an array.
    const Json* item = SelectPath(json.Value(), "data.inventario.0.item_id");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->get<int>(), 4);
    // An empty array is still a found value; only a missing key, an index past the end or a name
    // applied to an array gives null.
    EXPECT_NE(SelectPath(json.Value(), "data.coin"), nullptr);
    EXPECT_EQ(SelectPath(json.Value(), "data.user"), nullptr);
    EXPECT_EQ(SelectPath(json.Value(), "data.inventario.3"), nullptr);
    EXPECT_EQ(SelectPath(json.Value(), "data.coin.x"), nullptr);
    // Comparing addresses shows that an empty path returns the root itself, not a copy.
    EXPECT_EQ(SelectPath(json.Value(), ""), &json.Value());
}

TEST(JsonTest, WritingUsesTheSameKeysAndRoundTrips) {
    Group group;
    group.kind = Kind::Outfit;
    group.hostList = {{"10.0.0.1", 1}, {"10.0.0.2", 2}};
    Json json = ToJson(group);
    // An enum is written as its underlying number, the form the reader takes back.
    EXPECT_EQ(json["kind"], 1);
    EXPECT_EQ(json["hostList"][1]["ipToConnect"], "10.0.0.2");
    EXPECT_TRUE(json["backup"].is_null());
    auto back = FromJson<Group>(json, "round trip");
    ASSERT_TRUE(back) << back.ErrorMessage();
    EXPECT_EQ(back->hostList[1].port, 2);
    EXPECT_EQ(back->kind, Kind::Outfit);
}

// A record that keeps raw JSON, as the item table does.
struct Raw {
    // Accepts any JSON value, so when reading this record fails in the tests below, the parser
    // refused the text and no field type was at fault.
    Json raw;
    template <class V>
    void Fields(V& v) {
        v("raw", raw);
    }
};

TEST(JsonTest, EveryErrorOfTheLibraryIsARefusalWithItsPlace) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // The column is that of the number's last character: in the first text the digits of 1e400 run
    // from column 12 to 16. In the last, ten characters up to the 1 plus 400 zeros give 410.
    const Case cases[] = {
        {R"({"factor": 1e400})",
         "hosts.json: not valid JSON at line 1, column 16: number overflow parsing '1e400'"},
        {"{\n  \"hostList\": [{\"port\": -1E+400}]}",
         "hosts.json: not valid JSON at line 2, column 31: number overflow parsing '-1E+400'"},
        {R"({"raw": [0, 1e999]})", "hosts.json: not valid JSON at line 1, column 17"},
        {"{\"port\": 1" + std::string(400, '0') + "}",
         "hosts.json: not valid JSON at line 1, column 410: number overflow parsing '1000"},
    };
    for (const auto& c : cases) {
        // The last text is over 400 characters long, so the trace shows only its start.
        SCOPED_TRACE(c.text.substr(0, 40));
        auto group = FromJsonText<Group>(c.text, "hosts.json");
        ASSERT_FALSE(group);
        EXPECT_EQ(group.ErrorMessage().rfind(c.expected, 0), 0u) << group.ErrorMessage();
        // Raw has no "factor" or "port" field and would skip them as extras, yet the text is still
        // refused: overflow is found while parsing, before any record is looked at.
        EXPECT_FALSE(FromJsonText<Raw>(c.text, "hosts.json"));
        EXPECT_FALSE(ParseJson(c.text, "hosts.json"));
    }
}

TEST(JsonTest, NestingDeeperThanTheLimitIsRefusedAtParseTime) {
    // Wraps a 0 in the given number of brackets and puts that under "raw"; two array levels give
    // {"raw": [[0]]}. The closing brackets match, so depth is the only thing wrong with the text.
    auto nested = [](size_t levels, bool objects) {
        std::string text;
        for (size_t i = 0; i < levels; ++i) text += objects ? "{\"a\":" : "[";
        text += "0";
        for (size_t i = 0; i < levels; ++i) text += objects ? "}" : "]";
        return "{\"raw\": " + text + "}";
    };
    // The record itself is the first level.
    const size_t deepestRaw = kMaxJsonDepth - 1;
    for (bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects" : "arrays");
        auto deepest = FromJsonText<Raw>(nested(deepestRaw, objects), "reply");
        EXPECT_TRUE(deepest) << deepest.ErrorMessage();
        // Column of the first bracket past the limit: 8 characters of {"raw": and its space, then
        // 1 per array or 5 per {"a": level, then one more. With 127 levels that is 136 for arrays
        // and 644 for objects.
        const size_t column = 8 + (objects ? 5 : 1) * deepestRaw + 1;
        // One level too many, then far too many: the column stays the same, as the refusal is
        // placed at the first bracket over the limit however much follows.
        for (size_t levels : {deepestRaw + 1, size_t{5000}, size_t{150000}}) {
            SCOPED_TRACE(levels);
            std::string text = nested(levels, objects);
            auto raw = FromJsonText<Raw>(text, "reply");
            ASSERT_FALSE(raw);
            EXPECT_EQ(raw.ErrorMessage(), "reply: not valid JSON at line 1, column " +
                                              std::to_string(column) +
                                              ": nested deeper than 128 levels");
            EXPECT_FALSE(ParseJson(text, "reply"));
        }
    }
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(ParseJson("[\"" + std::string(5000, '[') + "\\\"{\"]", "reply"));
}

// One field per numeric type the tests narrow to, so each table row can aim at a single type's
// limits by its key.
struct Numbers {
    int i = 0;
    int64_t l = 0;
    uint64_t u = 0;
    uint32_t w = 0;
    float f = 0;
    double d = 0;
    template <class V>
    void Fields(V& v) {
        v("i", i);
        v("l", l);
        v("u", u);
        v("w", w);
        v("f", f);
        v("d", d);
    }
};

TEST(JsonTest, NumbersAreRangeCheckedBeforeTheyAreNarrowed) {
    struct Accepted {
        const char* text;
        const char* key;
        Json value;
    };
    // Whole values written with a fraction or exponent count as integers, right up to both ends of
    // the type. 1e19 fits only the unsigned 64-bit field, and -0.0 must pass as zero rather than
    // as a negative.
    const Accepted accepted[] = {
        {R"({"i": -2147483648.0})", "i", Json(std::numeric_limits<int>::min())},
        {R"({"i": 2147483647.0})", "i", Json(std::numeric_limits<int>::max())},
        {R"({"l": -9223372036854775808.0})", "l", Json(std::numeric_limits<int64_t>::min())},
        {R"({"u": 1e19})", "u", Json(uint64_t{10000000000000000000u})},
        {R"({"u": -0.0})", "u", Json(uint64_t{0})},
        {R"({"w": 4294967295.0})", "w", Json(uint32_t{4294967295u})},
        {R"({"f": -3.4e38})", "f", Json(-3.4e38f)},
        {R"({"d": 1e308})", "d", Json(1e308)},
    };
    for (const auto& c : accepted) {
        auto numbers = FromJsonText<Numbers>(c.text, "numbers.json");
        ASSERT_TRUE(numbers) << c.text << ": " << numbers.ErrorMessage();
        // Writing the record back lets one table cover every field type, since the field is then
        // looked up by key and compared as JSON.
        EXPECT_EQ(ToJson(numbers.Value())[c.key], c.value) << c.text;
    }
    struct Refused {
        const char* text;
        const char* expected;
    };
    // The rows sit just past the limits: 9223372036854775808.0 is 2^63, one above the signed
    // maximum, and 18446744073709551616.0 is 2^64. A whole number that is too large is "out of
    // range", while 2.5 is "expected an integer". Converting first and checking later would not
    // do, as an out-of-range floating value converted to an integer is undefined behaviour in C++.
    const Refused refused[] = {
        {R"({"i": 3e9})", "numbers.json: $.i: integer out of range"},
        {R"({"i": -2147483649.0})", "numbers.json: $.i: integer out of range"},
        {R"({"i": 1e300})", "numbers.json: $.i: integer out of range"},
        {R"({"i": 2.5})", "numbers.json: $.i: expected an integer, found a number"},
        {R"({"l": 9223372036854775808.0})", "numbers.json: $.l: integer out of range"},
        {R"({"l": -1e19})", "numbers.json: $.l: integer out of range"},
        {R"({"u": 18446744073709551616.0})", "numbers.json: $.u: integer out of range"},
        {R"({"u": -1.0})", "numbers.json: $.u: integer out of range"},
        {R"({"w": 4294967296.0})", "numbers.json: $.w: integer out of range"},
        {R"({"f": 1e39})", "numbers.json: $.f: number out of range"},
        {R"({"f": -1e300})", "numbers.json: $.f: number out of range"},
    };
    for (const auto& c : refused) {
        auto numbers = FromJsonText<Numbers>(c.text, "numbers.json");
        ASSERT_FALSE(numbers) << c.text;
        EXPECT_EQ(numbers.ErrorMessage(), c.expected);
    }
}

struct Loose {
    // Not zero, so a null that keeps the default shows up as 7 in the written record.
    int count = 7;
    float rate = 0;
    std::string label = "none";
    Kind kind = Kind::None;
    bool on = false;
    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("rate", rate);
        v("label", label);
        v("kind", kind);
        v("on", on);
    }
};

// Web replies swap numbers and their text; authored data may not.
TEST(JsonTest, WebRepliesReadNumbersAsTextAndTextAsNumbers) {
    struct Case {
        const char* text;
        const char* expected;  // the record written back, or the refusal
    };
    // Text must be a number from end to end: leading spaces, trailing letters, hex and empty text
    // are refused as strings. Text that does parse is then held to the field's own rules, so "4.0"
    // gives 4 but "2.5" is reported as a number. Numbers become text in the writer's form, so 1e21
    // turns into "1e+21". Booleans are not swapped either way.
    const Case cases[] = {
        {R"({"count": "12", "rate": "0.25", "label": 20, "kind": "2"})",
         R"({"count":12,"kind":2,"label":"20","on":false,"rate":0.25})"},
        {R"({"count": "-3", "label": 12.5})",
         R"({"count":-3,"kind":0,"label":"12.5","on":false,"rate":0.0})"},
        {R"({"count": "4.0", "label": 1e21})",
         R"({"count":4,"kind":0,"label":"1e+21","on":false,"rate":0.0})"},
        {R"({"count": null, "label": null, "more": {"x": [1]}})",
         R"({"count":7,"kind":0,"label":"none","on":false,"rate":0.0})"},
        {R"({"count": " 12"})", "reply: $.count: expected an integer, found a string"},
        {R"({"count": "12abc"})", "reply: $.count: expected an integer, found a string"},
        {R"({"count": "0x1F"})", "reply: $.count: expected an integer, found a string"},
        {R"({"count": ""})", "reply: $.count: expected an integer, found a string"},
        {R"({"count": "2.5"})", "reply: $.count: expected an integer, found a number"},
        {R"({"count": "99999999999"})", "reply: $.count: integer out of range"},
        {R"({"rate": "1e999"})", "reply: $.rate: expected a number, found a string"},
        {R"({"on": 1})", "reply: $.on: expected a boolean, found an integer"},
        {R"({"label": true})", "reply: $.label: expected a string, found a boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto tree = ParseJson(c.text, "reply");
        ASSERT_TRUE(tree);
        auto loose = FromWebJson<Loose>(tree.Value(), "reply");
        // Expected records list their keys alphabetically, as dump prints them, not in the order
        // of Fields. The rate 0.25 is exact in binary, so it prints the same after passing through
        // a float.
        EXPECT_EQ(loose ? ToJson(loose.Value()).dump() : loose.ErrorMessage(), c.expected);
    }
    // The text that gives 12 in a web reply is refused here, so the leniency belongs to the web
    // readers alone.
    EXPECT_EQ(FromJsonText<Loose>(R"({"count": "12"})", "data.json").ErrorMessage(),
              "data.json: $.count: expected an integer, found a string");
}

TEST(JsonTest, AWebReplyLackingThePartACallerReadsIsARefusal) {
    EXPECT_EQ(ReadWebReply<Loose>(R"({"data": {"count": 3}})", "data", "the reply")->count, 3);
    // An empty path reads the whole reply, and the lenient number rules reach into the elements of
    // a list.
    EXPECT_EQ(ReadWebReply<std::vector<Loose>>(R"([{"count": "1"}])", "", "the reply")->size(), 1u);
    // A null at the path counts as missing, just like an absent key or a parent of the wrong type.
    // When the part is there but bad, the error path still starts at the root of the reply, not at
    // the selected part. Text that is not JSON fails before any path is followed.
    const struct {
        const char* text;
        const char* expected;
    } refused[] = {
        {R"({"data": {}})", "the reply: the reply has no \"data.inventario\""},
        {R"({"data": {"inventario": null}})", "the reply: the reply has no \"data.inventario\""},
        {R"({"data": []})", "the reply: the reply has no \"data.inventario\""},
        {R"({"data": {"inventario": [{"count": "x"}]}})",
         "the reply: $.data.inventario[0].count: expected an integer, found a string"},
        {"<html>busy</html>", "the reply: not valid JSON at line 1, column 1: "},
    };
    for (const auto& c : refused) {
        auto read = ReadWebReply<std::vector<Loose>>(c.text, "data.inventario", "the reply");
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.ErrorMessage().rfind(c.expected, 0), 0u) << read.ErrorMessage();
    }
}

struct Icon {
    Sprite sprite;
    template <class V>
    void Fields(V& v) {
        v("sprite", sprite);
    }
};

TEST(JsonTest, RefusalsCutTheValuesTheyShow) {
    const std::string longText(5000, 'x');
    // Left empty, so the sprite name below cannot be found in it. It is declared ahead of the
    // table because the lambdas capture it and longText by reference.
    AssetManifest manifest;
    struct Case {
        const char* what;
        std::function<std::string()> refusal;
    };
    // Each lambda puts the 5000-character value into a different kind of refusal. The first relies
    // on a raw line break being illegal inside a JSON string, which makes the long string part of
    // the faulty token.
    const Case cases[] = {
        {"token of a syntax error",
         [&] { return ParseJson("{\"a\": \"" + longText + "\n\"}", "f.json").ErrorMessage(); }},
        {"number beyond the double range",
         [&] { return ParseJson("[1" + std::string(4999, '0') + "]", "f.json").ErrorMessage(); }},
        {"key in a path",
         [&] {
             return FromJsonText<std::map<std::string, int>>("{\"" + longText + "\": \"a\"}",
                                                             "f.json")
                 .ErrorMessage();
         }},
        {"asset name",
         [&] {
             Icon icon{Sprite(longText)};
             return CheckRecord(icon, &manifest, "f.json").ErrorMessage();
         }},
        {"duplicate key",
         [&] {
             std::vector<std::string> names{longText, longText};
             return CheckUnique(
                        names, [](const std::string& n) { return n; }, "f.json", "$", "name")
                 .ErrorMessage();
         }},
    };
    for (const auto& c : cases) {
        std::string refusal = c.refusal();
        // The bound leaves room for source, path and reason round the cut value, but not for the
        // value itself.
        EXPECT_LT(refusal.size(), 300u) << c.what << ": " << refusal.substr(0, 300);
        // A cut is marked by an ellipsis and an opening parenthesis, so a reader can tell a
        // shortened value from a whole one.
        EXPECT_NE(refusal.find("\u2026 ("), std::string::npos)
            << c.what << ": " << refusal.substr(0, 300);
    }
    // A cut never splits a character.
    std::string accents = "a";
    // Each of these takes two bytes in UTF-8, and the single "a" in front makes characters end at
    // odd offsets: 1, 3, 5 and so on.
    for (int i = 0; i < 100; ++i) accents += "\u00e9";
    std::string cut = ShownText(accents);
    // The limit counts bytes and here falls in the middle of a character, so the cut steps back
    // one byte. With a limit of 4, for example, it would keep 3. An odd limit would need different
    // sample text.
    EXPECT_EQ(cut.substr(0, cut.find("\u2026")).size(), kShownTextLength - 1) << cut;
    EXPECT_EQ(ShownText("short"), "short");
}

}  // namespace
