// The symbol file beside a module, and the fault messages made from it: a
// place in the module named by function and source line when the file is
// there, by module and offset alone when it is not or cannot be read.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "module_symbols.h"
#include "scratch_file.h"
#include "symbol_file.h"
#include "tool_run.h"

namespace {

using test::ScratchFolder;
using test::ToolRun;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kHeader =
    "gauge symbols 1\nmodule 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n";

const std::string kGoodFile = kHeader +
                              "function 1000 20 GaugeQuery()\n"
                              "function 1020 10 (anonymous namespace)::Root()\n"
                              "function 1040 8 NeedleCallback(IconElement*)\n"
                              "line 1000 12 first_generation.cpp\n"
                              "line 1009 43 module.h\n"
                              "line 1018 0 module.h\n"
                              "line 1040 41 needle.cpp\n";

TEST(SymbolFile, NamesTheFunctionAndLineOfAnOffset) {
    host::Result<host::ModuleSymbols> symbols = host::ParseModuleSymbols(kGoodFile);
    ASSERT_TRUE(symbols) << symbols.message();
    struct Case {
        uint32_t offset;
        std::string place;  // "" for no function
    };
    for (const Case& c : {
             Case{0x1000, "GaugeQuery()+0x0, first_generation.cpp:12"},
             Case{0x100A, "GaugeQuery()+0xA, module.h:43"},
             // A sequence's end: the function still holds it, no line does.
             Case{0x101F, "GaugeQuery()+0x1F"},
             // The row above lies in the function before: no line of its own.
             Case{0x1024, "(anonymous namespace)::Root()+0x4"},
             Case{0x1047, "NeedleCallback(IconElement*)+0x7, needle.cpp:41"},
             // Before the first function, in a gap between two, past the last.
             Case{0x0FFF, ""},
             Case{0x1030, ""},
             Case{0x1048, ""},
         }) {
        std::optional<host::SymbolPlace> place = host::FindSymbol(*symbols, c.offset);
        EXPECT_EQ(place ? host::DescribePlace(*place) : "", c.place) << std::hex << c.offset;
    }
}

TEST(SymbolFile, RefusesAFileItCannotTrustWithTheLineAndWhy) {
    struct Case {
        std::string text;
        std::string why;
    };
    for (const Case& c : {
             Case{"", "the file is empty"},
             Case{"gauge symbols 2\n", "line 1 is not 'gauge symbols 1'"},
             Case{"GAUGE SYMBOLS 1\n", "line 1 is not"},
             Case{kHeader + "function 1000 20\n", "line 3: the function's name is empty"},
             Case{kHeader + "function 1000\n", "line 3: the size is not"},
             Case{kHeader + "function 1000 0 F\n", "line 3: the size is not"},
             Case{kHeader + "function FFFFFFF0 20 F\n", "line 3: the size is not"},
             Case{kHeader + "function 123456789 20 F\n", "line 3: the offset is not"},
             Case{kHeader + "function -1 20 F\n", "line 3: the offset is not"},
             Case{kHeader + "function 1000 20 F\nfunction 101F 4 G\n",
                  "line 4: the function begins before the one above it ends"},
             Case{kHeader + "function 1000 20 F\x1b[2J\n",
                  "line 3: the function's name is empty, too long or holds control"},
             Case{kHeader + "function 1000 20 " + std::string(5000, 'F') + "\n", "too long"},
             Case{kHeader + "line 1000 x a.cpp\n", "line 3: the line is not a whole number"},
             Case{kHeader + "line 1000 99999999999 a.cpp\n", "line 3: the line is not a whole number"},
             Case{kHeader + "line 1000 4\n", "line 3: the file's name is empty"},
             Case{kHeader + "line 1000 4 a.cpp\nline FFF 5 a.cpp\n", "line 4: the row's offset is below"},
             Case{kHeader + "symbol 1000 4 a\n", "line 3: a row is 'function' or 'line'"},
             Case{kHeader + "\n", "line 3: the offset is not"},
             Case{"gauge symbols 1\n", "line 2, the module's SHA-256, is missing"},
             Case{"gauge symbols 1\nmodule 0123\n", "line 2 is not 'module' and the module's SHA-256"},
             Case{"gauge symbols 1\nmodule " + std::string(64, 'A') + "\n", "line 2 is not 'module'"},
             Case{"gauge symbols 1\nfunction 1000 20 F\n", "line 2 is not 'module'"},
         }) {
        host::Result<host::ModuleSymbols> symbols = host::ParseModuleSymbols(c.text);
        ASSERT_FALSE(symbols) << c.text;
        EXPECT_TRUE(Contains(symbols.message(), c.why)) << symbols.message() << "\nfor\n" << c.text;
    }
    // Written on Windows, the rows end in CR LF: read alike.
    host::Result<host::ModuleSymbols> crlf = host::ParseModuleSymbols(
        "gauge symbols 1\r\nmodule 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\r\nfunction 10 4 "
        "F\r\n");
    ASSERT_TRUE(crlf) << crlf.message();
    EXPECT_EQ(crlf->functions.at(0).name, "F");
}

void CopyInto(const std::string& from, const std::string& folder) {
    std::filesystem::path source(host::Wide(from));
    ASSERT_TRUE(
        CopyFileW(source.c_str(), (std::filesystem::path(host::Wide(folder)) / source.filename()).c_str(), TRUE))
        << from << " into " << folder;
}

// The line of the fixture's source where the faulty gauge writes through a
// null pointer in service 6.
int FaultLine() {
    std::ifstream source(FAULTY_GAUGE_SOURCE);
    std::string text;
    for (int number = 1; std::getline(source, text); ++number)
        if (Contains(text, "if (kFault == kService) *Nowhere = 1;")) return number;
    ADD_FAILURE() << "no faulting line in " << FAULTY_GAUGE_SOURCE;
    return 0;
}

// The gauge callback of faulty_service.gau writes through a null pointer:
// panelhost names the function and line beside the module's offset while
// the symbol file is beside it, the offset alone once the module is copied
// without it, and says why where the file beside it is another build's.
TEST(SymbolFile, PanelhostNamesTheFaultingFunctionAndLine) {
    const std::regex fault_at(
        "stopped: .* at faulty_service\\.gau\\+0x([0-9A-F]+)( \\((.*)\\))? in the gauge callback");
    auto Fault = [&](const std::string& module, std::smatch& found, std::string& output) {
        ToolRun run = test::RunTool("panelhost", module + " --frames 1");
        output = run.output;
        EXPECT_EQ(run.status, 1u) << run.output;
        return std::regex_search(output, found, fault_at);
    };
    std::smatch beside;
    std::string with_symbols;
    ASSERT_TRUE(Fault("fixtures/faulty_service.gau", beside, with_symbols)) << with_symbols;
    EXPECT_TRUE(beside[3].str().starts_with("FaultyCallback(void*, int, void*)+0x")) << with_symbols;
    EXPECT_TRUE(beside[3].str().ends_with(", faulty_gauge.cpp:" + std::to_string(FaultLine()))) << with_symbols;

    ScratchFolder alone("symbols_alone");
    CopyInto("fixtures/faulty_service.gau", alone.path());
    std::smatch bare;
    std::string without_symbols;
    ASSERT_TRUE(Fault(alone.path() + "/faulty_service.gau", bare, without_symbols)) << without_symbols;
    EXPECT_EQ(bare[1].str(), beside[1].str()) << "the same offset either way";
    EXPECT_FALSE(bare[2].matched) << without_symbols;

    // A symbol file of another build beside it is not believed.
    std::ofstream(std::filesystem::path(host::Wide(alone.path() + "/faulty_service.sym")), std::ios::binary)
        << kGoodFile;
    std::string stale;
    ASSERT_TRUE(Fault(alone.path() + "/faulty_service.gau", bare, stale)) << stale;
    EXPECT_EQ(bare[3].str(), "symbols not read: faulty_service.sym: written for another build of faulty_service.gau")
        << stale;
    DeleteFileW(host::Wide(alone.path() + "/faulty_service.sym").c_str());
}

TEST(SymbolFile, IsFoundBesideTheModuleByItsName) {
    EXPECT_EQ(host::SymbolFileBeside("C:\\gauges\\MY_OILT.gau"), "C:\\gauges\\MY_OILT.sym");
    EXPECT_EQ(host::SymbolFileBeside("gauges.v2/MY_OILT"), "gauges.v2/MY_OILT.sym");
    EXPECT_EQ(host::SymbolFileBeside("仪表/油温.gau"), "仪表/油温.sym");
    // The build writes one beside every module, and it reads.
    host::Result<host::ModuleSymbols> shipped = host::ReadSymbolsBeside("fixtures/faulty_service.gau");
    ASSERT_TRUE(shipped) << shipped.message();
    EXPECT_FALSE(shipped->functions.empty());
    EXPECT_FALSE(shipped->lines.empty());
}

}  // namespace
