// The record reader's limits at their exact edge, one below, at and one
// past each: a record ending at its section's last byte is read and one a
// byte longer is not; an export directory listing as many names or
// functions as the host reads is walked, one more is refused unread; an
// ordinal one below the function count names a function, at the count or
// past it names none and reads nothing beyond the table. The module files
// are made here, byte by byte, for each case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "module_image.h"
#include "pe_image.h"
#include "record_limits.h"

namespace {

constexpr uint32_t kBase = 0x10000000;
constexpr uint32_t kSectionStart = 0x1000;

// A 32-bit DLL whose image is its file: headers, then one readable section
// from kSectionStart to the end, in which a case lays out its export tables.
class ModuleFile {
public:
    // The section may end before the image does, leaving no section after it.
    ModuleFile(uint32_t image_size, uint32_t section_end) : bytes_(image_size) {
        Half(0, 0x5A4D);  // MZ
        Word(0x3C, kPe);
        Word(kPe, 0x4550);       // PE\0\0
        Half(kPe + 4, 0x14C);    // i386
        Half(kPe + 6, 1);        // one section
        Half(kPe + 20, 224);     // the optional header, with 16 directories
        Half(kPe + 22, 0x2102);  // an executable 32-bit DLL
        const uint32_t optional = kPe + 24;
        Half(optional, 0x10B);
        Word(optional + 28, kBase);
        Word(optional + 32, 0x1000);  // section alignment
        Word(optional + 36, 0x1000);  // file alignment
        Word(optional + 56, image_size);
        Word(optional + 60, kSectionStart);  // headers
        Word(optional + 92, 16);
        const uint32_t section = optional + 224;
        std::memcpy(&bytes_[section], ".rdata", 6);
        Word(section + 8, section_end - kSectionStart);
        Word(section + 12, kSectionStart);
        Word(section + 16, section_end - kSectionStart);
        Word(section + 20, kSectionStart);
        Word(section + 36, 0x40000040);  // initialised data, readable
    }

    uint32_t size() const { return uint32_t(bytes_.size()); }
    void Half(uint32_t offset, uint16_t value) { std::memcpy(&bytes_[offset], &value, 2); }
    void Word(uint32_t offset, uint32_t value) { std::memcpy(&bytes_[offset], &value, 4); }
    void Text(uint32_t offset, const std::string& text) { std::memcpy(&bytes_[offset], text.c_str(), text.size() + 1); }
    void ExportDirectory(uint32_t offset) {
        Word(kPe + 24 + 96, offset);
        Word(kPe + 24 + 100, 40);
    }

    // The export's address as the host finds it in the file mapped as the
    // loader maps it, or why it does not.
    host::Result<uint32_t> Find(const std::string& name) const {
        host::Result<std::unique_ptr<host::MappedModule>> mapped = host::MapModuleFile(bytes_.data(), bytes_.size());
        if (!mapped) return std::move(mapped).error();
        return host::FindExport((*mapped)->image, (*mapped)->headers, name);
    }

private:
    static constexpr uint32_t kPe = 0x80;
    std::vector<uint8_t> bytes_;
};

// Where a case's export tables lie, in the section.
constexpr uint32_t kDirectory = 0x1000;
constexpr uint32_t kFunctions = 0x1100;
constexpr uint32_t kNames = 0x6000;
constexpr uint32_t kOrdinals = 0xB000;
constexpr uint32_t kNameTexts = 0xE000;
constexpr uint32_t kLargeImage = 0x10000;
constexpr uint32_t kGauge = 0x2468;   // what the wanted export points to
constexpr uint32_t kBeyond = 0x1357;  // what lies one entry past a function table

// `names` names, the last of them "gauge", each with an ordinal and over
// `functions` functions; the last name's ordinal is `ordinal`.
ModuleFile Exports(uint32_t functions, uint32_t names, uint32_t ordinal) {
    ModuleFile file(kLargeImage, kLargeImage);
    file.ExportDirectory(kDirectory);
    file.Word(kDirectory + 0x14, functions);
    file.Word(kDirectory + 0x18, names);
    file.Word(kDirectory + 0x1C, kFunctions);
    file.Word(kDirectory + 0x20, kNames);
    file.Word(kDirectory + 0x24, kOrdinals);
    for (uint32_t i = 0; i < functions; ++i) file.Word(kFunctions + 4 * i, 0x2000);
    if (ordinal < functions) file.Word(kFunctions + 4 * ordinal, kGauge);
    file.Word(kFunctions + 4 * functions, kBeyond);
    file.Text(kNameTexts, "other");
    file.Text(kNameTexts + 8, "gauge");
    for (uint32_t i = 0; i < names; ++i) {
        file.Word(kNames + 4 * i, kNameTexts + (i + 1 == names ? 8 : 0));
        file.Half(kOrdinals + 2 * i, uint16_t(i + 1 == names ? ordinal : 0));
    }
    return file;
}

struct ExportCase {
    const char* what;
    uint32_t functions, names, ordinal;
    const char* error;  // nullptr: "gauge" is found at kGauge
};

TEST(RecordEdges, ExportCountsAndOrdinalsAtTheirLimit) {
    constexpr uint32_t kMost = host::kMostExports;
    const std::string too_many = "its export directory lists " + std::to_string(kMost + 1) +
                                 " entries, more than the host reads (" + std::to_string(kMost) + ")";
    const ExportCase cases[] = {
        {"names one below the limit, the last one wanted", kMost - 1, kMost - 1, 0, nullptr},
        {"names at the limit, the last one wanted", kMost, kMost, 1, nullptr},
        {"names one past the limit", kMost, kMost + 1, 2, too_many.c_str()},
        {"functions one below the limit", kMost - 1, 1, kMost - 2, nullptr},
        {"functions at the limit", kMost, 1, kMost - 1, nullptr},
        {"functions one past the limit", kMost + 1, 1, kMost, too_many.c_str()},
        {"the ordinal of the last function", 8, 3, 7, nullptr},
        {"an ordinal equal to the function count", 8, 3, 8, "its export gauge names no function"},
        {"an ordinal one past the function count", 8, 3, 9, "its export gauge names no function"},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::Result<uint32_t> found = Exports(c.functions, c.names, c.ordinal).Find("gauge");
        // Every case is tried whatever the one before it gave.
        if (c.error) {
            EXPECT_FALSE(found) << "found at 0x" << std::hex << (found ? *found : 0);
            if (!found) {
                EXPECT_EQ(found.message(), c.error);
            }
        } else {
            EXPECT_TRUE(found) << found.message();
            if (found) {
                EXPECT_EQ(*found, kBase + kGauge);
            }
        }
    }
}

// The export directory's 40 bytes, an empty one, ending one byte before its
// section's end, at it, and one byte past it, where the image goes on with
// no section.
TEST(RecordEdges, AnExportDirectoryEndingPastItsSectionIsRefused) {
    constexpr uint32_t kSectionEnd = 0x2000;
    for (int past : {-1, 0, 1}) {
        SCOPED_TRACE("ending " + std::to_string(past) + " byte(s) past the section");
        ModuleFile file(0x3000, kSectionEnd);
        const uint32_t directory = kSectionEnd - 40 + past;
        file.ExportDirectory(directory);
        host::Result<uint32_t> found = file.Find("gauge");
        ASSERT_FALSE(found);
        char where[16];
        std::snprintf(where, sizeof where, "+0x%X", unsigned(directory));
        const std::string expected =
            past > 0 ? std::string("its export directory at ") + where + " runs out of its section (.rdata)"
                     : "it exports no gauge";
        EXPECT_EQ(found.message(), expected);
    }
}

// A record is read only whole inside one section: ending at a section's last
// byte it is read, a byte longer it runs into the next section and is
// refused, even where that section is readable too; at the image's end the
// same holds.
TEST(RecordEdges, ARecordEndsWithinItsSection) {
    std::vector<uint8_t> bytes(0x3000);
    host::ModuleImage image(kBase, bytes.data(), 0x3000,
                            {{".rdata", 0x1000, 0x1000, true, false}, {".data", 0x2000, 0x1000, true, true}});
    const struct {
        uint32_t section_end;
        const char* refusal;
    } edges[] = {
        {0x2000, "runs out of its section (.rdata)"},
        {0x3000, "runs out of the module"},
    };
    for (const auto& edge : edges) {
        for (uint32_t size : {2u, 4u, 40u}) {
            for (int past : {-1, 0, 1}) {
                const uint32_t offset = edge.section_end - size + past;
                SCOPED_TRACE(std::to_string(size) + " bytes at +" + std::to_string(offset));
                host::Result<const uint8_t*> record = image.Record(kBase + offset, size, host::Access::kRead);
                if (past <= 0) {
                    EXPECT_TRUE(record) << record.message();
                    if (record) {
                        EXPECT_EQ(*record, bytes.data() + offset);
                    }
                } else {
                    EXPECT_FALSE(record);
                    if (!record) {
                        EXPECT_NE(record.message().find(edge.refusal), std::string::npos) << record.message();
                    }
                }
            }
        }
    }
}

}  // namespace
