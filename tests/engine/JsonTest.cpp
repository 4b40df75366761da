// JSON access as the app list replies use it: a wrong type counts as absent.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/Json.h"

namespace json = engine::json;

namespace {

// Walks a reply the way a caller does: parse, descend with getObject and getArray, then read
// fields from each element. Both lookups return pointers that are null when the member is absent,
// so each is asserted before it is dereferenced. The unread "extra" array must not disturb its
// neighbours.
TEST(Json, ReadsAnAppListReply) {
    const auto doc = json::parse(R"({"code":0,"data":{"apps":[
        {"app_id":7,"app_name":"Cake Shop","app_link":"http://x/1","app_image":"http://x/1.png","extra":[1,2]},
        {"app_id":-3,"app_name":"Pizza"}]}})");
    ASSERT_TRUE(doc);
    const json::Value* data = json::getObject(*doc, "data");
    ASSERT_NE(data, nullptr);
    const json::Value* apps = json::getArray(*data, "apps");
    ASSERT_NE(apps, nullptr);
    ASSERT_EQ(apps->size(), 2u);
    EXPECT_EQ(json::getInt((*apps)[0], "app_id"), 7);
    EXPECT_EQ(json::getString((*apps)[0], "app_name"), "Cake Shop");
    EXPECT_EQ(json::getString((*apps)[0], "app_image"), "http://x/1.png");
    EXPECT_EQ(json::getInt((*apps)[1], "app_id"), -3);
    // A missing member is nullopt, which callers can tell apart from an empty string.
    EXPECT_EQ(json::getString((*apps)[1], "app_link"), std::nullopt);
}

TEST(Json, NotOneDocumentIsAbsent) {
    // Covers empty and cut-off input, a bare word, a trailing comma, text after the document,
    // single quotes and bytes that are not valid UTF-8.
    for (const char* text : {"", "{", "nope", "[1,]", "{\"a\":1} trailing", "{'a':1}", "\xff\xfe"})
        EXPECT_FALSE(json::parse(text)) << text;
    EXPECT_TRUE(json::parse("  [] "));
    // The top level need not be an object or array; a single number is a whole document.
    EXPECT_TRUE(json::parse("3"));
}

TEST(Json, AWrongTypeCountsAsAbsent) {
    // A number counts as an int only if written without a fraction and within the range of int:
    // 7.0 is refused despite being whole, and 3000000000 because the largest int is 2147483647.
    const auto doc = json::parse(R"({"text":"7","real":7.5,"whole_real":7.0,"big":3000000000,"small":-3000000000,
        "max":2147483647,"min":-2147483648,"flag":true,"nothing":null,"list":[1],"object":{"a":1},"number":5})");
    ASSERT_TRUE(doc);
    struct Case {
        const char* key;
        std::optional<int> asInt;
        bool isString, isArray, isObject;
    };
    // The minimum is spelled -2147483647 - 1 because 2147483648 on its own does not fit an int.
    const Case cases[] = {
        {"text", std::nullopt, true, false, false},      {"real", std::nullopt, false, false, false},
        {"whole_real", std::nullopt, false, false, false}, {"big", std::nullopt, false, false, false},
        {"small", std::nullopt, false, false, false},    {"max", 2147483647, false, false, false},
        {"min", -2147483647 - 1, false, false, false},   {"flag", std::nullopt, false, false, false},
        {"nothing", std::nullopt, false, false, false},  {"list", std::nullopt, false, true, false},
        {"object", std::nullopt, false, false, true},    {"number", 5, false, false, false},
        {"absent", std::nullopt, false, false, false},
    };
    for (const Case& c : cases) {
        // Each key is asked for as all four types, so a getter that converts, such as "7" to 7, is
        // caught too.
        EXPECT_EQ(json::getInt(*doc, c.key), c.asInt) << c.key;
        EXPECT_EQ(json::getString(*doc, c.key).has_value(), c.isString) << c.key;
        EXPECT_EQ(json::getArray(*doc, c.key) != nullptr, c.isArray) << c.key;
        EXPECT_EQ(json::getObject(*doc, c.key) != nullptr, c.isObject) << c.key;
    }
    // Members of something that is not an object are absent, not an error.
    EXPECT_EQ(json::member(*json::getArray(*doc, "list"), "a"), nullptr);
    // Looking inside the number 5 gives nullopt, just like a missing name.
    EXPECT_EQ(json::getInt(*json::member(*doc, "number"), "a"), std::nullopt);
}

TEST(Json, FirstOfARepeatedMemberWins) {
    // The second "d" holds a nested object, so dropping it means skipping everything inside.
    // Repeats are judged per object: "k" in "e" and "n" in each list element are separate from the
    // others.
    const auto doc = json::parse(R"({"a":1,"a":2,
        "d":{"k":1},"d":{"k":2,"z":{"k":5}},
        "e":{"k":9,"k":10},
        "list":[{"n":"x","n":"y"},{"n":"z"}]})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(json::getInt(*doc, "a"), 1);
    EXPECT_EQ(json::getInt(*json::getObject(*doc, "d"), "k"), 1);
    // "z" exists only in the dropped "d"; finding it would mean that the two objects had been
    // merged.
    EXPECT_EQ(json::member(*json::getObject(*doc, "d"), "z"), nullptr);
    // Objects after a dropped one are read with their own names.
    EXPECT_EQ(json::getInt(*json::getObject(*doc, "e"), "k"), 9);
    const json::Value& list = *json::getArray(*doc, "list");
    EXPECT_EQ(json::getString(list[0], "n"), "x");
    EXPECT_EQ(json::getString(list[1], "n"), "z");
}

}  // namespace
