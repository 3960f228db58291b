// The describer reads broken records without hanging or crashing, lists what
// it could read and names each thing it could not follow.
#include <gtest/gtest.h>

#include <string>

#include "describe_output.h"
#include "json_reader.h"
#include "loaded_module.h"
#include "malformed_geometry.h"
#include "record_reader.h"

namespace {

namespace malformed = fixture::malformed;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DescribeRecords, BrokenRecordsAreNamedNotFollowed) {
    test::LoadedModule m("fixture_malformed", "fixtures");
    ASSERT_TRUE(m.module);
    host::ModuleDescription d;
    host::ReadRecords(*m.module, &d);

    std::string problems;
    for (const std::string& p : d.problems) problems += p + "\n";
    const char* expected[] = {
        "gauge name at 0x40 lies outside the module",
        "failure list of element +0x",  // the root's: no end row
        "has no end row within 64 rows",
        "icon +0x",  // declares 1000 images
        "declares 1000 images; the first 64 are looked for",
        "failure list of element",             // the icon's, at 0x20
        "lies outside the module from row 0",  // the needle's table at 0x30
        "is of unknown kind 9",
        "has no null end within 64 entries",
        "element at 0x10 lies outside the module",
        "is reached twice",  // the loop back to the root
        "has no end record within 256 records",
        "the element tree is deeper than 64; deeper elements are not listed",
    };
    for (const char* part : expected) EXPECT_TRUE(Contains(problems, part)) << part << "\n" << problems;

    // Root, icon, needle, the unknown element, then the chain down to the
    // deepest listed; nothing twice, nothing outside, nothing deeper.
    ASSERT_EQ(d.elements.size(), 4u + malformed::kDeepestListed);
    EXPECT_EQ(d.elements[4].depth, 1);
    EXPECT_EQ(d.elements.back().depth, malformed::kDeepestListed);
    EXPECT_EQ(d.elements[0].failures.size(), 64u);
    EXPECT_EQ(d.elements[1].bitmaps.size(), 64u);
    EXPECT_TRUE(d.elements[1].bitmaps[0].found);
    EXPECT_FALSE(d.elements[1].bitmaps[1].found);
    EXPECT_EQ(d.elements[2].table_rows, 5u);
    EXPECT_TRUE(d.elements[2].table.empty());
    EXPECT_EQ(d.elements[3].kind, malformed::kUnknownKind);
    EXPECT_EQ(d.areas.size(), 256u);
    EXPECT_EQ(d.gauge_name, "");

    // Both forms still come out whole.
    test::Json json = test::ParseJson(host::DescriptionJson(d));
    EXPECT_EQ(json["problems"].size(), d.problems.size());
    EXPECT_EQ(json["elements"][3]["kind"].text, "unknown");
    EXPECT_TRUE(Contains(host::DescriptionText(d), "Records the host could not follow:"));
}

}  // namespace
