// Checks of what every module takes from the frame: the exported records,
// the header of either generation, the first generation's routines, and the
// host's service log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "loaded_module.h"

namespace test {

// Linkage with the given module_version naming the one header, module
// routines inside the module that do nothing, and ImportTable bound to the
// host's services.
inline void ExpectLinkageAndImportTable(LoadedModule& loaded, uint32_t module_version) {
    Raw linkage = loaded.linkage();
    ExpectRecord("Linkage", linkage.base, 0x20,
                 {Word("module_id", 0x00, 0x13), Word("module_init", 0x04, linkage.u32(0x04)),
                  Word("module_deinit", 0x08, linkage.u32(0x08)), Word("module_version", 0x14, module_version),
                  Pointer("gauge_headers[0]", 0x18, loaded.header().base)});
    for (size_t offset : {0x04, 0x08}) {
        ASSERT_TRUE(loaded.module->Contains(linkage.ptr(offset)));
        size_t calls = loaded.host.calls().size();
        reinterpret_cast<void(__stdcall*)()>(linkage.ptr(offset))();
        EXPECT_EQ(loaded.host.calls().size(), calls) << "module routine at 0x" << std::hex << offset;
    }
    ExpectRecord("ImportTable", loaded.module->import_table(), 0x10,
                 {Word("import_id", 0x00, 0x0F), Pointer("services", 0x04, loaded.host.services())});
}

// A first-generation header: version 610, its name, the one-entry root
// list, the seven routines inside the module, the size, zero elsewhere.
inline void ExpectFirstGenerationHeader(const LoadedModule& loaded, const char* name, uint32_t size_mm) {
    Raw header = loaded.header();
    std::vector<Field> fields = {Word("header_version", 0x00, 0x262), Word("gauge_name", 0x04, header.u32(0x04)),
                                 Word("root_list", 0x08, header.u32(0x08)), Word("size_mm", 0x2c, size_mm)};
    const char* routines[] = {"query", "install", "initialize", "update", "generate", "draw", "kill"};
    for (int i = 0; i < 7; ++i) {
        size_t offset = 0x0c + 4 * i;
        fields.push_back(Word(routines[i], offset, header.u32(offset)));
        EXPECT_TRUE(loaded.module->Contains(header.ptr(offset))) << routines[i];
    }
    ExpectRecord("GaugeHeader", header.base, 0x58, fields);
    EXPECT_EQ(header.cstr(0x04), name);
    EXPECT_TRUE(loaded.module->Contains(header.at(0x08).ptr(0))) << "root element";
}

// A second-generation header: version 800, its name, the one-entry root
// list, the mouse-area list and the gauge callback inside the module, the
// size, zero elsewhere up to 0xC4.
inline void ExpectSecondGenerationHeader(const LoadedModule& loaded, const char* name, uint32_t size_mm) {
    Raw header = loaded.header();
    ExpectRecord("GaugeHeader", header.base, 0xC4,
                 {Word("header_version", 0x00, 0x320), Word("gauge_name", 0x04, header.u32(0x04)),
                  Word("root_list", 0x08, header.u32(0x08)), Word("size_mm", 0x2c, size_mm),
                  Word("mouse_areas", 0x50, header.u32(0x50)), Word("gauge_callback", 0x54, header.u32(0x54))});
    EXPECT_EQ(header.cstr(0x04), name);
    EXPECT_TRUE(loaded.module->Contains(header.at(0x08).ptr(0))) << "root element";
    EXPECT_TRUE(loaded.module->Contains(header.ptr(0x50))) << "mouse areas";
    EXPECT_TRUE(loaded.module->Contains(header.ptr(0x54))) << "gauge callback";
}

// The header's first-generation routine by index: 0 query ... 6 kill.
template <typename Signature>
Signature* FirstGenerationRoutine(const LoadedModule& loaded, int index) {
    return reinterpret_cast<Signature*>(uintptr_t(loaded.header().u32(0x0c + 4 * index)));
}

struct ExpectedCall {
    int position;
    std::vector<uint32_t> args;
};

// Compares the host's service log with the expected calls, then clears it.
inline void ExpectCalls(host::Host& host, const std::vector<ExpectedCall>& expected) {
    auto& calls = host.calls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].position, expected[i].position) << "call " << i;
        EXPECT_EQ(calls[i].args, expected[i].args) << "call " << i << " at position " << calls[i].position;
    }
    host.ClearLogs();
}

// Runs the install routine with a decoy in the root's `image` field, so a
// routine that read it before InstallElements returned would hand over the
// decoy's size; checks services 25, 32 (with the size pair of the record the
// host installed) and 33, and returns the mouse-area list handed over.
inline uint32_t ExpectInstallSequence(LoadedModule& loaded, int width, int height) {
    uint32_t decoy[3] = {0, 11, 22};
    auto* root = const_cast<uint8_t*>(loaded.root().base);
    *reinterpret_cast<uint32_t*>(root + 0x3c) = Address(decoy);
    FirstGenerationRoutine<void __stdcall(void*)>(loaded, 1)(loaded.module->handle());
    Raw image = loaded.root().at(0x3c);
    EXPECT_NE(image.base, reinterpret_cast<const uint8_t*>(decoy));
    EXPECT_EQ(image.s32(4), width);
    EXPECT_EQ(image.s32(8), height);
    uint32_t list = loaded.host.calls().size() > 1 ? loaded.host.calls()[1].args.at(0) : 0;
    uint32_t header = Address(loaded.header().base);
    ExpectCalls(loaded.host, {{25, {Address(root), Address(loaded.module->handle())}},
                              {32, {list, header, Address(image.base) + 4}},
                              {33, {list, header}}});
    return list;
}

// Runs the seven routines after installation and checks each one's service
// calls: initialize is 26 then 38 for each extra variable in order, update is
// 27 then 40 for each variable the gauge looks up (the same records), and the
// others forward their one service, query returning its result unchanged.
inline void ExpectFirstGenerationRoutines(LoadedModule& loaded, const std::vector<uint32_t>& initialized_tokens,
                                          const std::vector<uint32_t>& looked_up_tokens) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Install();
    uint32_t list = loaded.host.calls().at(1).args.at(0);
    loaded.host.ClearLogs();
    uint32_t root = Address(loaded.root().base), header = Address(loaded.header().base);
    using Plain = void __stdcall();

    FirstGenerationRoutine<Plain>(loaded, 2)();
    std::vector<ExpectedCall> initialize = {{26, {root}}};
    std::map<uint32_t, uint32_t> record_of;  // token -> the variable record handed over
    for (size_t i = 0; i < initialized_tokens.size(); ++i) {
        ASSERT_GT(loaded.host.calls().size(), i + 1);
        uint32_t record = loaded.host.calls()[i + 1].args.at(0);
        EXPECT_EQ(Raw(reinterpret_cast<void*>(uintptr_t(record))).u32(0), initialized_tokens[i]);
        record_of[initialized_tokens[i]] = record;
        initialize.push_back({38, {record}});
    }
    ExpectCalls(loaded.host, initialize);

    std::vector<ExpectedCall> update = {{27, {root}}};
    for (uint32_t token : looked_up_tokens) update.push_back({40, {record_of.at(token)}});
    for (int i = 0; i < 3; ++i) {
        FirstGenerationRoutine<Plain>(loaded, 3)();
        ExpectCalls(loaded.host, update);
    }
    for (uint32_t value : {0u, 9u, 0xFFFFFFFFu}) {
        FirstGenerationRoutine<void __stdcall(uint32_t)>(loaded, 4)(value);
        ExpectCalls(loaded.host, {{28, {root, value}}});
    }
    FirstGenerationRoutine<Plain>(loaded, 5)();
    ExpectCalls(loaded.host, {{29, {root}}});
    for (uint32_t answer : {0u, 1u, 0x80000000u, 0xDEADBEEFu}) {
        loaded.host.query_result = answer;
        EXPECT_EQ(FirstGenerationRoutine<uint32_t __stdcall()>(loaded, 0)(), answer);
        ExpectCalls(loaded.host, {{24, {root}}});
    }
    FirstGenerationRoutine<Plain>(loaded, 6)();
    ExpectCalls(loaded.host, {{34, {list, header}}, {31, {root}}});
}

}  // namespace test
