// libFuzzer target for the JSON record reader: any text either reads into the record or fails with
// an error, never crashes, and a record that was read writes out and reads back unchanged.
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Entry {
    int version = 0;
    std::optional<std::string> appId, appIconUrl, appFGUrl_l, appFGUrl_p, appUrl, ad1, ad2, ad3;
    // The string is the name in the JSON text and the pointer is the field it fills. A field left
    // out here would escape the write and read check.
    static void jsonMembers(engine::JsonMembers<Entry>& m) {
        m("version", &Entry::version)("appId", &Entry::appId)("appIconUrl", &Entry::appIconUrl)(
            "appFGUrl_l", &Entry::appFGUrl_l)("appFGUrl_p", &Entry::appFGUrl_p)("appUrl", &Entry::appUrl)(
            "ad1", &Entry::ad1)("ad2", &Entry::ad2)("ad3", &Entry::ad3);
    }
};

// The members differ in shape on purpose: an optional list of nested records, a map of number
// lists, a narrow and a wide integer, a flag and free JSON.
struct Record {
    std::optional<std::vector<Entry>> gameInfo;
    std::map<std::string, std::vector<double>> series;
    // Eight bits hold 0 to 255, so an input such as 300 does not fit this field.
    std::uint8_t level = 0;
    std::int64_t big = 0;
    bool flag = false;
    nlohmann::json extra;
    static void jsonMembers(engine::JsonMembers<Record>& m) {
        m("gameInfo", &Record::gameInfo)("series", &Record::series)("level", &Record::level)(
            "big", &Record::big)("flag", &Record::flag)("extra", &Record::extra);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = engine::readJsonRecord<Record>(text);
    if (!read) {
        if (read.error.empty()) {
            std::fprintf(stderr, "a failed read gave no error text\n");
            std::abort();
        }
        return 0;
    }
    const std::string once = engine::writeJsonRecord(*read.value);
    auto again = engine::readJsonRecord<Record>(once);
    // Comparing the two texts spares Record an equality operator, and it also checks that numbers
    // in series are written precisely enough to give the same text again.
    if (!again || engine::writeJsonRecord(*again.value) != once) {
        std::fprintf(stderr, "record did not survive a write and read: %s\n", once.c_str());
        std::abort();
    }
    return 0;
}
