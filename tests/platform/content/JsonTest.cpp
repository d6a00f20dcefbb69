#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/content/Json.h"

using namespace platform;

namespace {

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
    std::string country = "BR";
    bool enabled = true;
    float factor = 1.5f;
    Kind kind = Kind::None;
    std::vector<Host> hostList;
    std::optional<Host> backup;
    Vector2 offset{};
    template <class V>
    void Fields(V& v) {
        v("country", country);
        v("enabled", enabled);
        v("factor", factor);
        v("kind", kind);
        v("hostList", hostList);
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
    EXPECT_EQ(group->offset, (Vector2{1.5f, -2}));
}

TEST(JsonTest, ErrorsNameTheSourceAndThePath) {
    struct Case {
        const char* text;
        const char* expected;
    };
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
    const Json* item = SelectPath(json.Value(), "data.inventario.0.item_id");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->get<int>(), 4);
    EXPECT_NE(SelectPath(json.Value(), "data.coin"), nullptr);
    EXPECT_EQ(SelectPath(json.Value(), "data.user"), nullptr);
    EXPECT_EQ(SelectPath(json.Value(), "data.inventario.3"), nullptr);
    EXPECT_EQ(SelectPath(json.Value(), "data.coin.x"), nullptr);
    EXPECT_EQ(SelectPath(json.Value(), ""), &json.Value());
}

TEST(JsonTest, WritingUsesTheSameKeysAndRoundTrips) {
    Group group;
    group.kind = Kind::Outfit;
    group.hostList = {{"10.0.0.1", 1}, {"10.0.0.2", 2}};
    Json json = ToJson(group);
    EXPECT_EQ(json["kind"], 1);
    EXPECT_EQ(json["hostList"][1]["ipToConnect"], "10.0.0.2");
    EXPECT_TRUE(json["backup"].is_null());
    auto back = FromJson<Group>(json, "round trip");
    ASSERT_TRUE(back) << back.ErrorMessage();
    EXPECT_EQ(back->hostList[1].port, 2);
    EXPECT_EQ(back->kind, Kind::Outfit);
}

}  // namespace
