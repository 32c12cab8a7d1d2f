// JSON records by member name: good text, missing members, wrong kinds, ranges and garbage.
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace engine;

namespace {

// Declares two record types, with Entry nested in a list inside Catalogue, and checks how
// readJsonRecord fills them from text and writeJsonRecord turns them back into it. Each type's
// static jsonMembers ties JSON names to member pointers through chained calls, and that is all the
// mapping a record supplies. A read gives either a value or an error text, and for a member of the
// wrong kind the error quotes the path from the outer record down to it.
struct Entry {
    // These defaults differ from zero and from empty, so a member that was left alone can be told
    // from one that was reset.
    int version = -1;
    std::optional<std::string> appId;
    std::string appUrl = "default-url";
    bool featured = true;
    double weight = 0.5;
    static void jsonMembers(JsonMembers<Entry>& m) {
        m("version", &Entry::version)("appId", &Entry::appId)("appUrl", &Entry::appUrl)(
            "featured", &Entry::featured)("weight", &Entry::weight);
    }
};

struct Catalogue {
    std::optional<std::vector<Entry>> gameInfo; // absent: no list at all, not an empty one
    std::map<std::string, int> counts;
    // The narrow width matters: the reader must check the range of the member's own type, here
    // -128 to 127, rather than let a larger number wrap.
    std::int8_t small = 0;
    std::uint32_t unsignedValue = 0;
    // The JSON name need not match the C++ one: "unsigned" is a keyword, so it fills
    // unsignedValue.
    static void jsonMembers(JsonMembers<Catalogue>& m) {
        m("gameInfo", &Catalogue::gameInfo)("counts", &Catalogue::counts)("small", &Catalogue::small)(
            "unsigned", &Catalogue::unsignedValue);
    }
};

TEST(JsonRecord, GoodTextFillsEveryMemberByName) {
    auto read = readJsonRecord<Catalogue>(R"({
        "gameInfo": [
            {"version": 3, "appId": "com.a", "appUrl": "https://a", "featured": false, "weight": 2},
            {"appId": "com.b", "unknownMember": [1, 2]}
        ],
        "counts": {"x": 1, "y": -2},
        "small": -128, "unsigned": 4294967295
    })");
    // The unknown member in the second entry, array and all, is passed over without failing the
    // read. The values for "small" and "unsigned" sit exactly on the edge of their types.
    ASSERT_TRUE(read) << read.error;
    const Catalogue& c = *read.value;
    ASSERT_TRUE(c.gameInfo);
    ASSERT_EQ(c.gameInfo->size(), 2u);
    const Entry& a = (*c.gameInfo)[0];
    EXPECT_EQ(a.version, 3);
    EXPECT_EQ(a.appId, "com.a");
    EXPECT_EQ(a.appUrl, "https://a");
    EXPECT_FALSE(a.featured);
    EXPECT_EQ(a.weight, 2.0); // an integer serves a floating member
    const Entry& b = (*c.gameInfo)[1];
    EXPECT_EQ(b.appId, "com.b");
    // Members the text leaves out keep the record's defaults.
    EXPECT_EQ(b.version, -1);
    EXPECT_EQ(b.appUrl, "default-url");
    EXPECT_TRUE(b.featured);
    EXPECT_EQ(c.counts, (std::map<std::string, int>{{"x", 1}, {"y", -2}}));
    EXPECT_EQ(c.small, -128);
    EXPECT_EQ(c.unsignedValue, 4294967295u);
}

TEST(JsonRecord, MissingMembersAndNullKeepTheDefaults) {
    auto empty = readJsonRecord<Catalogue>("{}");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty.value->gameInfo); // no list at all
    auto emptyList = readJsonRecord<Catalogue>(R"({"gameInfo": []})");
    ASSERT_TRUE(emptyList);
    ASSERT_TRUE(emptyList.value->gameInfo);
    EXPECT_TRUE(emptyList.value->gameInfo->empty());
    auto nulls = readJsonRecord<Entry>(R"({"appId": null})");
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls.value->appId);
}

TEST(JsonRecord, AMemberOfTheWrongKindFailsNamingIt) {
    // Paths count list items from 0 and join map keys with a dot. The numeric cases lie one step
    // outside their type: 128 and -129 for 8 bits, 4294967296 = 2^32 for unsigned 32 bits, and
    // 2147483648 = 2^31 for int.
    struct Case {
        const char* text;
        const char* path; // must appear in the error
    } cases[] = {
        {R"({"gameInfo": [{"version": "3"}]})", "gameInfo[0].version"},
        {R"({"gameInfo": [{}, {"version": 1.5}]})", "gameInfo[1].version"},
        {R"({"gameInfo": [{"appId": 5}]})", "gameInfo[0].appId"},
        {R"({"gameInfo": [{"appUrl": null}]})", "gameInfo[0].appUrl"}, // null only for optionals
        {R"({"gameInfo": [{"featured": 1}]})", "gameInfo[0].featured"},
        {R"({"gameInfo": [{"weight": "heavy"}]})", "gameInfo[0].weight"},
        {R"({"gameInfo": {"version": 1}})", "gameInfo"},
        {R"({"gameInfo": [7]})", "gameInfo[0]"},
        {R"({"counts": {"x": "one"}})", "counts.x"},
        {R"({"counts": [1]})", "counts"},
        {R"({"small": 128})", "small"},
        {R"({"small": -129})", "small"},
        {R"({"unsigned": -1})", "unsigned"},
        {R"({"unsigned": 4294967296})", "unsigned"},
        {R"({"gameInfo": [{"version": 2147483648}]})", "gameInfo[0].version"},
    };
    for (auto& c : cases) {
        auto read = readJsonRecord<Catalogue>(c.text);
        EXPECT_FALSE(read) << c.text;
        // The quotes are part of the search, so an error about "gameInfo[0].version" cannot pass
        // for one about "gameInfo".
        EXPECT_NE(read.error.find(std::string("\"") + c.path + "\""), std::string::npos)
            << c.text << " -> " << read.error;
    }
}

TEST(JsonRecord, TextThatIsNotAJsonObjectFails) {
    // Some of these are valid JSON but no object, such as the list, null and 3. Others break off
    // early, carry text after the object, or start with bytes that are not UTF-8.
    for (const char* text : {"", "not json", "{", R"({"gameInfo": [})", "{} trailing", "[1, 2]", "null",
                             "\"text\"", "3", "\xff\xfe{}"}) {
        auto read = readJsonRecord<Catalogue>(text);
        EXPECT_FALSE(read) << text;
        EXPECT_NE(read.error, "") << text;
    }
}

TEST(JsonRecord, AWrittenRecordReadsBackTheSame) {
    Catalogue c;
    Entry e;
    e.version = 9;
    // The quotes inside the value must be escaped on writing, or the text would not parse again.
    e.appId = "com.x \"quoted\"";
    c.gameInfo = std::vector<Entry>{e, Entry{}};
    c.counts["k"] = 4;
    c.small = 5;
    const std::string text = writeJsonRecord(c);
    auto back = readJsonRecord<Catalogue>(text);
    ASSERT_TRUE(back) << back.error;
    // The records define no equality, so the second writing is compared with the first. This also
    // needs the writer to give the same text for the same values.
    EXPECT_EQ(writeJsonRecord(*back.value), text);
    EXPECT_EQ((*back.value->gameInfo)[0].appId, "com.x \"quoted\"");
    EXPECT_FALSE((*back.value->gameInfo)[1].appId); // written as null, read as absent
}

} // namespace
