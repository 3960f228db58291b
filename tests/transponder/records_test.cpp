// XPDR_ORNAK's records as the loaded module holds them, read at raw offsets:
// the nine-element chain and the fourteen mouse areas.
#include <gtest/gtest.h>

#include <set>

#include "transponder_fixture.h"

namespace {

using namespace test;

// The records as loaded, before the host has installed anything into them.
class TransponderRecords : public ::testing::Test {
protected:
    // Must stay the first member: the three below are initialised from it, in the order of
    // declaration.
    LoadedModule loaded{"XPDR_ORNAK"};
    host::Host& host = loaded.host;
    Raw header = loaded.header();
    // The header's word at 0x50 points to the mouse-area list, which is one contiguous array.
    Raw areas = header.at(0x50);

    bool Inside(const void* address) const { return loaded.module->Contains(address); }
};

// What each element of the chain carries beyond the fields they all share.
struct ElementCase {
    const char* name;
    size_t size;
    // 0 for the face, 2 for the text elements, 4 for the icons. It decides where the update
    // callback lies: 0x138 in kind 2, 0x84 in kind 4.
    uint32_t kind;
    // The text elements carry -1, which is compared as the word 0xFFFFFFFF.
    int32_t resource_id;
    int x, y;
    std::vector<Field> own;
};

// The width differs per digit because each box runs on to x = 445: 168 + 277, 240 + 205, 313 + 132
// and 388 + 57. The callback word comes from the record under test, so listing it proves nothing
// about the address; the chain test checks that separately.
std::vector<Field> DigitFields(int box_width, size_t callback_word) {
    return {Word("box_width", 0xc0, box_width),    Word("box_height", 0xc4, 30),
            Word("text_colour", 0xd0, 0x00DFDFDF), Bytes("font_name", 0xf8, "Arial", 32),
            Word("font_weight", 0x118, 600),       Word("font_charset", 0x11c, 1),
            Word("text_format", 0x124, 0x4240),    Word("update_callback", 0x138, uint32_t(callback_word))};
}

// The count is the number of consecutive pictures from the element's resource id on: the mode
// knob's 5 are 5120 to 5124, one for each mode.
std::vector<Field> IconFields(uint32_t image_count, size_t callback_word) {
    return {Word("select_mode", 0x5c, 3), Word("image_count", 0x70, image_count),
            Word("update_callback", 0x84, uint32_t(callback_word))};
}

TEST_F(TransponderRecords, NineElementsInOneChainEachWithItsOwnEndRowFailureList) {
    // Reads the word from the loaded record itself, since a callback's address depends on where
    // the module was loaded.
    auto callback = [&](int chain, size_t offset) { return loaded.chain(chain).u32(offset); };
    std::vector<Field> carrier = {Word("sources[0].token", 0x3c, 38),
                                  Word("box_width", 0xc0, 207),
                                  Word("box_height", 0xc4, 30),
                                  Word("text_colour", 0xd0, 0x00FFFFFF),
                                  Bytes("font_name", 0xf8, "Courier New", 32),
                                  Word("font_weight", 0x118, 400),
                                  Word("font_charset", 0x11c, 1),
                                  Word("text_format", 0x124, 0x4240),
                                  Word("update_callback", 0x138, callback(kCarrier, 0x138))};
    // The rows stand in chain order, because row i is compared with chain(i); a reordered element
    // has to move here as well.
    const ElementCase cases[kChainLength] = {
        {"face", 0x60, 0, 256, 0, 0, {}},
        {"thousands digit", 0x144, 2, -1, 168, 19, DigitFields(277, callback(kThousands, 0x138))},
        {"hundreds digit", 0x144, 2, -1, 240, 19, DigitFields(205, callback(kHundreds, 0x138))},
        {"tens digit", 0x144, 2, -1, 313, 19, DigitFields(132, callback(kTens, 0x138))},
        {"ones digit", 0x144, 2, -1, 388, 19, DigitFields(57, callback(kOnes, 0x138))},
        {"IDENT glass", 0x8c, 4, 5376, 104, 32, IconFields(2, callback(kIdentGlass, 0x84))},
        {"mode knob", 0x8c, 4, 5120, 37, 39, IconFields(5, callback(kModeKnob, 0x84))},
        {"reply lamp", 0x8c, 4, 4864, 110, 78, IconFields(2, callback(kReplyLamp, 0x84))},
        {"code carrier", 0x144, 2, -1, 238, 75, carrier},
    };
    // Sets drop duplicates, so two elements sharing a list or a callback would leave the final
    // count short.
    std::set<const void*> failure_lists, callbacks;
    for (int i = 0; i < kChainLength; ++i) {
        const ElementCase& c = cases[i];
        SCOPED_TRACE(c.name);
        Raw element = loaded.chain(i);
        bool last = i == kChainLength - 1;
        // The words at 0x28 and 0x2c are matched against themselves, as loaded addresses cannot be
        // written down in advance. What they point to is checked after the record.
        std::vector<Field> fields = {
            Word("element_kind", 0x00, c.kind),
            Word("resource_id", 0x04, uint32_t(c.resource_id)),
            Word("position_x", 0x08, c.x),
            Word("position_y", 0x0c, c.y),
            Pointer("gauge_header", 0x20, header.base),
            Word("children", 0x28, element.u32(0x28)),
            Word("failures", 0x2c, element.u32(0x2c)),
            Word("image_flags", 0x30, 0x83),
        };
        fields.insert(fields.end(), c.own.begin(), c.own.end());
        ExpectRecord(c.name, element.base, c.size, fields);

        if (last) {
            EXPECT_EQ(element.u32(0x28), 0u) << "the last element has no children";
        } else {
            // The word at 0x28 leads to an array of element pointers ended by a null. Its single
            // entry must be the next element, which is what makes the nine records one chain.
            EXPECT_EQ(element.at(0x28).ptr(0), loaded.chain(i + 1).base);
            EXPECT_EQ(element.at(0x28).u32(4), 0u) << "children array ends after one entry";
        }
        // An ASSERT, because the next line reads 12 bytes through this pointer and a stray one
        // could crash the test.
        ASSERT_TRUE(Inside(element.ptr(0x2c)));
        ExpectRecord("failure end row", element.ptr(0x2c), 0x0c, {});
        failure_lists.insert(element.ptr(0x2c));
        // The face is left out: its row lists no callback, so eight addresses are collected for
        // nine elements.
        if (i > 0) {
            const uint8_t* update = element.ptr(c.kind == 2 ? 0x138 : 0x84);
            EXPECT_TRUE(Inside(update));
            callbacks.insert(update);
        }
    }
    EXPECT_EQ(failure_lists.size(), size_t(kChainLength)) << "every element has a failure list of its own";
    EXPECT_EQ(callbacks.size(), size_t(kChainLength - 1)) << "every element has a callback of its own";
}

TEST_F(TransponderRecords, FourteenMouseAreas) {
    // By position in the Area list: right halves have 1, left halves 2, the IDENT button 5, and
    // the parent and the two end rows -1.
    const int32_t cursors[kAreaCount] = {-1, 1, 2, 5, 2, 1, 2, 1, 2, 1, 2, 1, -1, -1};
    // 1 opens the parent, the eleven 2s are its children, 3 closes it and 0 ends the list, which
    // makes fourteen rows.
    const uint32_t kinds[kAreaCount] = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 0};
    std::vector<Field> fields;
    std::set<const void*> functions;
    for (int i = 0; i < kAreaCount; ++i) {
        // Offsets count from the start of the list, as all rows are compared as one record of 14 *
        // 0x2c = 0x268 bytes. The IDENT button, area 3, starts at 0x84.
        size_t at = size_t(i) * 0x2c;
        const AreaBox& b = kAreaBoxes[i];
        bool child = kinds[i] == 2;
        fields.push_back(Word("area_kind", at + 0x00, kinds[i]));
        fields.push_back(Word("box_x", at + 0x04, b.x));
        fields.push_back(Word("box_y", at + 0x08, b.y));
        fields.push_back(Word("box_width", at + 0x0c, b.width));
        fields.push_back(Word("box_height", at + 0x10, b.height));
        fields.push_back(Word("cursor_kind", at + 0x14, uint32_t(cursors[i])));
        fields.push_back(Word("event_flags", at + 0x1c, child ? 0x20000000 : 0));
        if (child) {
            // Matches itself, like the callbacks of the elements; the real checks are that the
            // address lies in the module and that no two children share it.
            fields.push_back(Word("mouse_function", at + 0x24, areas.u32(at + 0x24)));
            EXPECT_TRUE(Inside(areas.ptr(at + 0x24))) << "area " << i;
            functions.insert(areas.ptr(at + 0x24));
        }
    }
    ExpectRecord("TransponderMouseAreas", areas.base, kAreaCount * 0x2c, fields);
    EXPECT_EQ(functions.size(), 11u) << "each child calls a function of its own";
}

// The effect of a click on each child, from a freshly loaded gauge turned to ON
// with power.
struct ClickEffect {
    int area;
    // The mode starts at ON, so a right click gives ALT, a left click standby, and the other areas
    // leave it alone.
    int mode_after;
    bool glass_after;
    uint32_t key_event;  // 0 = none
    bool sound;
};

TEST(TransponderAreas, EachChildCallsItsOwnFunction) {
    const ClickEffect effects[] = {
        {kModeRight, kAlt, false, 0, true},        {kModeLeft, kStandby, false, 0, true},
        {kIdentButton, kOn, true, 0, true},        {kKnob1Left, kOn, false, 0x10397, false},
        {kKnob1Right, kOn, false, 0x10073, false}, {kKnob2Left, kOn, false, 0x10398, false},
        {kKnob2Right, kOn, false, 0x10074, false}, {kKnob3Left, kOn, false, 0x10399, false},
        {kKnob3Right, kOn, false, 0x10075, false}, {kKnob4Left, kOn, false, 0x1039A, false},
        {kKnob4Right, kOn, false, 0x10076, false},
    };
    for (const ClickEffect& e : effects) {
        SCOPED_TRACE("area " + std::to_string(e.area));
        // A new load for each row keeps the mode and IDENT state of one click out of the next.
        LoadedModule fresh("XPDR_ORNAK");
        host::PlacedGauge placed(fresh.host, *fresh.module);
        placed.Start();
        // Has to precede the service 6 below, which is where power is taken in.
        fresh.host.variables().SetReal(kPowerToken, 1.0);
        placed.Service(6);
        const AreaBox& on = kAreaBoxes[kModeRight];
        // Two clicks on the right half step the knob from OFF through standby to ON.
        placed.Click(on.x + on.width / 2, on.y + on.height / 2);
        placed.Click(on.x + on.width / 2, on.y + on.height / 2);
        // Drops the sounds of the two knob clicks; otherwise the count below would include them.
        fresh.host.ClearLogs();

        const AreaBox& b = kAreaBoxes[e.area];
        int x = b.x + b.width / 2, y = b.y + b.height / 2;
        Raw list = fresh.header().at(0x50);
        // Compares addresses, so an earlier area overlapping the middle of this box would show up
        // even if its click had the same effect.
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(placed.AreaAt(x, y)), list.base + e.area * 0x2c);
        ASSERT_TRUE(placed.Click(x, y));
        // Comes before the readings are taken, so that they show the state the click left behind.
        placed.RefreshElements();
        auto reading = [&](int chain) {
            return fresh.module->elements.at(reinterpret_cast<const ElementHeader*>(fresh.chain(chain).base))
                .readings[0];
        };
        // The knob's reading is the mode number itself, 3 for ALT, while the glass reads 1 when
        // lit and 0 when dark.
        EXPECT_EQ(reading(kModeKnob), e.mode_after);
        EXPECT_EQ(reading(kIdentGlass), e.glass_after ? 1.0 : 0.0);
        EXPECT_EQ(fresh.host.sounds().size(), e.sound ? 1u : 0u);
        if (e.key_event) {
            ASSERT_EQ(fresh.host.key_events().size(), 1u);
            EXPECT_EQ(fresh.host.key_events()[0].id, e.key_event);
            EXPECT_EQ(fresh.host.key_events()[0].value, 0);
        } else {
            EXPECT_TRUE(fresh.host.key_events().empty());
        }
    }
}

}  // namespace
