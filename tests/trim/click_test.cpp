// A click in LUNDAR_TRIM's slot: the trim value it sends, from the click's
// height and the height the slot is installed at; one key event per click,
// nothing else touched.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "loaded_module.h"
#include "panel.h"
#include "result_assertion.h"

namespace {

using namespace test;

constexpr uint32_t kTrimSetEvent = 0x100E6;

using MouseFunction = int32_t __stdcall(void* point, uint32_t second);

class TrimClick : public ::testing::Test {
protected:
    LoadedModule loaded{"LUNDAR_TRIM"};

    // The slot area's function, as the install routine handed it to the host.
    MouseFunction* SlotFunction() {
        for (const host::ServiceCall& call : loaded.host.calls())
            if (call.position == 32)
                return reinterpret_cast<MouseFunction*>(
                    uintptr_t(Raw(reinterpret_cast<void*>(uintptr_t(call.args[0]))).u32(0x2c + 0x24)));
        ADD_FAILURE() << "the install routine handed over no mouse areas";
        return nullptr;
    }
    // The host's image record for the slot: what the click reads its height from.
    HostImageRecord& Image() { return *reinterpret_cast<HostImageRecord*>(uintptr_t(loaded.root().u32(0x3c))); }

    // Calls the function directly and returns the one value it sent.
    int32_t Send(MouseFunction* function, int32_t x, int32_t y, uint32_t second = kLeftClick) {
        loaded.host.ClearLogs();
        int32_t point[2] = {x, y};
        EXPECT_EQ(function(point, second), 0);
        auto& events = loaded.host.key_events();
        EXPECT_EQ(loaded.host.calls().size(), 1u) << "one service call per click";
        if (events.size() != 1) {
            ADD_FAILURE() << events.size() << " key events for one click";
            return 0;
        }
        EXPECT_EQ(events[0].id, kTrimSetEvent);
        return events[0].value;
    }
};

TEST_F(TrimClick, ValueFallsFromTheTopWithTheInstalledHeight) {
    const struct {
        int height;
        int y;
        int32_t value;
    } cases[] = {
        // The slot at its own size: top row, a quarter, either side of the middle, bottom row.
        {225, 0, 16363},
        {225, 56, 8208},
        {225, 112, 53},
        {225, 113, -92},
        {225, 224, -16257},
        // At the exact middle of an even height the value is -20, not 0.
        {224, 0, 16363},
        {224, 112, -20},
        {200, 100, -20},
        // Twice the size: only the ratio y / h counts.
        {450, 0, 16363},
        {450, 224, 53},
        {450, 449, -16330},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("h = " + std::to_string(c.height) + ", y = " + std::to_string(c.y));
        host::PlacedGauge gauge(loaded.host, *loaded.module, 0, 0, 64, c.height);
        gauge.Start();
        ASSERT_EQ(Image().height, c.height);
        loaded.host.ClearLogs();
        ASSERT_TRUE(gauge.Click(20, c.y, kLeftClick));
        ASSERT_EQ(loaded.host.key_events().size(), 1u);
        EXPECT_EQ(loaded.host.key_events()[0].id, kTrimSetEvent);
        EXPECT_EQ(loaded.host.key_events()[0].value, c.value);
        gauge.Shutdown();
    }
}

TEST_F(TrimClick, ReadsTheHeightAtEveryClick) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    MouseFunction* click = SlotFunction();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(Send(click, 0, 224), -16257);
    Image().height = 450;
    EXPECT_EQ(Send(click, 0, 224), 53);
    Image().height = 224;
    EXPECT_EQ(Send(click, 0, 112), -20);
}

TEST_F(TrimClick, NeitherXNorTheSecondWordChangesTheValue) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    MouseFunction* click = SlotFunction();
    ASSERT_NE(click, nullptr);
    const int32_t xs[] = {0, 32, 63, -1000, INT_MAX, INT_MIN};
    const uint32_t seconds[] = {0, kLeftClick, kLeftDrag, kRightClick, 0xFFFFFFFFu};
    for (auto [y, value] : {std::pair{0, 16363}, {56, 8208}, {113, -92}})
        for (int32_t x : xs)
            for (uint32_t second : seconds)
                EXPECT_EQ(Send(click, x, y, second), value) << "x " << x << ", second word 0x" << std::hex << second;
}

// Heights and positions no slot on a panel produces still give a defined
// value: the 32-bit product wraps, and a quotient that is not a 32-bit
// integer (infinite or NaN for a height of 0) counts as INT32_MIN.
TEST_F(TrimClick, DegenerateHeightsAndHugePositionsGiveDefinedValues) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    MouseFunction* click = SlotFunction();
    ASSERT_NE(click, nullptr);
    constexpr int32_t kNoQuotient = 16363 + INT32_MIN;  // 16363 - INT32_MIN, wrapped
    const struct {
        int32_t height;
        int32_t y;
        int32_t value;
    } cases[] = {
        {0, 0, kNoQuotient},                                                      // 0 / 0
        {0, 5, kNoQuotient},                                                      // +infinity
        {0, -5, kNoQuotient},       {0, 224, kNoQuotient},     {225, -1, 16508},  // above the slot
        {225, 65540, -9528008},                                                   // the last y whose product fits
        {225, 65541, 9560589},                                                    // the product wraps negative
        {225, 100000, 4542439},     {225, INT32_MAX, 16508},                      // product -32766
        {225, INT32_MIN, 16363},                                                  // product 0
        {1, 65541, 2147467253},     {1, 1 << 30, kNoQuotient},  // product INT32_MIN, quotient INT32_MIN
        {-1, 1 << 30, kNoQuotient},                             // quotient 2^31, out of range
        {-225, 56, 24518},
    };
    for (const auto& c : cases) {
        Image().height = c.height;
        EXPECT_EQ(Send(click, 10, c.y), c.value) << "h = " << c.height << ", y = " << c.y;
    }
}

TEST_F(TrimClick, TakesLeftClicksAndDragsAnywhereInTheSlotAndNothingElse) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    for (uint32_t kind : {kLeftClick, kLeftDrag}) {
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 224}, {63, 224}, {32, 112}}) {
            loaded.host.ClearLogs();
            EXPECT_TRUE(gauge.Click(x, y, kind)) << x << "," << y;
            EXPECT_EQ(loaded.host.key_events().size(), 1u);
        }
    }
    loaded.host.ClearLogs();
    for (uint32_t kind : {kRightClick, kMiddleClick}) EXPECT_FALSE(gauge.Click(32, 112, kind));
    for (auto [x, y] : {std::pair{64, 0}, {0, 225}, {-1, 10}}) EXPECT_FALSE(gauge.Click(x, y, kLeftClick));
    EXPECT_TRUE(loaded.host.key_events().empty());
}

// Every byte the module may write, between the ends of its writable sections.
std::vector<uint8_t> WritableBytes(HMODULE module) {
    auto* base = reinterpret_cast<const uint8_t*>(module);
    auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section)
        if (section->Characteristics & IMAGE_SCN_MEM_WRITE)
            bytes.insert(bytes.end(), base + section->VirtualAddress,
                         base + section->VirtualAddress + section->Misc.VirtualSize);
    return bytes;
}

TEST_F(TrimClick, ChangesNothingInTheModule) {
    loaded.host.variables().SetReal(319, -4000.0);
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    gauge.Frame();
    const std::vector<uint8_t> before = WritableBytes(loaded.module->handle());
    ASSERT_FALSE(before.empty());
    for (int y = 0; y < 225; y += 8) gauge.Click(17, y, kLeftClick);
    gauge.Click(40, 200, kLeftDrag);
    EXPECT_EQ(loaded.host.key_events().size(), 30u);
    EXPECT_TRUE(WritableBytes(loaded.module->handle()) == before) << "a click wrote into the module's data";
    // The ball still shows the host's trim, not the clicked one.
    EXPECT_EQ(loaded.chain(1).f64(0x68 + 12), -4000.0);
}

}  // namespace

namespace {

// One module placed twice at different sizes shares its records; each
// placement's click still reads its own installed height.
TEST(TrimPlacedTwice, EachPlacementClicksWithItsOwnHeight) {
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("LUNDAR_TRIM"), 0, 0, 0, 0)));
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("LUNDAR_TRIM"), 100, 0, 128, 450)));
    panel.Start();
    panel.Frame();
    const struct {
        int x, y;
        int32_t value;
    } clicks[] = {
        {10, 112, 53}, {110, 224, 53}, {10, 0, 16363}, {110, 449, -16330}, {10, 224, -16257}, {110, 0, 16363},
    };
    for (const auto& c : clicks) {
        host.ClearLogs();
        ASSERT_TRUE(panel.Click(c.x, c.y, kLeftClick)) << c.x << "," << c.y;
        ASSERT_EQ(host.key_events().size(), 1u);
        EXPECT_EQ(host.key_events()[0].value, c.value) << "click at " << c.x << "," << c.y;
    }
}

}  // namespace
