// --describe --records-only reads a module file without running it: its
// records come out as a loaded module's describe reads them, and a file whose
// records loading would refuse is refused with the same reason.
#include <gtest/gtest.h>

#include <string>

#include "describe_output.h"
#include "json_reader.h"
#include "record_reader.h"
#include "standard_run.h"
#include "tool_run.h"

namespace {

// The records part of a description as JSON: the run left out, and a
// first-generation module's mouse areas, which only its install routine
// hands over.
std::string RecordsPart(host::ModuleDescription d) {
    d.records_only = true;
    if (d.generation == 1) {
        d.area_list_offset.reset();
        d.areas.clear();
    }
    return host::DescriptionJson(d);
}

TEST(RecordsOnly, ReadsWhatALoadedDescribeReads) {
    for (const char* path : {"modules/KAVORN_CHT.gau", "modules/KAVORN_FUEL.gau", "modules/LUNDAR_TRIM.gau",
                             "modules/XPDR_ORNAK.gau", "modules/NAVCOM1_ORNAK.gau", "fixtures/fixture_malformed.gau",
                             "fixtures/fixture_first_generation.gau", "fixtures/fixture_second_generation.gau"}) {
        SCOPED_TRACE(path);
        host::Result<host::ModuleDescription> described = host::DescribeModule(path, host::kDefaultHangSeconds);
        ASSERT_TRUE(described) << described.message();
        host::Result<host::ModuleDescription> read = host::ReadRecordsOnly(path);
        ASSERT_TRUE(read) << read.message();
        const host::ModuleDescription &loaded = *described, &file = *read;
        EXPECT_FALSE(file.elements.empty());
        EXPECT_EQ(RecordsPart(file), RecordsPart(loaded));
        if (file.generation == 1) {
            EXPECT_FALSE(file.area_list_offset);
        }
    }
}

// Through panelhost: a module read and not run has no run to tell of, so
// "run" is null, where the describe that runs it tells what it observed.
TEST(RecordsOnly, PanelhostsJsonHoldsNoRun) {
    for (bool records_only : {true, false}) {
        SCOPED_TRACE(records_only ? "--records-only" : "run");
        test::ToolRun run = test::RunTool("panelhost", std::string("--describe modules/XPDR_ORNAK.gau --json") +
                                                           (records_only ? " --records-only" : ""));
        ASSERT_EQ(run.status, 0u) << run.output;
        test::Json d = test::ParseJson(run.output);
        EXPECT_FALSE(d["elements"].items.empty());
        ASSERT_TRUE(d.Has("run")) << run.output;
        EXPECT_EQ(d["run"].type, records_only ? test::Json::kNull : test::Json::kObject) << run.output;
    }
}

TEST(RecordsOnly, RefusesWhatLoadingRefuses) {
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"fixtures/not_a_gauge.dll", "not a gauge module: it exports no Linkage"},
        {"fixtures/wrong_module_id.dll", "Linkage.module_id is 0x12, not 0x13"},
        {"fixtures/const_import_table.dll",
         "ImportTable is in a read-only section (.rdata): the host cannot store its services table there"},
        {"modules/NO_SUCH_GAUGE.gau", "cannot be read"},
        {"panelhost.exe", "not a DLL"},
    };
    for (const auto& c : cases) {
        host::Result<host::ModuleDescription> read = host::ReadRecordsOnly(c.path);
        ASSERT_FALSE(read) << c.path;
        const std::string& error = read.message();
        EXPECT_NE(error.find(std::string(c.path) + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
