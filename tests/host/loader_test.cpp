// Loading: a good module binds to the host; everything else gets a clear
// error naming the file and the reason, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "loaded_module.h"
#include "scratch_file.h"

namespace {

using namespace test;

// One file that must be refused. The path is handed to Load and must reappear in the message;
// reason is a fragment looked for anywhere in that message, so the wording around both may change
// freely.
struct BadFile {
    const char* what;
    std::string path;
    const char* reason;
};

TEST(Loader, BindsAGaugeModuleToTheServicesTable) {
    host::Host host;
    auto loaded = host::GaugeModule::Load(host, ModulePath("KAVORN_CHT"));
    ASSERT_TRUE(loaded) << loaded.message();
    const auto& module = *loaded;
    // By the time Load returns, the word at offset 4 of the module's import table must hold the
    // address of this very host's services.
    EXPECT_EQ(Raw(module->import_table()).u32(4), Address(host.services()));
    EXPECT_EQ(module->name(), "KAVORN_CHT");
    EXPECT_EQ(module->generation(), 1);
    EXPECT_TRUE(host.calls().empty()) << "loading calls no gauge routine";
}

TEST(Loader, RefusesWhatIsNotAGaugeModule) {
    test::ScratchFile text("not_a_dll", ".gau", "this is text, not a DLL\n");
    const BadFile cases[] = {
        {"missing file", "modules/NO_SUCH_GAUGE.gau", "no such file"},
        {"directory", "modules", "is a directory"},
        {"text file", text.path(), "not a 32-bit Windows DLL"},
        {"DLL without gauge records", "fixtures/not_a_gauge.dll", "exports no Linkage"},
        {"wrong module id", "fixtures/wrong_module_id.dll", "module_id is 0x12, not 0x13"},
        {"header of neither version", "fixtures/wrong_header_version.dll",
         "gauge header version 700 is neither 610 nor 800"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host for each case keeps one refused load from affecting the next.
        host::Host host;
        auto loaded = host::GaugeModule::Load(host, c.path);
        // Fatal, because the checks below read the error, which a successful load would not have.
        ASSERT_FALSE(loaded);
        EXPECT_FALSE(loaded.error().gauge_stopped()) << "a file that is no gauge module is no stopped gauge";
        const std::string& error = loaded.message();
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
