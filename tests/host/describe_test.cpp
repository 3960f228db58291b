// panelhost --describe on every module and fixture: the JSON it prints is
// parsed and held against the records read at raw byte offsets in the module
// loaded here, the text is held against the JSON, and the standard run's
// tokens and clicks against what each gauge is known to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gauge.h"
#include "json_reader.h"
#include "limits_geometry.h"
#include "loaded_module.h"
#include "tool_run.h"

namespace {

using test::Json;
using test::Raw;

// One click's expected outcome, matched exactly: a nonzero key_event demands a single key event
// with that id, 0 demands none, and sound demands one play of the click file or none at all.
struct ExpectedClick {
    int area;
    uint32_t key_event;  // 0: none
    bool sound;
};

// One module to describe and what its standard run must report. The token lists are compared whole
// and in order, so an empty one asserts that the run reported none; clicks may be partial, because
// areas left out are simply not looked at.
struct DescribeCase {
    const char* deliverable;
    const char* folder;
    std::vector<uint32_t> initialized;
    std::vector<uint32_t> looked_up;
    std::vector<ExpectedClick> clicks;  // some of the gauge's areas
};

// Shared by the record test and the text test, so a module added here is checked by both. In the
// XPDR_ORNAK row, area 1 must play a sound and send no key event, while area 4 must send 0x10397
// in silence.
const DescribeCase kCases[] = {
    {"KAVORN_CHT", "modules", {292, 298}, {}, {}},
    {"KAVORN_FUEL", "modules", {290}, {290}, {}},
    {"LUNDAR_TRIM", "modules", {}, {}, {{1, 0x100E6, false}}},
    {"XPDR_ORNAK", "modules", {}, {773, 1, 604}, {{1, 0, true}, {4, 0x10397, false}, {11, 0x10076, false}}},
    // Freshly loaded, the radio is off: only its power knob and pulls act.
    {"NAVCOM1_ORNAK", "modules", {}, {773, 877}, {{2, 0, true}, {5, 0, false}, {15, 0x103D2, false}}},
    {"fixture_first_generation", "fixtures", {}, {}, {{1, 0x1F001, false}}},
    {"fixture_second_generation", "fixtures", {}, {1}, {{1, 0x1F0A0, false}, {2, 0x1F0B0, false}, {3, 0x1F0C0, false}}},
};

// Turns an address in the module loaded here into a distance from its load base. The tool loads
// the module in its own process, perhaps at another base, so offsets can be compared between the
// two where addresses can't.
uint32_t OffsetOf(const test::LoadedModule& m, const void* p) {
    return test::Address(p) - test::Address(m.module->handle());
}

// The reverse of OffsetOf: adds an offset from the JSON to the base of the copy loaded here. The
// offset is used as it comes, so check it before reading through the result.
Raw At(const test::LoadedModule& m, const Json& offset) {
    return Raw(reinterpret_cast<const uint8_t*>(m.module->handle()) + offset.Word());
}

// Keeps order and duplicates, which makes a comparison with an expected list sensitive to both.
std::vector<uint32_t> Tokens(const Json& list) {
    std::vector<uint32_t> tokens;
    for (const Json& t : list.items) tokens.push_back(t.Word());
    return tokens;
}

void ExpectPoint(const Json& point, int32_t x, int32_t y) {
    EXPECT_EQ(point["x"].Int(), x);
    EXPECT_EQ(point["y"].Int(), y);
}

// The tokens an element names, read at the offsets of its kind's sources.
std::vector<uint32_t> RawTokens(const Raw& e) {
    // Stays empty for a kind not named in the switch, in which case the element is expected to
    // list no variables.
    std::vector<size_t> sources;
    switch (e.u32(0)) {
    case kNeedle:
    case kIcon: sources = {0x3c}; break;
    case kSlider: sources = {0x3c, 0x68}; break;
    case kString: sources = {0x3c, 0x58, 0x74}; break;
    }
    // A zero token marks an unused source and is left out. A string with tokens at 0x3c and 0x74
    // but 0 at 0x58 yields two tokens, in source order, and the JSON must list the same two.
    std::vector<uint32_t> tokens;
    for (size_t s : sources)
        if (e.u32(s)) tokens.push_back(e.u32(s));
    return tokens;
}

// Holds one JSON element against its record: first the fields all kinds share, then the failure
// table, then what belongs to the kind. A failed ASSERT in here returns from this helper alone;
// the caller still goes on to the next element.
void ExpectElement(const test::LoadedModule& m, const Json& j, const Raw& e) {
    SCOPED_TRACE("element " + std::to_string(j["index"].Int()));
    EXPECT_EQ(j["offset"].Word(), OffsetOf(m, e.base));
    EXPECT_EQ(j["kind_number"].Word(), e.u32(0x00));
    EXPECT_EQ(j["resource_id"].Int(), e.s32(0x04));
    ExpectPoint(j["position"], e.s32(0x08), e.s32(0x0c));
    ExpectPoint(j["pivot"], e.s32(0x18), e.s32(0x1c));
    EXPECT_EQ(j["image_flags"].Word(), e.u32(0x30));
    std::vector<uint32_t> tokens;
    for (const Json& v : j["variables"].items) tokens.push_back(v["token"].Word());
    EXPECT_EQ(tokens, RawTokens(e));
    // An element without a failure table must show JSON null, not an empty list, so the two cases
    // stay distinguishable.
    if (e.u32(0x2c) == 0) {
        EXPECT_EQ(j["failures"].type, Json::kNull);
    } else {
        // The table stores no count: rows are 12 bytes and the first zero key ends it. With keys
        // at 0 and 12 and a zero at 24, n is 2. The end row itself is not listed in the JSON.
        Raw rows = e.at(0x2c);
        size_t n = 0;
        while (rows.u32(n * 12) != 0) ++n;
        // Fatal, because the loop below indexes the JSON list up to n.
        ASSERT_EQ(j["failures"].size(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(j["failures"][i]["key"].Word(), rows.u32(i * 12));
            EXPECT_EQ(j["failures"][i]["action"].Word(), rows.u32(i * 12 + 4));
        }
    }
    switch (e.u32(0)) {
    case kNeedle: {
        const Json& n = j["needle"];
        ExpectPoint(n["aux"], e.s32(0x68), e.s32(0x6c));
        EXPECT_EQ(n["rate_limit"].Int(), e.s32(0x78));
        // Callbacks are compared as present or absent, here and for the other kinds; the JSON
        // holds a boolean, not the address.
        EXPECT_EQ(n["callback"].boolean, e.u32(0x58) != 0);
        ASSERT_EQ(n["table"].size(), e.u32(0x74));
        // Table rows are 0x18 bytes apart, with x at 0, y at 4 and a double at 8, so row 2 starts
        // at 0x30 and its value lies at 0x38.
        Raw table = e.at(0x70);
        for (size_t i = 0; i < e.u32(0x74); ++i) {
            EXPECT_EQ(n["table"][i]["x"].Int(), table.s32(i * 0x18));
            EXPECT_EQ(n["table"][i]["y"].Int(), table.s32(i * 0x18 + 4));
            // Exact equality on doubles: the JSON has to print enough digits for a value to
            // survive the round trip unchanged.
            EXPECT_EQ(n["table"][i]["value"].number, table.f64(i * 0x18 + 8));
        }
        break;
    }
    case kSlider:
        EXPECT_EQ(j["slider"]["x"]["scale"].number, e.f64(0x60));
        EXPECT_EQ(j["slider"]["y"]["scale"].number, e.f64(0x88));
        EXPECT_EQ(j["slider"]["x"]["callback"].boolean, e.u32(0x58) != 0);
        EXPECT_EQ(j["slider"]["y"]["callback"].boolean, e.u32(0x84) != 0);
        break;
    case kString: {
        const Json& s = j["string"];
        EXPECT_EQ(s["box"]["width"].Int(), e.s32(0xc0));
        EXPECT_EQ(s["box"]["height"].Int(), e.s32(0xc4));
        EXPECT_EQ(s["colour"].Word(), e.u32(0xd0));
        // The font name is a fixed field of 32 bytes: 0xf8 + 0x20 = 0x118, which is where the
        // weight begins.
        EXPECT_EQ(s["font"].text, e.chars(0xf8, 32));
        EXPECT_EQ(s["weight"].Int(), e.s32(0x118));
        EXPECT_EQ(s["charset"].Word(), e.u32(0x11c));
        EXPECT_EQ(s["format"].Word(), e.u32(0x124));
        EXPECT_EQ(s["callback"].boolean, e.u32(0x138) != 0);
        break;
    }
    case kIcon:
        EXPECT_EQ(j["icon"]["image_count"].Word(), e.u32(0x70));
        EXPECT_EQ(j["icon"]["select_mode"].Word(), e.u32(0x5c));
        EXPECT_EQ(j["icon"]["callback"].boolean, e.u32(0x84) != 0);
        // An icon lists one bitmap per image, so the length of the list must equal the count in
        // the record.
        EXPECT_EQ(j["bitmaps"].size(), e.u32(0x70));
        break;
    }
}

// Compares all eleven 4-byte fields of a record, 0x00 to 0x28, which together make up the 0x2c
// bytes the caller steps by. The function pointer is checked for presence alone, its data word by
// value.
void ExpectArea(const Json& j, const Raw& a) {
    SCOPED_TRACE("area " + std::to_string(j["index"].Int()));
    EXPECT_EQ(j["kind_number"].Word(), a.u32(0x00));
    EXPECT_EQ(j["box"]["x"].Int(), a.s32(0x04));
    EXPECT_EQ(j["box"]["y"].Int(), a.s32(0x08));
    EXPECT_EQ(j["box"]["width"].Int(), a.s32(0x0c));
    EXPECT_EQ(j["box"]["height"].Int(), a.s32(0x10));
    EXPECT_EQ(j["cursor"].Int(), a.s32(0x14));
    EXPECT_EQ(j["help_id"].Word(), a.u32(0x18));
    EXPECT_EQ(j["event_flags"].Word(), a.u32(0x1c));
    EXPECT_EQ(j["key_event"].Word(), a.u32(0x20));
    EXPECT_EQ(j["function"].boolean, a.u32(0x24) != 0);
    EXPECT_EQ(j["function_data"].Word(), a.u32(0x28));
}

// The list the host clicks: the header's, or (first generation) the one the
// install routine registered with the host.
uint32_t AreaListOffset(test::LoadedModule& m) {
    // The header stores the list as an absolute address in the loaded module, so the module's base
    // is taken off to get an offset comparable with the JSON.
    if (m.header().u32(0x00) == kHeaderVersion800) return m.header().u32(0x50) - test::Address(m.module->handle());
    // No such header field is used for the first generation: a gauge has to be placed and started
    // before its list turns up among the module's registrations.
    host::PlacedGauge gauge(m.host, *m.module);
    gauge.Start();
    // Remains 0 if no list is registered; if several are, the last one in mouse_lists wins.
    uint32_t offset = 0;
    for (const host::MouseRegistration& r : m.module->mouse_lists)
        if (r.registered) offset = OffsetOf(m, r.list);
    gauge.Shutdown();
    return offset;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// For each case the tool describes the module in its own process while the test loads the same
// module here, then header, element chain, mouse areas and observed run are compared in that
// order. The counts come from the JSON, so the ends of the chain and of the area list are checked
// separately.
TEST(Describe, JsonHoldsWhatTheRecordsHoldAtTheirOffsets) {
    for (const DescribeCase& c : kCases) {
        SCOPED_TRACE(c.deliverable);
        std::string path = test::ModulePath(c.deliverable, c.folder);
        test::ToolRun run = test::RunTool("panelhost", "--describe " + path + " --json");
        // A fatal failure in the test body itself ends the whole test, so the modules after this
        // one in kCases go unchecked.
        ASSERT_EQ(run.status, 0u) << run.output;
        Json d = test::ParseJson(run.output);
        test::LoadedModule m(c.deliverable, c.folder);
        ASSERT_TRUE(m.module);

        Raw header = m.header();
        EXPECT_EQ(d["module"].text, path);
        EXPECT_EQ(d["generation"].Int(), header.u32(0) == kHeaderVersion800 ? 2 : 1);
        EXPECT_EQ(d["header_version"].Word(), header.u32(0x00));
        EXPECT_EQ(d["header_offset"].Word(), OffsetOf(m, header.base));
        EXPECT_EQ(d["gauge_name"].text, header.cstr(0x04));
        EXPECT_EQ(d["size_mm"].Word(), header.u32(0x2c));
        // The gauge's width is that of the first bitmap of the first element, so this ties two
        // parts of the JSON together instead of reading a record.
        EXPECT_EQ(d["width"].Int(), d["elements"][0]["bitmaps"][0]["width"].Int());

        // Every module is a chain: element i is the first child of element i - 1.
        const Json& elements = d["elements"];
        // Starts at the root and follows the child list at 0x28 to its first entry. The step is
        // skipped after the last listed element, so that element is still at hand for the check on
        // the chain's end.
        Raw element = m.root();
        for (size_t i = 0; i < elements.size(); ++i) {
            ExpectElement(m, elements[i], element);
            EXPECT_EQ(elements[i]["depth"].Int(), int64_t(i));
            if (i + 1 < elements.size()) element = element.at(0x28).at(0);
        }
        // The chain may end in two ways, with no child list or with a list whose first entry is 0.
        // Both give 0 here; anything else means the tool left elements out.
        EXPECT_EQ(element.u32(0x28) ? element.at(0x28).u32(0) : 0u, 0u) << "the chain goes on past the last listed";

        const Json& areas = d["mouse_areas"];
        // Fatal, because the next line turns this offset into an address and the loop reads memory
        // there.
        ASSERT_EQ(areas["offset"].Word(), AreaListOffset(m));
        Raw list = At(m, areas["offset"]);
        // Records lie 0x2c bytes apart, so record 2 is expected at the list's offset plus 0x58.
        for (size_t i = 0; i < areas["records"].size(); ++i) {
            ExpectArea(areas["records"][i], Raw(list.base + i * 0x2c));
            EXPECT_EQ(areas["records"][i]["offset"].Word(), areas["offset"].Word() + i * 0x2c);
        }
        // The end marker is itself listed as the last record. Requiring it there shows that the
        // tool neither stopped early nor ran past the end.
        EXPECT_EQ(areas["records"][areas["records"].size() - 1]["kind_number"].Word(), uint32_t(kListEnd));
        EXPECT_EQ(d["problems"].size(), 0u);

        const Json& observed = d["run"];
        EXPECT_EQ(Tokens(observed["initialized_tokens"]), c.initialized);
        EXPECT_EQ(Tokens(observed["looked_up_tokens"]), c.looked_up);
        // Parent and end records get no click entry, so the number of clicks must match the child
        // records alone.
        size_t children = 0;
        for (const Json& a : areas["records"].items) children += a["kind_number"].Word() == kChild;
        EXPECT_EQ(observed["clicks"].size(), children);
        for (const ExpectedClick& e : c.clicks) {
            SCOPED_TRACE("click on area " + std::to_string(e.area));
            // Found by area number, not position: the number is an index into the records, while
            // the clicks cover just the children.
            const Json* click = nullptr;
            for (const Json& k : observed["clicks"].items)
                if (k["area"].Int() == e.area) click = &k;
            ASSERT_TRUE(click);
            EXPECT_TRUE((*click)["clicked"].boolean);
            // The exact count is checked before element 0 is read, which also catches a click that
            // sends more than the one expected event.
            ASSERT_EQ((*click)["key_events"].size(), e.key_event ? 1u : 0u);
            if (e.key_event) {
                EXPECT_EQ((*click)["key_events"][0]["id"].Word(), e.key_event);
            }
            ASSERT_EQ((*click)["sounds"].size(), e.sound ? 1u : 0u);
            if (e.sound) {
                EXPECT_EQ((*click)["sounds"][0]["file"].text, "sound\\click.wav");
                EXPECT_EQ((*click)["sounds"][0]["flags"].Word(), 0x20001u);
            }
        }
    }
}

// The fixture's point is x * 1000 + y relative to the area: the click went
// where the describer says, and each area got its own fresh gauge.
TEST(Describe, ClicksLandWhereTheyAreReported) {
    test::ToolRun run = test::RunTool("panelhost", "--describe fixtures/fixture_second_generation.gau --json");
    // Both values are copies, because the parsed document they come from is a temporary that is
    // gone at the end of the statement.
    Json clicks = test::ParseJson(run.output)["run"]["clicks"];
    const Json areas = test::ParseJson(run.output)["mouse_areas"]["records"];
    for (const Json& c : clicks.items) {
        const Json& box = areas[size_t(c["area"].Int())]["box"];
        // The click's position is made relative to its box. A box at 40,20 clicked at 45,27 gives
        // 5 and 7, so the key event must carry 5007.
        int64_t x = c["at"]["x"].Int() - box["x"].Int(), y = c["at"]["y"].Int() - box["y"].Int();
        EXPECT_EQ(c["key_events"][0]["value"].Int(), x * 1000 + y) << "area " << c["area"].Int();
    }
}

// An area that takes middle clicks only is clicked with the middle button;
// an area after the parent's end marker is listed as a record but no click
// reaches it.
TEST(Describe, ClicksEachAreaWithAKindItTakesAndNonePastTheParentsEnd) {
    test::ToolRun run = test::RunTool("panelhost", "--describe fixtures/fixture_limits.gau --json");
    ASSERT_EQ(run.status, 0u) << run.output;
    Json d = test::ParseJson(run.output);
    const Json& records = d["mouse_areas"]["records"];
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[3]["kind"].text, "parent end");
    EXPECT_EQ(records[4]["kind"].text, "child");
    const Json& clicks = d["run"]["clicks"];
    // The child past the parent's end still has an entry here, marked as not clicked. The count
    // must be fixed first, since the loop indexes the three expected rows by the same i.
    ASSERT_EQ(clicks.size(), 3u);
    const struct {
        int area;
        const char* kind;
        uint32_t key_event;  // 0: not clicked
    } expected[] = {
        {1, "left", fixture::limits::kAreaLEvent},
        {2, "middle", fixture::limits::kAreaMEvent},
        {4, "", 0},
    };
    for (size_t i = 0; i < clicks.size(); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE("area " + std::to_string(e.area));
        EXPECT_EQ(clicks[i]["area"].Int(), e.area);
        EXPECT_EQ(clicks[i]["clicked"].boolean, e.key_event != 0);
        // An area that was not clicked has no button or key event to compare.
        if (!e.key_event) continue;
        EXPECT_EQ(clicks[i]["kind"].text, e.kind);
        ASSERT_EQ(clicks[i]["key_events"].size(), 1u);
        EXPECT_EQ(clicks[i]["key_events"][0]["id"].Word(), e.key_event);
    }
}

// Runs the tool twice on each module, with and without --json, and rebuilds from the JSON the
// lines the text should contain. The match is on exact wording, spacing and uppercase hex, so a
// change in the text's layout has to be made here too.
TEST(Describe, TextTellsWhatTheJsonHolds) {
    for (const DescribeCase& c : kCases) {
        SCOPED_TRACE(c.deliverable);
        std::string path = test::ModulePath(c.deliverable, c.folder);
        test::ToolRun text = test::RunTool("panelhost", "--describe " + path);
        ASSERT_EQ(text.status, 0u) << text.output;
        Json d = test::ParseJson(test::RunTool("panelhost", "--describe " + path + " --json").output);
        const std::string& out = text.output;
        EXPECT_TRUE(Contains(out, "gauge \"" + d["gauge_name"].text + "\"")) << out;
        EXPECT_TRUE(Contains(out, "(header version " + std::to_string(d["header_version"].Int()) + ")")) << out;
        for (const Json& e : d["elements"].items) {
            char line[96];
            std::snprintf(line, sizeof line, "  %d %s at +0x%X", int(e["index"].Int()), e["kind"].text.c_str(),
                          unsigned(e["offset"].Word()));
            EXPECT_TRUE(Contains(out, line)) << line << "\n" << out;
            for (const Json& b : e["bitmaps"].items) {
                // Bitmaps the tool did not find are passed over; no size is expected in the text
                // for them.
                if (!b["found"].boolean) continue;
                EXPECT_TRUE(Contains(out, "bitmap " + std::to_string(b["resource_id"].Int()) + " (" +
                                              std::to_string(b["width"].Int()) + " x " +
                                              std::to_string(b["height"].Int()) + ")"));
            }
        }
        for (const Json& a : d["mouse_areas"]["records"].items) {
            // The format below fits child records; parent and end records are not looked for in
            // the text.
            if (a["kind_number"].Word() != kChild) continue;
            char line[96];
            std::snprintf(line, sizeof line, "  %d child at +0x%X: box %d,%d %d x %d", int(a["index"].Int()),
                          unsigned(a["offset"].Word()), int(a["box"]["x"].Int()), int(a["box"]["y"].Int()),
                          int(a["box"]["width"].Int()), int(a["box"]["height"].Int()));
            EXPECT_TRUE(Contains(out, line)) << line << "\n" << out;
        }
        for (uint32_t token : c.looked_up) EXPECT_TRUE(Contains(out, std::to_string(token))) << out;
    }
}

// Checks both exit status and wording: 1 when the named module is missing or is no gauge, 2 when
// the command line itself is not accepted. The message needs to be just a part of the output.
TEST(Describe, RefusesWhatItCannotDescribe) {
    const struct {
        const char* what;
        const char* arguments;
        DWORD status;
        const char* message;
    } cases[] = {
        {"missing module", "--describe modules/NO_SUCH.gau", 1, "module 'modules/NO_SUCH.gau' not found (looked for "},
        {"a module's name mistyped", "--describe modules/KAVORN_CHTT.gau", 1, "did you mean 'modules/KAVORN_CHT.gau'?"},
        {"DLL that is no gauge", "--describe fixtures/not_a_gauge.dll", 1, "not a gauge module"},
        {"a layout", "--describe any_panel.ini", 2, "--describe takes a module file"},
        {"with run options", "--describe modules/KAVORN_CHT.gau -s 146=300", 2, "takes only --json"},
        {"--json alone", "modules/KAVORN_CHT.gau --json", 2, "--json goes with --describe"},
        {"with --values", "--describe modules/KAVORN_CHT.gau --values", 2, "takes only --json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ToolRun run = test::RunTool("panelhost", c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
    }
}

}  // namespace

// The summary that opens a description: every control with what a click
// does in words, the radio's also after the power knob that puts it in
// working order, so that each area sends something or says what it changes.
TEST(Describe, SummaryTellsWhatEachControlDoesInWords) {
    const struct {
        const char* module;
        // The areas clicked beforehand, in order and with repeats: {1, 1} is area 1 clicked twice,
        // which the summary words as "after area 1 twice". Empty means the gauge needs no such
        // preparation.
        std::vector<int> working_order;
        std::vector<std::pair<int, std::string>> does;  // some areas, a part of what each does
    } cases[] = {
        {"KAVORN_CHT", {}, {}},
        {"KAVORN_FUEL", {}, {}},
        {"LUNDAR_TRIM", {}, {{1, "sends key event 0x100E6 (trim set) value "}}},
        // The mode knob turned to ON wakes IDENT and the knob's other half.
        {"XPDR_ORNAK",
         {1, 1},
         {{1, "changes what the gauge shows"},
          {2, "as loaded nothing seen; after area 1 twice: "},
          {5, "sends key event 0x10073 (transponder thousands up) value 0"}}},
        {"NAVCOM1_ORNAK",
         {2},
         {{2, "changes what the gauge shows"},
          {3, "after area 2: sends key event 0x10344 (COM swap) value 0"},
          {6, "after area 2: sends key event 0x10066 (COM standby kHz down) value 0 twice"},
          {8, "as loaded nothing seen; after area 2: sends key event 0x10065 (COM standby MHz up) value 0"},
          {14, "after area 2: sends key event 0x10069 (NAV standby MHz up) value 0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        std::string path = test::ModulePath(c.module, "modules");
        test::ToolRun text = test::RunTool("panelhost", "--describe " + path);
        ASSERT_EQ(text.status, 0u) << text.output;
        // The searches below include bare line feeds, which would miss a line ending in a carriage
        // return and line feed.
        std::erase(text.output, '\r');
        Json d = test::ParseJson(test::RunTool("panelhost", "--describe " + path + " --json").output);
        const Json& run = d["run"];
        std::vector<int> order;
        for (const Json& a : run["working_order"].items) order.push_back(int(a.Int()));
        EXPECT_EQ(order, c.working_order);
        size_t children = 0;
        for (const Json& a : d["mouse_areas"]["records"].items) children += a["kind_number"].Word() == kChild;
        ASSERT_EQ(run["controls"].size(), children);
        // The second round of clicks exists only where there is a working order, and then covers
        // each child area once.
        EXPECT_EQ(run["working_clicks"].size(), c.working_order.empty() ? 0u : children);
        // Before the record dump, one line a control, as the JSON words it.
        size_t summary = text.output.find("\nControls:"), elements = text.output.find("\nElements,");
        // Also fails when the Controls heading is missing, since find then returns the largest
        // possible size.
        ASSERT_LT(summary, elements) << text.output;
        if (!children) {
            EXPECT_TRUE(Contains(text.output, "\nControls: none; it takes no clicks.\n")) << text.output;
        }
        for (const Json& control : run["controls"].items) {
            int area = int(control["area"].Int());
            const std::string& does = control["does"].text;
            char line[96];
            std::snprintf(line, sizeof line, "  area %d, box %d,%d %d x %d, ", area, int(control["box"]["x"].Int()),
                          int(control["box"]["y"].Int()), int(control["box"]["width"].Int()),
                          int(control["box"]["height"].Int()));
            // Prefers the area's line that goes on with a left click; failing that, takes the
            // first line with this area and box, whichever button it names.
            size_t at = text.output.find(line + std::string("left"));
            if (at == std::string::npos) at = text.output.find(line);
            EXPECT_LT(at, elements) << line << "\n" << text.output;
            // The search is cut off at the Elements heading, so a match in the record dump does
            // not count. The added line feed requires the wording to run to the end of its line.
            EXPECT_TRUE(Contains(text.output.substr(at, elements - at), does + "\n")) << does;
            // Every control of ours is seen to do something, the radio's once it is on.
            EXPECT_TRUE(Contains(does, "sends key event") || Contains(does, "changes what the gauge shows"))
                << "area " << area << ": " << does;
        }
        for (const auto& [area, part] : c.does) {
            // Controls are listed from area 1 on, so area 5 sits at index 4. The next check
            // confirms that for each area looked up.
            const Json& control = run["controls"][size_t(area - 1)];
            EXPECT_EQ(control["area"].Int(), area);
            EXPECT_TRUE(Contains(control["does"].text, part)) << "area " << area << ": " << control["does"].text;
        }
    }
}

// Key events in the JSON carry what the simulation does with them.
TEST(Describe, KeyEventsCarryTheirMeaning) {
    Json d = test::ParseJson(
        test::RunTool("panelhost", "--describe " + test::ModulePath("NAVCOM1_ORNAK", "modules") + " --json").output);
    // These are the clicks made after the power knob, not those on the radio as loaded. Area 15
    // shows the difference: kCases expects 0x103D2 from it freshly loaded, while here it sends
    // 0x103D1.
    const Json& clicks = d["run"]["working_clicks"];
    ASSERT_EQ(clicks.size(), 15u);
    const struct {
        size_t area;
        uint32_t id;
        const char* meaning;
    } cases[] = {{5, 0x10064, "COM standby MHz down"}, {10, 0x10390, "NAV swap"}, {15, 0x103D1, "radio test on"}};
    for (const auto& c : cases) {
        // Area 15 is the last of the 15 clicks, at index 14, which the size check above makes
        // certain to exist.
        const Json& e = clicks[c.area - 1]["key_events"][0];
        EXPECT_EQ(e["id"].Word(), c.id);
        EXPECT_EQ(e["meaning"].text, c.meaning);
    }
}
