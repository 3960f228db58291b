// NAVCOM1_ORNAK's records as the loaded module holds them, read at raw offsets.
#include <gtest/gtest.h>

#include <set>

#include "radio.h"

namespace {

using namespace test;

// The tests read the module's records at raw byte offsets and compare them with tables written out
// here. From the gauge header they follow two structures: the chain of elements, where each one
// leads to the next through its children pointer, and the flat list of mouse areas. The element
// and list tests read the records without starting the gauge; the last two start it, one to
// compare the host's hit test with the boxes and one to call the mouse functions directly.
class RadioRecords : public Radio {
protected:
    Raw header = loaded.header();
    // 0x50 in the gauge header points to the mouse area list. Members are initialised in
    // declaration order, so header must stay above areas.
    Raw areas = header.at(0x50);

    const uint8_t* Callback(Element e, size_t offset) const { return loaded.chain(e).ptr(offset); }
};

// In the table below, kind 0 is the face, 2 a string and 4 an icon. Strings have no picture and
// carry resource -1, while token and box_width are 0 for the other kinds.
struct ExpectedElement {
    const char* name;
    uint32_t kind;
    int32_t resource_id;
    int32_t x, y;
    uint32_t token;  // strings only
    int32_t box_width;
};

const ExpectedElement kElements[kElementCount] = {
    {"Face", 0, 5120, 0, 0, 0, 0},
    {"ComActiveText", 2, -1, 24, 13, 23, 463},
    {"ComStandbyText", 2, -1, 135, 13, 617, 352},
    {"ComSwapButton", 4, 5632, 86, 74, 0, 0},
    {"NavActiveText", 2, -1, 263, 13, 24, 224},
    {"NavStandbyText", 2, -1, 371, 13, 872, 116},
    {"NavSwapButton", 4, 5888, 332, 74, 0, 0},
    {"PowerKnobOff", 4, 6144, 41, 107, 0, 0},
    {"Knob25kPulled", 4, 4609, 154, 85, 0, 0},
    {"IdentKnobPulled", 4, 4865, 286, 106, 0, 0},
};

TEST_F(RadioRecords, ElementChain) {
    for (int i = 0; i < kElementCount; ++i) {
        const ExpectedElement& expected = kElements[i];
        SCOPED_TRACE(expected.name);
        Raw element = loaded.chain(i);
        bool last = i == kElementCount - 1;
        // Pointers without a predictable address, such as failures and the callbacks, are listed
        // with the value the record itself holds, so those entries cannot fail. What they point to
        // is checked separately, by Contains, by the chain comparison below or by the failure list
        // test.
        std::vector<Field> fields = {
            Word("element_kind", 0x00, expected.kind),
            Word("resource_id", 0x04, uint32_t(expected.resource_id)),
            Word("position_x", 0x08, expected.x),
            Word("position_y", 0x0c, expected.y),
            Pointer("gauge_header", 0x20, header.base),
            Word("failures", 0x2c, element.u32(0x2c)),
            Word("image_flags", 0x30, 0x83),
        };
        // The last element has no child, so it gets no children entry and the chain check below
        // skips it too.
        if (!last) fields.push_back(Word("children", 0x28, element.u32(0x28)));
        size_t size = 0;
        if (expected.kind == 0) {
            size = 0x60;
        } else if (expected.kind == 2) {
            size = 0x144;
            fields.insert(fields.end(),
                          {Word("sources[0].token", 0x3c, expected.token), Word("box_width", 0xc0, expected.box_width),
                           Word("box_height", 0xc4, 38), Word("text_colour", 0xd0, 0x002B28DF),
                           Bytes("font_name", 0xf8, "Quartz", 32), Word("font_weight", 0x118, 500),
                           Word("font_charset", 0x11c, 1), Word("text_format", 0x124, 0x4240),
                           Word("update_callback", 0x138, element.u32(0x138))});
            EXPECT_TRUE(loaded.module->Contains(element.ptr(0x138)));
        } else {
            size = 0x8c;
            fields.insert(fields.end(), {Word("select_mode", 0x5c, 3), Word("image_count", 0x70, 2),
                                         Word("update_callback", 0x84, element.u32(0x84))});
            EXPECT_TRUE(loaded.module->Contains(element.ptr(0x84)));
        }
        ExpectRecord(expected.name, element.base, size, fields);
        if (expected.kind == 2) {
            EXPECT_EQ(expected.box_width, 487 - expected.x) << "the box ends two pixels past the face";
        }
        if (!last) {
            // The children field points to a list of pointers. Its first entry must be the next
            // element and its second null, so every element but the last has exactly one child.
            EXPECT_EQ(element.at(0x28).ptr(0), loaded.chain(i + 1).base);
            EXPECT_EQ(element.at(0x28).u32(4), 0u) << "children end with a null";
        }
    }
}

TEST_F(RadioRecords, EveryElementHasAFailureListOfItsOwnHoldingOnlyTheEndRow) {
    std::set<const uint8_t*> lists;
    for (int i = 0; i < kElementCount; ++i) {
        const uint8_t* list = loaded.chain(i).ptr(0x2c);
        ASSERT_TRUE(loaded.module->Contains(list)) << kElements[i].name;
        ExpectRecord("end row", list, 0x0c, {});
        lists.insert(list);
    }
    // The set drops duplicates, so its size matches the element count only when no two elements
    // share a list.
    EXPECT_EQ(lists.size(), size_t(kElementCount));
}

TEST_F(RadioRecords, TheFourTextsShareOneCallbackAndSoDoTheSwapButtons) {
    const uint8_t* text = Callback(kComActive, 0x138);
    for (Element e : kFrequencyTexts) EXPECT_EQ(Callback(e, 0x138), text);
    EXPECT_EQ(Callback(kNavSwap, 0x84), Callback(kComSwap, 0x84));
    // One callback for the texts, one for the swap buttons and one for each of the three knob
    // pictures make five.
    std::set<const uint8_t*> distinct = {text, Callback(kComSwap, 0x84), Callback(kPowerKnobOff, 0x84),
                                         Callback(kKnob25kPulled, 0x84), Callback(kIdentKnobPulled, 0x84)};
    EXPECT_EQ(distinct.size(), 5u);
}

TEST_F(RadioRecords, MouseAreaList) {
    // The cursors are in the same list order as kControlBoxes, so entry i - 1 belongs to child i.
    const int32_t cursors[15] = {2, 1, 5, 5, 2, 2, 1, 1, 5, 5, 2, 2, 1, 1, 5};
    ExpectRecord("parent", areas.base, 0x2c, {Word("area_kind", 0x00, 1), Word("cursor_kind", 0x14, uint32_t(-1))});
    std::set<const uint8_t*> functions;
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        const AreaBox& box = kControlBoxes[i - 1];
        // The list is an array of 0x2c-byte rows: the parent in row 0, the children in rows 1 to
        // 15, the parent end in row 16 and the list end in row 17. Child 15, for example, starts
        // at 0x294.
        Raw area(areas.base + 0x2c * i);
        ExpectRecord("child", area.base, 0x2c,
                     {Word("area_kind", 0x00, 2), Word("box_x", 0x04, box.x), Word("box_y", 0x08, box.y),
                      Word("box_width", 0x0c, box.width), Word("box_height", 0x10, box.height),
                      Word("cursor_kind", 0x14, uint32_t(cursors[i - 1])), Word("event_flags", 0x1c, 0x20000000),
                      Word("mouse_function", 0x24, area.u32(0x24))});
        EXPECT_TRUE(loaded.module->Contains(area.ptr(0x24)));
        functions.insert(area.ptr(0x24));
    }
    EXPECT_EQ(functions.size(), 15u) << "every control has a function of its own";
    ExpectRecord("parent end", areas.base + 0x2c * 16, 0x2c,
                 {Word("area_kind", 0x00, 3), Word("cursor_kind", 0x14, uint32_t(-1))});
    ExpectRecord("list end", areas.base + 0x2c * 17, 0x2c,
                 {Word("area_kind", 0x00, 0), Word("cursor_kind", 0x14, uint32_t(-1))});
}

// Every pixel of the face reaches the one control whose box holds it, or none.
TEST_F(RadioRecords, NoTwoControlsOverlapAndEachBoxReachesItsArea) {
    gauge.Start();
    for (int y = 0; y < 147; ++y) {
        for (int x = 0; x < 485; ++x) {
            int holding = 0;
            const uint8_t* expected = nullptr;
            for (int i = 1; i <= 15; ++i) {
                const AreaBox& b = kControlBoxes[i - 1];
                // Left and top edges belong to the box, right and bottom edges do not. The first
                // box, at x 27 and 14 wide, holds x from 27 to 40.
                if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) {
                    ++holding;
                    expected = areas.base + 0x2c * i;
                }
            }
            ASSERT_LE(holding, 1) << "boxes overlap at " << x << "," << y;
            // Where no box holds the point, expected is still null, so the hit test must find no
            // area there either.
            ASSERT_EQ(reinterpret_cast<const uint8_t*>(gauge.AreaAt(x, y)), expected) << "at " << x << "," << y;
        }
    }
}

// The functions take a click point and a word, pop both and answer 0.
TEST_F(RadioRecords, MouseFunctionsReturnZero) {
    gauge.Start();
    for (int i = 1; i <= 15; ++i) {
        // The calling convention matters: with __stdcall the function removes its own arguments,
        // and a mismatch would unbalance the stack in 32-bit code. The address comes from offset
        // 0x24 of each child row, so the call bypasses the host's hit test.
        auto function = reinterpret_cast<int32_t(__stdcall*)(MousePoint*, uint32_t)>(
            const_cast<uint8_t*>(areas.ptr(0x2c * i + 0x24)));
        MousePoint point{3, 4};
        // 0x20000000 is the event_flags value every child row carries. The point must come back
        // unchanged as well.
        EXPECT_EQ(function(&point, 0x20000000), 0) << "child " << i;
        EXPECT_EQ(point.x, 3);
        EXPECT_EQ(point.y, 4);
    }
}

}  // namespace
