#include "state_cells.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "loaded_module.h"
#include "module_memory.h"
#include "record_fields.h"

namespace test {

namespace {

constexpr uint32_t kMayBeSwitched = 0x40000004;

// One module in a host of its own, worked one action at a time; after each
// action, the words outside its records and outside the cells already found
// that the action changed.
class CellFinder {
public:
    explicit CellFinder(const char* deliverable)
        : loaded_(deliverable), gauge_(loaded_.host, *loaded_.module), memory_(loaded_.module->handle()) {
        std::vector<RawElement> elements = ElementsFrom(loaded_.linkage().base);
        AllowChangingFields(memory_, elements, std::vector<uint32_t>(elements.size(), kMayBeSwitched));
    }

    std::vector<WordChange> NewWords(const std::function<void()>& action) {
        loaded_.host.ClearLogs();
        action();
        for (const host::ServiceCall& call : loaded_.host.calls())
            if (call.position == 38 || call.position == 40)
                AllowStandaloneVariable(memory_, reinterpret_cast<const void*>(uintptr_t(call.args[0])));
        std::vector<WordChange> fresh;
        for (const WordChange& change : memory_.Changes())
            if (!located_.count(change.offset)) fresh.push_back(change);
        memory_.Resnapshot();
        return fresh;
    }
    // The mouse function of the list's area at this position, called as the host would.
    std::function<void()> Click(int area) {
        return [this, area] {
            Raw entry(loaded_.header().ptr(0x50) + 0x2c * area);
            int32_t point[2] = {entry.s32(0x0c) / 2, entry.s32(0x10) / 2};
            reinterpret_cast<int32_t(__stdcall*)(void*, uint32_t)>(entry.ptr(0x24))(point, 0x20000000);
        };
    }
    std::function<void()> Service(int32_t number) {
        return [this, number] { gauge_.Service(number); };
    }
    std::function<void()> ElementPass() {
        return [this] { gauge_.RefreshElements(); };
    }
    void Set(uint32_t token, double value) { loaded_.host.variables().SetReal(token, value); }
    void SetWord(uint32_t token, uint32_t word) { loaded_.host.variables().SetWord(token, word); }

    void Located(uint32_t offset) { located_.insert(offset); }
    uint32_t Word(uint32_t offset) const {
        uint32_t word;
        std::memcpy(&word, memory_.base() + offset, 4);
        return word;
    }

private:
    LoadedModule loaded_;
    host::PlacedGauge gauge_;
    ModuleMemory memory_;
    std::set<uint32_t> located_;
};

std::string Listed(const std::vector<WordChange>& changes) {
    std::string text = std::to_string(changes.size()) + " word(s)";
    for (const WordChange& c : changes) text += "; " + Describe(c);
    return text;
}

// The one new word an action must change, from `before` to `after`.
uint32_t OneWord(CellFinder& finder, const std::vector<WordChange>& changes, const char* cell, uint32_t before,
                 uint32_t after) {
    if (changes.size() != 1 || changes[0].before != before || changes[0].after != after) {
        ADD_FAILURE() << cell << ": expected one word to go from " << before << " to " << after << ", saw "
                      << Listed(changes);
        return 0;
    }
    finder.Located(changes[0].offset);
    return changes[0].offset;
}

}  // namespace

TransponderCells LocateTransponderCells() {
    TransponderCells cells{};
    CellFinder f("XPDR_ORNAK");
    // Mode knob right half (area 1): OFF to SBY, then to ON.
    cells.mode_knob = OneWord(f, f.NewWords(f.Click(1)), "ModeKnob", 0, 1);
    EXPECT_EQ(Listed(f.NewWords(f.Click(1))), Listed({})) << "second step of the mode knob";
    EXPECT_EQ(f.Word(cells.mode_knob), 2u);

    // A supply of 5 is kept as it truncates, and changes nothing else.
    f.Set(773, 5.0);
    f.Set(1, 100.0);
    f.Set(604, 1.0);
    cells.power_state = OneWord(f, f.NewWords(f.Service(6)), "PowerState", 0, 5);
    f.Set(773, 1.0);
    EXPECT_EQ(Listed(f.NewWords(f.Service(6))), Listed({})) << "power on in ON with an odd reply count";

    // IDENT (area 3) in ON with power: active, armed, deadline 100 + 72.
    std::vector<WordChange> press = f.NewWords(f.Click(3));
    std::vector<uint32_t> raised;
    for (const WordChange& c : press) {
        if (c.before == 0 && c.after == 172) cells.ident_deadline = c.offset;
        if (c.before == 0 && c.after == 1) raised.push_back(c.offset);
    }
    if (press.size() != 3 || raised.size() != 2 || !cells.ident_deadline) {
        ADD_FAILURE() << "IDENT press: expected the deadline 172 and two words raised to 1, saw " << Listed(press);
        return cells;
    }
    for (uint32_t offset : {raised[0], raised[1], cells.ident_deadline}) f.Located(offset);

    // Power lost with the period running: the glass goes dark (IdentActive
    // to 0), the period stays armed and requests the reply lamp.
    f.Set(773, 0.0);
    cells.reply_lamp = OneWord(f, f.NewWords(f.Service(6)), "ReplyLamp", 0, 1);
    if (f.Word(raised[0]) == 0 && f.Word(raised[1]) == 1) {
        cells.ident_active = raised[0];
        cells.ident_timer_armed = raised[1];
    } else if (f.Word(raised[0]) == 1 && f.Word(raised[1]) == 0) {
        cells.ident_active = raised[1];
        cells.ident_timer_armed = raised[0];
    } else {
        ADD_FAILURE() << "power loss during IDENT: expected exactly one of the two raised words back at 0";
    }

    f.SetWord(38, 0x1234);
    cells.code = OneWord(f, f.NewWords(f.ElementPass()), "TransponderCode", 0, 1234);

    cells.reset_done = OneWord(f, f.NewWords(f.Service(10)), "ResetDone", 0, 1);
    for (uint32_t offset : {cells.mode_knob, cells.power_state, cells.ident_active, cells.ident_timer_armed,
                            cells.ident_deadline, cells.reply_lamp, cells.code})
        EXPECT_EQ(f.Word(offset), 0u) << "cell at +0x" << std::hex << offset << " after the first service 10";
    return cells;
}

RadioCells LocateRadioCells() {
    RadioCells cells{};
    CellFinder f("NAVCOM1_ORNAK");
    // Areas 2, 4 and 15: the power knob's on side, the 25K pull, the test pull.
    cells.power_switch = OneWord(f, f.NewWords(f.Click(2)), "PowerSwitch", 0, 1);
    cells.pull25k = OneWord(f, f.NewWords(f.Click(4)), "Pull25k", 0, 1);
    cells.test_pulled = OneWord(f, f.NewWords(f.Click(15)), "TestPulled", 0, 1);
    f.Set(773, 1.0);
    cells.radio_powered = OneWord(f, f.NewWords(f.Service(6)), "RadioPowered", 0, 1);
    cells.reset_done = OneWord(f, f.NewWords(f.Service(10)), "ResetDone", 0, 1);
    for (uint32_t offset : {cells.radio_powered, cells.power_switch, cells.test_pulled, cells.pull25k})
        EXPECT_EQ(f.Word(offset), 0u) << "cell at +0x" << std::hex << offset << " after the first service 10";
    return cells;
}

}  // namespace test
