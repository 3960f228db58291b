// The small pieces every tool shares: its command line read against a table
// of options, a path's extension, file names compared, text trimmed of its
// blanks, and the names nearest to one mistyped.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "file_system.h"
#include "nearest_names.h"
#include "path_names.h"
#include "text_utilities.h"

namespace {

// What a tool with these options was asked for.
struct Asked {
    bool on = false;
    std::string name, level;
    std::vector<std::string> operands;
};

// The setters write through the pointer they hold, so the Asked must outlive both the table and
// the reading of the line. The table is a list of options followed by the handler for words that
// belong to no option.
host::CommandLine Table(Asked* a) {
    // A value that may be left out: the predicate looks at the next word and takes it unless it
    // starts with a dash or holds a dot, else the level becomes "all". So "--list 3" gives "3",
    // while "--list m.gau" gives "all" and leaves m.gau as an operand.
    host::Option level{{"--list"},
                       "LEVEL",
                       [a](const std::string& v) {
                           a->level = v;
                           return host::Status();
                       },
                       [](const std::string& next) { return next[0] != '-' && next.find('.') == std::string::npos; },
                       "all"};
    return {{host::Switch({"-v", "--verbose"}, &a->on),
             {{"--name"},
              "NAME",
              [a](const std::string& v) -> host::Status {
                  // The failure carries the setter's words alone; the row for "--name ?" expects
                  // the reader to put the option's name and a colon before them.
                  if (v == "?") return host::Failure("'?' is no name");
                  a->name = v;
                  return {};
              }},
             level},
            [a](const std::string& argument) -> host::Status {
                if (a->operands.size() == 2) return host::Failure("two files at most; '" + argument + "' is a third");
                a->operands.push_back(argument);
                return {};
            }};
}

TEST(CommandLine, ReadsOptionsValuesAndOperandsOrNamesWhatIsWrong) {
    const struct {
        const char* arguments;
        std::string error;  // "" when the line is good
        // Help ends the reading: in "-v --help --zoom" the switch has been set and the unknown
        // --zoom raises no error, while in "--zoom -h" the unknown option comes first and is the
        // error.
        bool usage;
        bool on;
        const char* name;
        const char* level;
        std::vector<std::string> operands;
    } cases[] = {
        {"", "", false, false, "", "", {}},
        {"a -v b", "", false, true, "", "", {"a", "b"}},
        {"--verbose --name x", "", false, true, "x", "", {}},
        {"--name -v", "", false, false, "-v", "", {}},
        {"--name", "option --name needs a value: --name NAME", false, false, "", "", {}},
        {"--name ?", "--name: '?' is no name", false, false, "", "", {}},
        {"--zoom 2", "unknown option '--zoom'", false, false, "", "", {}},
        {"a b c", "two files at most; 'c' is a third", false, false, "", "", {}},
        {"--list", "", false, false, "", "all", {}},
        {"--list 3", "", false, false, "", "3", {}},
        {"--list -v", "", false, true, "", "all", {}},
        {"--list m.gau", "", false, false, "", "all", {"m.gau"}},
        {"-v --help --zoom", "", true, true, "", "", {}},
        {"--zoom -h", "unknown option '--zoom'", false, false, "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The reader gets a command line as main would, the program's name first; the empty row is
        // thus an argc of 1.
        std::vector<std::string> words{"tool"};
        std::istringstream split(c.arguments);
        for (std::string word; split >> word;) words.push_back(word);
        // Filled once words is complete: the pointers lead into its strings, and a later push_back
        // could move them.
        std::vector<const char*> argv;
        for (const std::string& word : words) argv.push_back(word.c_str());
        Asked a;
        host::Result<host::Asked> read = host::ReadCommandLine(Table(&a), int(argv.size()), argv.data());
        if (!c.error.empty()) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.message(), c.error);
            continue;
        }
        ASSERT_TRUE(read) << read.message();
        EXPECT_EQ(*read == host::Asked::kUsage, c.usage);
        EXPECT_EQ(a.on, c.on);
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ(a.level, c.level);
        EXPECT_EQ(a.operands, c.operands);
    }
}

// The suffix must end the path and have a name before it: "panel.png.txt" ends otherwise, and
// ".png" alone counts as a name without an extension.
TEST(PathNames, TellsAnExtensionWhateverItsCase) {
    const struct {
        const char* path;
        bool png;
    } cases[] = {
        {"panel.png", true},      {"C:\\Panels\\Out.PNG", true}, {"ünï/图.Png", true}, {".png", false},
        {"panel.png.txt", false}, {"panelpng", false},           {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(host::HasExtension(c.path, ".png"), c.png) << c.path;
}

// A module placed twice, or reloaded under another spelling of its name, is
// one module: names compare as the file system compares them.
TEST(FileSystem, TellsTwoSpellingsOfOneFileName) {
    // Letter case is folded beyond ASCII too, as in ü and Ü, but a trailing blank still makes
    // another name.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"modules\\KAVORN_CHT.gau", "MODULES\\kavorn_cht.GAU", true},
        {"ünï\\仪表_é.gau", "ÜNÏ\\仪表_É.GAU", true},
        {"KAVORN_CHT.gau", "KAVORN_CHT.gau ", false},
        {"仪表.gau", "仪器.gau", false},
        {"", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(host::SameFileName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(TextUtilities, TrimsBlanksAtEitherEndOnly) {
    EXPECT_EQ(host::Trim(" \t 118.30 \r"), "118.30");
    EXPECT_EQ(host::Trim("a b"), "a b");
    EXPECT_EQ(host::Trim(" \t\r "), "");
    EXPECT_EQ(host::Trim(""), "");
}

}  // namespace

// The result is compared as a vector, so order counts: for "A.gau" all three names are one edit
// away and come back in the order given. For "NO_SUCH_GAUGE.gau" some name is still the least
// distant, yet none is near enough to offer.
TEST(NearestNames, OffersTheNamesAtTheLeastEditDistanceWhenNearEnough) {
    const std::vector<std::string> modules = {"KAVORN_CHT.gau", "KAVORN_FUEL.gau", "LUNDAR_TRIM.gau", "XPDR_ORNAK.gau",
                                              "NAVCOM1_ORNAK.gau"};
    const struct {
        const char* wanted;
        std::vector<std::string> names;
        std::vector<std::string> nearest;
    } cases[] = {
        {"KAVORN_CHTT.gau", modules, {"KAVORN_CHT.gau"}},
        {"KAVORN_CHT", modules, {"KAVORN_CHT.gau"}},  // the extension added
        {"xpdr_ornak.GAU", modules, {"XPDR_ORNAK.gau"}},
        {"LUDNAR_TRIM.gau", modules, {"LUNDAR_TRIM.gau"}},
        {"NO_SUCH_GAUGE.gau", modules, {}},
        {"A.gau", {"B.gau", "C.gau", "AB.gau"}, {"B.gau", "C.gau", "AB.gau"}},  // every one as near
        {"KAVORN_CHT.gau", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(host::NearestNames(c.wanted, c.names, ".gau"), c.nearest);
    }
    // Three edits: k to s, e to i, and a g added.
    EXPECT_EQ(host::EditDistance("kitten", "sitting"), 3);
    EXPECT_EQ(host::EditDistance("", "abc"), 3);
    // Letters that differ in case alone cost nothing, which is why "xpdr_ornak.GAU" finds its
    // module.
    EXPECT_EQ(host::EditDistance("GAUGE", "gauge"), 0);
}
