/*
 * Drives five gauge modules through a seeded sequence of random actions on one host panel and
 * checks them against independent models. The constructor places and snapshots the modules; after
 * that each Step clears the host's logs, performs one weighted action and ends in CheckAll. An
 * action notes itself, calls the module through the host, then compares the service calls, element
 * readings or sent events with what the transponder, radio, fuel and trim rules predict. The
 * models carry state from step to step, so a model must be advanced exactly when its module is.
 * CheckAll then looks for writes to module memory outside the permitted bits and compares the
 * state cells with the models.
 */
#include "panel_run.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "canvas.h"
#include "elements.h"
#include "fuel_model.h"
#include "gauge_module.h"
#include "hostile_values.h"
#include "module_memory.h"
#include "panel.h"
#include "radio_model.h"
#include "raw_record.h"
#include "record_fields.h"
#include "result_assertion.h"
#include "transponder_model.h"
#include "trim_model.h"

namespace test {

namespace {

// The values index the per-module tables and watched_, so the order is shared with them. The
// first-generation gauges must stay the first three: FirstGenerationRoutine and InstallOrKill draw
// a module with Module(Pick(3)).
enum Module { kCht, kFuel, kTrim, kXpdr, kRadio, kModuleCount };

// Used both to build the path of the .gau file and as the key under which FirstLoads keeps a
// module's first snapshot.
const char* const kDeliverables[kModuleCount] = {"KAVORN_CHT", "KAVORN_FUEL", "LUNDAR_TRIM", "XPDR_ORNAK",
                                                 "NAVCOM1_ORNAK"};

// Bits of an element's word at offset 0x30. The element checks compare that whole word: a visible
// refreshed element must read 0x83 | 0x4 = 0x87, a hidden one without refresh 0x40000083.
constexpr uint32_t kHidden = 0x40000000;
constexpr uint32_t kRefresh = 0x4;
constexpr uint32_t kStoredFlags = 0x83;

// The image_flags bits each element may switch, in chain order; the
// first-generation gauges switch none.
const std::vector<uint32_t> kSwitchedBits[kModuleCount] = {
    {},
    {},
    {},
    // face, four digits, IDENT glass, mode knob, reply lamp, code carrier
    {0, 0, 0, 0, 0, 0, 0, kRefresh, kHidden},
    // face, COM texts, COM swap, NAV texts, NAV swap, power knob, 25K knob, ident knob
    {0, kHidden | kRefresh, kHidden | kRefresh, kHidden | kRefresh, kHidden | kRefresh, kHidden | kRefresh,
     kHidden | kRefresh, kHidden, kHidden, kHidden},
};

// Chain positions.
constexpr int kXpdrDigits[4] = {1, 2, 3, 4};
constexpr int kXpdrGlass = 5, kXpdrKnob = 6, kXpdrLamp = 7, kXpdrCarrier = 8;
// Runs parallel to kRadioTextTokens: the text at chain position kRadioTexts[i] must show the
// variable kRadioTextTokens[i].
constexpr int kRadioTexts[4] = {1, 2, 4, 5};
constexpr uint32_t kRadioTextTokens[4] = {23, 617, 24, 872};
constexpr int kRadioSwaps[2] = {3, 6};
constexpr int kRadioPowerKnob = 7, kRadioKnob25k = 8, kRadioIdentKnob = 9;

// An entry's position in kPlacements is also its gauge index in the panel, because Load places the
// entries in order. Code that holds one index uses it for both.
struct Placement {
    Module module;
    int x, y, width, height;  // 0, 0: the background's size
};

// No two rectangles overlap, so a panel click reaches at most one gauge.
const Placement kPlacements[] = {
    {kCht, 10, 10, 0, 0},
    {kFuel, 160, 10, 0, 0},
    {kTrim, 480, 10, 0, 0},
    {kXpdr, 10, 330, 0, 0},
    {kRadio, 470, 480, 0, 0},
    // The trim again at other sizes: its click reads the height of the image
    // record the host hangs on its slot, and past 65540 pixels the product wraps.
    {kTrim, 560, 10, 32, 112},
    {kTrim, 610, 10, 64, 451},
    {kTrim, 1000, 10, 64, 100000},
};
// Also sets the range of targets in PickClickPoint, so a new placement receives clicks without
// further change. A new trim placement also needs the Pick(4) in AroundAControl raised.
constexpr int kPlacementCount = int(std::size(kPlacements));
constexpr int kPanelWidth = 1100, kPanelHeight = 700;

// Every variable a module reads.
const uint32_t kTokens[] = {146, 292, 298, 305, 290, 319, 773, 1, 604, 38, 877, 23, 617, 24, 872};
constexpr uint32_t kSupply = 773, kCounter = 1, kReplies = 604, kCode = 38, kIdentState = 877;
constexpr uint32_t kTemperature = 146, kQuantity = 305, kCapacity = 290, kTrimSetting = 319;

// The stand-alone variables each module looks up at service 6 or update, in order.
const std::vector<uint32_t> kLookedUp[kModuleCount] = {
    {}, {kCapacity}, {}, {kSupply, kCounter, kReplies}, {kSupply, kIdentState}};
// Initialize uses just the length of these lists: it expects one call at position 38 per entry and
// does not compare the tokens.
const std::vector<uint32_t> kInitialized[kModuleCount] = {{292, 298}, {kCapacity}, {}, {}, {}};

// Repeats 6 and 10 so that they come up more often than the rest. Several others share low bits
// with them: 262 is 0x106, 266 is 0x10A, and INT32_MIN + 6 is 0x80000006. A module that tested
// less than the full 32-bit number would take them for 6 or 10, and Service would see calls it
// does not expect or a state the model lacks.
const int32_t kServices[] = {6,   6,   6,       6,       10,        10,        -1,           0,  1,   2,    3,  4,
                             5,   7,   8,       9,       11,        12,        13,           14, 100, 1000, -6, -10,
                             262, 266, 0x10006, 0x1000A, INT32_MIN, INT32_MAX, INT32_MIN + 6};

// Repeats the left click to weight it, and mixes in single other bits, a combination of two, no
// bits and all bits.
const uint32_t kClickKinds[] = {0x20000000, 0x20000000, 0x20000000, 0x80000000, 0x40000000,
                                0x00800000, 0,          0xFFFFFFFF, 0x20800000, 0x1};

constexpr uint32_t kTrimSetEvent = 0x100E6;
// Distance in bytes from one mouse area to the next in a module's list; turns an area's address
// into its index and back.
constexpr size_t kAreaSize = 0x2c;

// Any NaN matches any other NaN, since the payload may change on the way through floating-point
// registers. Everything else must agree bit for bit, so -0.0 does not pass for 0.0.
bool SameReal(double got, uint64_t expected_raw) {
    double expected = RealOf(expected_raw);
    return std::isnan(expected) ? std::isnan(got) : RawOf(got) == expected_raw;
}

// Memory of each load at its base, to compare later loads with the first.
std::map<std::string, std::unique_ptr<ModuleMemory>>& FirstLoads() {
    // Static, so the snapshots outlive a single run: a second PanelRun in the same process
    // compares its fresh loads with those of the first.
    static std::map<std::string, std::unique_ptr<ModuleMemory>> loads;
    return loads;
}

}  // namespace

// Holds the host, the panel, the models and the random source of one run. The checks are ASSERT
// macros, which return just from the function they stand in, so a caller that must not go on after
// a failure asks HasFatalFailure itself.
class PanelRun::Driver {
public:
    Driver(uint32_t seed, const TransponderCells& xcells, const RadioCells& rcells)
        : random_(seed), xcells_(xcells), rcells_(rcells) {
        // The work sits in a void function because a fatal gtest assertion expands to a return
        // statement, which a constructor cannot use that way.
        Load();
    }

    // Places every gauge, loading each module afresh, and starts the panel.
    void Load() {
        host_.pass_sounds_on = false;
        // The run sets every variable itself; the model stays out of it.
        host_.on_key_event = nullptr;
        // The order inside this loop matters: the snapshot is taken before any routine of the
        // module is called by the run, so that what it changes later shows up as a difference.
        for (const Placement& p : kPlacements) {
            ASSERT_TRUE(test::Ok(
                panel_.Place("modules/" + std::string(kDeliverables[p.module]) + ".gau", p.x, p.y, p.width, p.height)));
            // Equals the entry's position in kPlacements as long as each Place adds exactly one
            // gauge.
            int index = int(panel_.size()) - 1;
            Watched& w = watched_[p.module];
            // The trim is placed four times, but its memory is watched once, through its first
            // placement. The later ones reuse that entry.
            if (w.module) continue;
            w.module = &panel_.gauge(index).in_process()->module();
            w.placement = index;
            w.memory = std::make_unique<ModuleMemory>(w.module->handle());
            w.linkage = reinterpret_cast<const uint8_t*>(w.module->linkage());
            w.elements = ElementsFrom(w.linkage);
            ExpectAsFirstLoaded(p.module);
            // Opens just the fields that may legitimately change, with the image flag bits listed
            // per element. Any other bit that moves is reported by CheckAll.
            AllowChangingFields(*w.memory, w.elements, kSwitchedBits[p.module]);
        }
        // Must come before the first service or element pass, which may already write to the
        // cells.
        ExpectCellsZeroAtLoad();
        // The cells change as the models say; ExpectCells compares them.
        for (uint32_t offset : TransponderCellOffsets()) AllowCell(kXpdr, offset);
        for (uint32_t offset : RadioCellOffsets()) AllowCell(kRadio, offset);
        // Set before the first Initialize, so that even the fuel gauge's first capacity can be a
        // hostile value.
        for (uint32_t token : kTokens) host_.variables().SetRaw(token, HostileValue(random_));
        Note("load, every variable hostile");
        // The first generation installed and initialized as a simulator starts
        // a panel; the second generation gets its tree and first service 10
        // only when the run first restarts it, so services and element passes
        // also meet the load-time state.
        for (Module m : {kCht, kFuel, kTrim}) {
            // Install comes first and also marks the trim as registered; Initialize then gives
            // fuel_capacity_ its first value.
            Install(watched_[m].placement);
            Initialize(m);
        }
        CheckAll();
    }

    // Draws one action out of 1000 weighted slots: 200 set variables, 60 tick the counter, 140 run
    // service 6 with an element pass, 278 click, and 2 draw the whole panel. To change a weight,
    // move the bounds and keep them ascending.
    void Step() {
        // ClickSent checks compare the complete event and sound logs, and CheckAll scans the
        // complete call log, so nothing may be left from the previous step.
        host_.ClearLogs();
        int action = Pick(1000);
        if (action < 200) {
            SetVariables();
        } else if (action < 260) {
            CounterTick();
        } else if (action < 400) {
            Module m = Pick(2) ? kXpdr : kRadio;
            Service(m, 6);
            ElementPass(m);
        } else if (action < 440) {
            ElementPass(Pick(2) ? kXpdr : kRadio);
        } else if (action < 520) {
            Service(Pick(2) ? kXpdr : kRadio, kServices[Pick(std::size(kServices))]);
        } else if (action < 535) {
            Restart(Pick(2) ? kXpdr : kRadio);
        } else if (action < 690) {
            FirstGenerationRoutine();
        } else if (action < 720) {
            InstallOrKill();
        } else if (action < 998) {
            Click();
        } else {
            Draw();
        }
        // A failed assertion inside an action leaves the models out of step with the modules;
        // checking further would only bury the first failure under others.
        if (testing::Test::HasFatalFailure()) return;
        CheckAll();
    }

    // Names no count for the two other gauges, because PredictClick fails as soon as one of them
    // is found to have an area that takes a click.
    std::string Summary() const {
        char text[256];
        std::snprintf(text, sizeof text,
                      "clicks taken by the trim %d, transponder %d, radio %d; trim products wrapped %d; "
                      "IDENT periods ended %d; radio passes while working %d",
                      counts_.clicks_taken[kTrim], counts_.clicks_taken[kXpdr], counts_.clicks_taken[kRadio],
                      counts_.trim_products_wrapped, counts_.ident_periods_ended, counts_.radio_passes_working);
        return text;
    }

    // Lists the newest action last, so after a failure the last lines tell what was being done.
    std::string Recent() const {
        std::string text;
        for (const std::string& line : recent_) text += "\n  " + line;
        return text;
    }

private:
    // One per module, not per placement. The elements and the linkage point into the loaded module
    // and hold only while the panel keeps it loaded.
    struct Watched {
        host::GaugeModule* module = nullptr;
        // The module's first placement, which GaugeOf uses for every routine except those that
        // name a placement themselves.
        int placement = 0;
        std::unique_ptr<ModuleMemory> memory;
        const uint8_t* linkage = nullptr;
        std::vector<RawElement> elements;
        std::vector<uint32_t> looked_up;  // addresses, in order, from the first lookup on
    };

    // Returns 0 to n - 1 with equal chance, so Pick(2) is a coin toss. n must be at least 1: for 0
    // the unsigned n - 1 would wrap to the largest size_t.
    uint32_t Pick(size_t n) { return uint32_t(std::uniform_int_distribution<size_t>(0, n - 1)(random_)); }
    // Both ends are included, so PickIn(1, 3) gives 1, 2 or 3.
    int PickIn(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Called before the module is, so that the action is already on record if the call goes wrong.
    // Lines longer than 159 characters are cut.
    void Note(const char* format, ...) {
        char line[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        // Keeps the last 12 lines; a step may write several.
        if (recent_.size() == 12) recent_.pop_front();
        recent_.push_back(line);
    }

    host::VariableStore& Store() { return host_.variables(); }
    double Real(uint32_t token) { return Store().Real(token); }
    Raw Element(Module m, int chain) const { return Raw(watched_[m].elements[chain].address); }
    // The host keys its element states by the address of the element's header inside the module,
    // which is why the raw address is cast back.
    host::ElementState& StateOf(Module m, int chain) {
        return watched_[m].module->elements.at(reinterpret_cast<const ElementHeader*>(Element(m, chain).base));
    }
    double Reading(Module m, int chain) { return StateOf(m, chain).readings[0]; }
    std::string Text(Module m, int chain) {
        return host::TextOf(*watched_[m].module, reinterpret_cast<const ElementHeader*>(Element(m, chain).base));
    }
    host::PlacedGauge& GaugeOf(Module m) { return *panel_.gauge(watched_[m].placement).in_process(); }
    template <typename T>
    T Cell(Module m, uint32_t offset) {
        // Copied rather than read through a cast pointer, which keeps the access clear of the
        // alignment and aliasing rules. T must be trivially copyable.
        T value;
        std::memcpy(&value, watched_[m].memory->base() + offset, sizeof value);
        return value;
    }

    // Positions of the service calls made since `from`, in order.
    std::vector<int> PositionsSince(size_t from) {
        // A step can make several calls in a row, such as service 6 followed by a pass, so a
        // caller notes the size of the log first and looks at what was added.
        std::vector<int> positions;
        for (size_t i = from; i < host_.calls().size(); ++i) positions.push_back(host_.calls()[i].position);
        return positions;
    }

    // --- at load -------------------------------------------------------------

    void ExpectAsFirstLoaded(Module m) {
        Watched& w = watched_[m];
        // The lookup creates an empty entry for a module not seen before; a null pointer therefore
        // means that this is the first load.
        std::unique_ptr<ModuleMemory>& first = FirstLoads()[kDeliverables[m]];
        if (!first) {
            first = std::make_unique<ModuleMemory>(w.module->handle());
            return;
        }
        if (first->base() != w.memory->base()) return;  // relocated: the words would differ
        // The services pointer belongs to this host, not to the module.
        uint32_t services = uint32_t(reinterpret_cast<uintptr_t>(w.module->import_table()) + 4 -
                                     reinterpret_cast<uintptr_t>(w.memory->base()));
        // Exempts the 4 bytes that start 4 bytes into the import table and compares all others, so
        // a difference at any other offset is reported on its own.
        for (uint32_t offset : w.memory->DifferencesFrom(*first))
            if (offset < services || offset >= services + 4)
                ADD_FAILURE() << kDeliverables[m] << ": byte at +0x" << std::hex << offset
                              << " differs from the first load: the module kept state across unloading";
    }

    // The same list serves the zero check at load and the permission to change. A cell added here
    // also needs a comparison in ExpectCells, since permitted bytes no longer count as changes.
    std::vector<uint32_t> TransponderCellOffsets() const {
        return {xcells_.mode_knob,      xcells_.power_state, xcells_.ident_active, xcells_.ident_timer_armed,
                xcells_.ident_deadline, xcells_.reply_lamp,  xcells_.code,         xcells_.reset_done};
    }
    std::vector<uint32_t> RadioCellOffsets() const {
        return {rcells_.radio_powered, rcells_.power_switch, rcells_.test_pulled, rcells_.pull25k, rcells_.reset_done};
    }
    void AllowCell(Module m, uint32_t offset) { watched_[m].memory->Allow(watched_[m].memory->base() + offset, 4); }

    // The models start from their own initial state, so a cell that was already set at load would
    // put the two apart from the beginning.
    void ExpectCellsZeroAtLoad() {
        for (uint32_t offset : TransponderCellOffsets())
            EXPECT_EQ(Cell<int32_t>(kXpdr, offset), 0) << "XPDR_ORNAK cell at +0x" << std::hex << offset;
        for (uint32_t offset : RadioCellOffsets())
            EXPECT_EQ(Cell<int32_t>(kRadio, offset), 0) << "NAVCOM1_ORNAK cell at +0x" << std::hex << offset;
    }

    // --- actions -------------------------------------------------------------

    // Half the time from the hostile table, half the time a value the
    // variable plausibly holds in flight, so that the gauges also reach the
    // states that only sane values open: a working radio, a running IDENT.
    void SetVariables() {
        // Sets one to three variables. The same token can be drawn twice, in which case the later
        // value stands.
        for (int n = 1 + int(Pick(3)); n > 0; --n) {
            uint32_t token = kTokens[Pick(std::size(kTokens))];
            uint64_t raw = Pick(2) ? HostileValue(random_) : PlausibleValue(token);
            Store().SetRaw(token, raw);
            // Shows the bits as well as the number, because different NaNs print alike.
            Note("variable %u = raw 0x%016llx (%g)", unsigned(token), (unsigned long long)raw, RealOf(raw));
        }
    }

    uint64_t PlausibleValue(uint32_t token) {
        // Packs four decimal digits, one per 4 bits: 1, 2, 0 and 0 give 0x1200. The result is a
        // raw integer, not the bits of a double, because the code and frequencies are read as
        // words.
        auto bcd = [&] { return uint64_t(Pick(10) << 12 | Pick(10) << 8 | Pick(10) << 4 | Pick(10)); };
        switch (token) {
        // The supply is on three times out of four, so that the gauges spend most of these draws
        // in their working state.
        case kSupply: return RawOf(Pick(4) ? 1.0 : 0.0);
        case kIdentState: return RawOf(Pick(2));
        case kReplies: return RawOf(PickIn(0, 50));
        case kCode:
        case 23:
        case 617:
        case 24:
        case 872: return bcd();
        case kTrimSetting: return RawOf(PickIn(-16383, 16383));
        case kQuantity:
        // Gives -5.0 to 60.0 in halves, drawn separately for quantity and capacity, so a capacity
        // of zero or below and a quantity above the capacity also occur.
        case kCapacity: return RawOf(PickIn(-10, 120) / 2.0);
        default: return RawOf(PickIn(0, 6000) / 10.0);
        }
    }

    // The counter mostly walks one count per service, so IDENT deadlines
    // are met; while a period runs it often lands just short of its deadline.
    void CounterTick() {
        // The negated comparison also catches NaN, which is below nothing. Such a counter, or one
        // of 1e9 and more, restarts between -100 and 1000, where adding one count really moves it.
        double counter = Real(kCounter);
        if (!(std::fabs(counter) < 1e9)) counter = PickIn(-100, 1000);
        // With a deadline of 500 the counter becomes 497 to 499, and the step of 1 or 2 below then
        // lands it on 498 to 501: still short, exactly on the deadline, or just past it.
        if (xpdr_.armed && Pick(3) == 0) counter = double(xpdr_.deadline) - PickIn(1, 3);
        counter += Pick(10) == 0 ? 2 : 1;
        Store().SetReal(kCounter, counter);
        Note("counter = %.17g", counter);
        Service(kXpdr, 6);
    }

    // Calls the service, checks the lookups it made, then lets the model take the same service.
    // Service 6 must look up the module's stand-alone variables in the fixed order of kLookedUp;
    // any other number must call nothing.
    void Service(Module m, int32_t number) {
        Note("%s service %d", kDeliverables[m], int(number));
        size_t from = host_.calls().size();
        // Read before the call, so that the model works from the values the variables had when the
        // service began.
        double supply = Real(kSupply), counter = Real(kCounter), replies = Real(kReplies), ident = Real(kIdentState);
        GaugeOf(m).Service(number);
        Watched& w = watched_[m];
        if (number != 6) {
            ASSERT_EQ(PositionsSince(from), std::vector<int>{}) << "service " << number << " must call nothing";
        } else {
            // Expects as many calls at position 40 as the module has entries, and nothing else:
            // three for the transponder, two for the radio.
            ASSERT_EQ(PositionsSince(from), std::vector<int>(kLookedUp[m].size(), 40));
            std::vector<uint32_t> records;
            for (size_t i = from; i < host_.calls().size(); ++i) records.push_back(host_.calls()[i].args[0]);
            // The first service 6 is checked token by token, through the first word of each
            // record. After that it is enough that the addresses stay the same.
            if (w.looked_up.empty()) {
                for (size_t i = 0; i < records.size(); ++i) {
                    auto* record = reinterpret_cast<const uint8_t*>(uintptr_t(records[i]));
                    ASSERT_TRUE(w.memory->Holds(record, kVariableSize)) << "lookup of a record outside the module";
                    ASSERT_EQ(Raw(record).u32(0), kLookedUp[m][i]) << "lookup " << i << " of service 6";
                }
                // Remembered only once the records have passed the checks, so later calls are
                // never compared with a bad list.
                w.looked_up = records;
            }
            ASSERT_EQ(records, w.looked_up) << "service 6 looked up other records than before";
        }
        bool armed = xpdr_.armed;
        if (m == kXpdr) xpdr_.Service(number, supply, counter, replies);
        if (m == kRadio) radio_.Service(number, supply, ident);
        // Counts a period when this service took the model from armed to not armed, whatever its
        // number. Restart advances the model directly and is not counted here.
        if (armed && !xpdr_.armed) ++counts_.ident_periods_ended;
    }

    // A start must make no service calls. The models take it as service 10, the same way they
    // would take that number from Service.
    void Restart(Module m) {
        Note("%s restarted", kDeliverables[m]);
        size_t from = host_.calls().size();
        GaugeOf(m).Start();
        ASSERT_EQ(PositionsSince(from), std::vector<int>{});
        if (m == kXpdr) xpdr_.Service(10, 0, 0, 0);
        if (m == kRadio) radio_.Service(10, 0, 0);
    }

    // Refreshes the elements and then compares what they show. The transponder's model makes a
    // pass of its own in ExpectTransponderShows, so that check must run once per refresh and not
    // by itself.
    void ElementPass(Module m) {
        Note("%s element pass", kDeliverables[m]);
        GaugeOf(m).RefreshElements();
        if (m == kXpdr) ExpectTransponderShows();
        if (m == kRadio) ExpectRadioShows();
        ExpectIconImagesExist(m);
        if (m == kRadio && radio_.powered) ++counts_.radio_passes_working;
    }

    void ExpectTransponderShows() {
        // Takes the code as a 32-bit word rather than a real number, since the variable holds
        // packed digits.
        TransponderModel::Pass pass = xpdr_.ElementPass(Store().Word(kCode));
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(Text(kXpdr, kXpdrDigits[i]), pass.digits[i]) << "digit " << i;
            ASSERT_EQ(Reading(kXpdr, kXpdrDigits[i]), double(pass.readings[i])) << "digit " << i;
        }
        ASSERT_EQ(Text(kXpdr, kXpdrCarrier), pass.carrier);
        ASSERT_EQ(Reading(kXpdr, kXpdrCarrier), 13.0);
        // The carrier stays hidden, with the flags word at 0x40000083, yet its text and reading
        // are still checked.
        ASSERT_EQ(Element(kXpdr, kXpdrCarrier).u32(0x30), kStoredFlags | kHidden);
        ASSERT_EQ(Reading(kXpdr, kXpdrKnob), double(xpdr_.KnobShown()));
        ASSERT_EQ(Reading(kXpdr, kXpdrGlass), xpdr_.GlassLit() ? 1.0 : 0.0);
        ASSERT_EQ(Reading(kXpdr, kXpdrLamp), xpdr_.LampLit() ? 1.0 : 0.0);
        ASSERT_EQ(Element(kXpdr, kXpdrLamp).u32(0x30), kStoredFlags | kRefresh);
    }

    // The four texts and two swap areas hide and appear together, with the word 0x40000087 or
    // 0x87. The three knob images switch separately and carry no refresh bit.
    void ExpectRadioShows() {
        uint32_t hidden = radio_.FrequenciesHidden() ? kHidden : 0;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(Text(kRadio, kRadioTexts[i]), ShownFrequency(Store().Word(kRadioTextTokens[i]))) << "text " << i;
            ASSERT_EQ(Reading(kRadio, kRadioTexts[i]), 13.0);
            ASSERT_EQ(Element(kRadio, kRadioTexts[i]).u32(0x30), kStoredFlags | kRefresh | hidden) << "text " << i;
        }
        for (int swap : kRadioSwaps) ASSERT_EQ(Element(kRadio, swap).u32(0x30), kStoredFlags | kRefresh | hidden);
        auto shown = [](bool show) { return kStoredFlags | (show ? 0 : kHidden); };
        ASSERT_EQ(Element(kRadio, kRadioPowerKnob).u32(0x30), shown(radio_.PowerKnobOffShown()));
        ASSERT_EQ(Element(kRadio, kRadioKnob25k).u32(0x30), shown(radio_.Knob25kShown()));
        ASSERT_EQ(Element(kRadio, kRadioIdentKnob).u32(0x30), shown(radio_.IdentKnobShown()));
    }

    // Every image index an icon's callback returned names a bitmap of the module.
    void ExpectIconImagesExist(Module m) {
        for (size_t i = 0; i < watched_[m].elements.size(); ++i) {
            if (watched_[m].elements[i].kind != 4) continue;
            Raw icon = Element(m, int(i));
            double index = Reading(m, int(i));
            // A NaN fails the first comparison, and a fraction such as 1.5 fails the last one, so
            // the cast to int below gets a whole number in range.
            ASSERT_TRUE(index >= 0 && index < icon.u32(kIconImageCountOffset) && index == std::trunc(index))
                << kDeliverables[m] << " icon " << i << " returned " << index;
            // The images of an icon have consecutive ids from the one stored at 0x04: with 100
            // there, a reading of 2 needs bitmap 102.
            int id = icon.s32(0x04) + int(index);
            ASSERT_TRUE(FindResourceA(watched_[m].module->handle(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2)))
                << kDeliverables[m] << " icon " << i << " returned " << index << ": bitmap " << id << " missing";
        }
    }

    // Two of the six draws fall to the default case, so Update comes up twice as often as any
    // other routine.
    void FirstGenerationRoutine() {
        Module m = Module(Pick(3));
        switch (Pick(6)) {
        case 0: {
            // A random result shows that the gauge hands back what the host answered instead of a
            // constant of its own.
            host_.query_result = uint32_t(random_());
            Note("%s query", kDeliverables[m]);
            size_t from = host_.calls().size();
            ASSERT_EQ(GaugeOf(m).Query(), host_.query_result);
            ASSERT_EQ(PositionsSince(from), std::vector<int>{24});
            break;
        }
        case 1: Initialize(m); break;
        case 2: {
            uint32_t value = uint32_t(random_());
            Note("%s generate %u", kDeliverables[m], unsigned(value));
            size_t from = host_.calls().size();
            GaugeOf(m).Generate(value);
            ASSERT_EQ(PositionsSince(from), std::vector<int>{28});
            ASSERT_EQ(host_.calls()[from].args[1], value);
            break;
        }
        case 3: {
            Note("%s draw", kDeliverables[m]);
            size_t from = host_.calls().size();
            GaugeOf(m).Draw();
            ASSERT_EQ(PositionsSince(from), std::vector<int>{29});
            break;
        }
        default: Update(m); break;
        }
    }

    void Initialize(Module m) {
        Note("%s initialize", kDeliverables[m]);
        size_t from = host_.calls().size();
        GaugeOf(m).Initialize();
        // One call at 26, then one at 38 per initialized variable: 26, 38, 38 for the CHT gauge,
        // 26, 38 for fuel and 26 alone for the trim.
        std::vector<int> expected{26};
        expected.resize(1 + kInitialized[m].size(), 38);
        ASSERT_EQ(PositionsSince(from), expected);
        if (m == kFuel) fuel_capacity_ = Real(kCapacity);
    }

    void Update(Module m) {
        Note("%s update", kDeliverables[m]);
        size_t from = host_.calls().size();
        uint64_t temperature = Store().Raw(kTemperature), quantity = Store().Raw(kQuantity);
        uint64_t setting = Store().Raw(kTrimSetting);
        GaugeOf(m).Update();
        std::vector<int> expected{27};
        expected.resize(1 + kLookedUp[m].size(), 40);
        ASSERT_EQ(PositionsSince(from), expected);
        if (m == kCht) {
            ASSERT_TRUE(SameReal(Reading(kCht, 1), temperature)) << "needle shows " << Reading(kCht, 1);
        } else if (m == kFuel) {
            // Works with the capacity left by the previous initialize or update, not the current
            // one. If it was 50 then and is 60 now, this update must still divide by the old 50,
            // and the next one uses 60.
            double expected_reading = FuelReading(RealOf(quantity), fuel_capacity_);
            ASSERT_EQ(RawOf(Reading(kFuel, 1)), RawOf(expected_reading))
                << "quantity " << RealOf(quantity) << ", capacity " << fuel_capacity_;
            ASSERT_EQ(Element(kFuel, 1).f64(0x3c + 0x0c), Reading(kFuel, 1)) << "source keeps the percentage";
            // Must stay after the comparison above, which needs the old value.
            fuel_capacity_ = Real(kCapacity);
        } else {
            ASSERT_TRUE(SameReal(StateOf(kTrim, 1).readings[1], setting));
            // Compared as raw bits, so a negative zero counts as moved too.
            ASSERT_EQ(RawOf(StateOf(kTrim, 1).readings[0]), RawOf(0.0)) << "the axis without a variable moved";
        }
    }

    // Takes a placement rather than a module because the trim can be installed at four sizes, and
    // the image record on its root must then carry the height of the one installed.
    void Install(int placement) {
        Module m = kPlacements[placement].module;
        host::PlacedGauge& gauge = *panel_.gauge(placement).in_process();
        Note("%s install at %dx%d", kDeliverables[m], gauge.width(), gauge.height());
        size_t from = host_.calls().size();
        gauge.Install();
        ASSERT_EQ(PositionsSince(from), (std::vector<int>{25, 32, 33}));
        // The size pair handed over is the one of the image record just hung on the root.
        ASSERT_EQ(host_.calls()[from + 1].args[2], Element(m, 0).u32(0x3c) + 4);
        // Guards against a record left over from another placement of the same module, which would
        // have a different height.
        ASSERT_EQ(Element(m, 0).at(0x3c).s32(0x08), gauge.height());
        if (m == kTrim) trim_registered_ = true;
    }

    // For the trim this gives 2, 5, 6 and 7.
    std::vector<int> PlacementsOf(Module m) const {
        std::vector<int> placements;
        for (int i = 0; i < kPlacementCount; ++i)
            if (kPlacements[i].module == m) placements.push_back(i);
        return placements;
    }
    std::vector<int> TrimPlacements() const { return PlacementsOf(kTrim); }

    void InstallOrKill() {
        Module m = Module(Pick(3));
        std::vector<int> placements = PlacementsOf(m);
        if (Pick(2)) {
            Install(placements[Pick(placements.size())]);
            return;
        }
        Note("%s kill", kDeliverables[m]);
        size_t from = host_.calls().size();
        GaugeOf(m).Kill();
        ASSERT_EQ(PositionsSince(from), (std::vector<int>{34, 31}));
        // From here until the next install at any size, PredictClick treats a trim area that still
        // answers the hit test as a failure.
        if (m == kTrim) trim_registered_ = false;
    }

    // A click somewhere, checked against what the models say it must send.
    void Click() {
        Point at = PickClickPoint();
        uint32_t kind = PickClickKind();
        Note("click at %d,%d kind 0x%08x", at.x, at.y, unsigned(kind));
        ExpectedClick expected;
        // Has to run before the real click: it asks the hit test in the state the click will meet,
        // and it already advances the model, so each prediction must be followed by exactly one
        // click.
        PredictClick(at, kind, expected);
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(panel_.Click(at.x, at.y, kind), expected.hit);
        ExpectClickSent(expected);
    }

    struct Point {
        int x, y;
    };

    using SentEvent = std::pair<uint32_t, int32_t>;  // key event, value

    // What a click must do, from the gauge and area the host's hit test finds.
    struct ExpectedClick {
        // The defaults describe a click that reaches nothing: no event, no sound and a false
        // result from the panel.
        bool hit = false;
        std::vector<SentEvent> events;
        size_t sounds = 0;
        int trim_y = -1;  // where in a trim's slot it landed; -1 for no trim
    };

    // Mostly around a control; else on or near one placement, on or near
    // the panel, or far off it.
    Point PickClickPoint() {
        // With 8 placements the draw is 0 to 15: 0 to 7 names a placement, 8 means on or near the
        // panel, 9 far away, and 10 to 15 a point around a control.
        int target = int(Pick(kPlacementCount + 8));
        if (target >= kPlacementCount + 2) return AroundAControl();
        int x, y;
        if (target < kPlacementCount) {
            host::PlacedGauge& g = *panel_.gauge(target).in_process();
            x = g.x() + PickIn(-12, std::min(g.width(), kPanelWidth) + 12);
            // The height is not capped to the panel, unlike the width, so clicks reach the far end
            // of the 100000-pixel trim, where the product wraps.
            y = g.y() + PickIn(-12, g.height() + 12);
        } else if (target == kPlacementCount) {
            x = PickIn(-40, kPanelWidth);
            y = PickIn(-40, kPanelHeight);
        } else {
            x = PickIn(-1000000, 1000000);
            y = PickIn(-1000000, 1000000);
        }
        return {x, y};
    }

    // In or at the edge of a transponder or radio area, or of a trim's slot
    // at any of its sizes.
    Point AroundAControl() {
        Module m = Pick(3) ? (Pick(2) ? kXpdr : kRadio) : kTrim;
        host::PlacedGauge& g = m == kTrim ? *panel_.gauge(TrimPlacements()[Pick(4)]).in_process() : GaugeOf(m);
        int box_x = 0, box_y = 0, box_width = g.width(), box_height = g.height();
        if (m != kTrim) {
            const uint8_t* list = AreaList(m);
            // Record 0 of the list is the parent; its children follow directly and are counted
            // while their first word is 2. There must be at least one, as Pick cannot draw from
            // none.
            int children = 0;
            while (Raw(list + kAreaSize * (children + 1)).u32(0) == 2) ++children;
            Raw area(list + kAreaSize * (1 + Pick(children)));
            box_x = area.s32(0x04), box_y = area.s32(0x08), box_width = area.s32(0x0c), box_height = area.s32(0x10);
        }
        // The range includes -1 and the full width, the first pixels outside the box on either
        // side, so off-by-one errors in the hit test's edges get tried.
        int x = g.x() + box_x + PickIn(-1, box_width);
        int y = g.y() + box_y + PickIn(-1, box_height);
        return {x, y};
    }

    // Half the time a left click, else a kind from the table or any word.
    uint32_t PickClickKind() {
        // Works out at one half left clicks, four tenths from the table and one tenth arbitrary
        // words.
        return Pick(2) ? 0x20000000 : Pick(5) ? kClickKinds[Pick(std::size(kClickKinds))] : uint32_t(random_());
    }

    const uint8_t* AreaList(Module m) const { return Raw(watched_[m].linkage).at(0x18).ptr(0x50); }

    // The first placement whose rectangle holds the point decides: it takes
    // the click if its hit test finds an area there, and the click goes no
    // further either way.
    void PredictClick(Point at, uint32_t kind, ExpectedClick& expected) {
        for (int i = 0; i < kPlacementCount; ++i) {
            host::PlacedGauge& g = *panel_.gauge(i).in_process();
            int gx = at.x - g.x(), gy = at.y - g.y();
            if (gx < 0 || gy < 0 || gx >= g.width() || gy >= g.height()) continue;
            const MouseArea* area = g.AreaAt(gx, gy, kind);
            // Returning here instead of trying the next placement is what keeps a missed click
            // from passing through to another gauge.
            if (!area) return;
            expected.hit = true;
            Module m = kPlacements[i].module;
            ++counts_.clicks_taken[m];
            if (m == kTrim) {
                ASSERT_TRUE(trim_registered_) << "a killed trim took a click";
                expected.trim_y = gy;  // the slot's box starts at the gauge's corner
                // INT32_MAX / 32766 is 65540: at that height the product is 2147483640 and still
                // fits in 32 bits, while 65541 gives 2147516406 and wraps.
                if (gy > INT32_MAX / 32766) ++counts_.trim_products_wrapped;
            } else {
                ASSERT_TRUE(m == kXpdr || m == kRadio) << kDeliverables[m] << " has no area to click";
                ModelTakesClick(m, area, expected);
            }
            return;
        }
    }

    // The transponder's or the radio's model takes the click on the area.
    void ModelTakesClick(Module m, const MouseArea* area, ExpectedClick& expected) {
        // The distance from the start of the list divided by the record size: 0x58 / 0x2c is area
        // 2. The parent is 0, so children count from 1, which is the numbering the models are
        // given.
        int index = int((reinterpret_cast<const uint8_t*>(area) - AreaList(m)) / kAreaSize);
        Note("  reaches %s area %d", kDeliverables[m], index);
        if (m == kXpdr) {
            TransponderModel::Effect effect = xpdr_.Click(index);
            expected.sounds = effect.sound;
            // An event of 0 means the click sends none, though it may still make a sound.
            if (effect.event) expected.events.push_back({effect.event, 0});
        } else {
            bool sound = false;
            // One radio click can send several events, and their order is part of what is
            // compared.
            for (uint32_t e : radio_.Click(Control(index), sound)) expected.events.push_back({e, 0});
            expected.sounds = sound;
        }
    }

    // The key events and sounds the click sent, once it is made.
    void ExpectClickSent(const ExpectedClick& expected) {
        std::vector<SentEvent> events = expected.events;
        if (expected.trim_y >= 0) {
            // The height the click read: the image record the host had hung on the slot for it.
            Raw image = Element(kTrim, 0).at(0x3c);
            // Computed after the click, because the height comes from the image record that is on
            // the slot by then. A trim click is expected to send this one event and no sound.
            events.push_back({kTrimSetEvent, TrimValue(expected.trim_y, image.s32(0x08))});
        }
        std::vector<SentEvent> sent;
        for (const host::KeyEvent& e : host_.key_events()) sent.push_back({e.id, e.value});
        // Compares the whole log in order, so an extra event fails as well as a missing one, and a
        // click that hit nothing must have sent nothing.
        ASSERT_EQ(sent, events);
        ASSERT_EQ(host_.sounds().size(), expected.sounds);
        for (const host::SoundCall& s : host_.sounds()) {
            ASSERT_EQ(s.file, "sound\\click.wav");
            ASSERT_EQ(s.module_handle, 0u);
            ASSERT_EQ(s.flags, 0x20001u);
        }
    }

    // The picture itself is not compared; the step serves to run the drawing code with the current
    // state, and CheckAll then looks for faults and stray writes.
    void Draw() {
        Note("panel drawn");
        host::Canvas canvas;
        canvas.Reset(kPanelWidth, kPanelHeight, 0xFF303030);
        panel_.Draw(canvas);
    }

    // --- after every step ----------------------------------------------------

    void CheckAll() {
        ASSERT_TRUE(host_.faults().empty()) << host_.faults().front();
        // The same guard as every front end: a module that faults or hangs is named, not a crash.
        ASSERT_TRUE(host_.stopped().empty()) << host_.stopped().front();
        for (int m = 0; m < kModuleCount; ++m) {
            Watched& w = watched_[m];
            for (const host::ServiceCall& call : host_.calls()) {
                if (call.position != 38 && call.position != 40) continue;
                auto* record = reinterpret_cast<const void*>(uintptr_t(call.args[0]));
                // The log holds the calls of whichever module acted in this step, so records
                // belonging to the other modules are passed over.
                if (!w.module->Contains(record)) continue;
                ASSERT_TRUE(w.memory->Holds(record, kVariableSize))
                    << kDeliverables[m] << ": variable outside its data";
                // Must be done before Changes is asked: otherwise a permitted change to a
                // variable's record would be reported the first time the record is used.
                AllowStandaloneVariable(*w.memory, record);
            }
            std::vector<WordChange> changes = w.memory->Changes();
            ASSERT_TRUE(changes.empty()) << kDeliverables[m] << ": " << Describe(changes.front())
                                         << ", a word nobody may change";
        }
        ExpectTextsTerminated(kXpdr);
        ExpectTextsTerminated(kRadio);
        ExpectCells();
    }

    // Each text ends within the host's 8 bytes and the guard bytes after
    // them are as the host wrote them.
    void ExpectTextsTerminated(Module m) {
        for (const RawElement& e : watched_[m].elements) {
            if (e.kind != 2) continue;
            // An element without a text buffer has nothing to check.
            const char* text = reinterpret_cast<const char*>(Raw(e.address).ptr(kStringTextOffset));
            if (!text) continue;
            ASSERT_TRUE(std::memchr(text, 0, host::kTextBufferSize)) << kDeliverables[m] << ": text not terminated";
            for (size_t i = 0; i < host::kTextGuardSize; ++i)
                ASSERT_EQ(text[host::kTextBufferSize + i], host::kGuardByte)
                    << kDeliverables[m] << ": guard byte " << i;
        }
    }

    void ExpectCells() {
        int32_t mode = Cell<int32_t>(kXpdr, xcells_.mode_knob);
        // The range is checked apart from the model, so a mode outside 0 to 4 fails even if the
        // model had gone there too.
        ASSERT_TRUE(mode >= 0 && mode <= 4) << "ModeKnob " << mode;
        ASSERT_EQ(mode, xpdr_.mode);
        ASSERT_EQ(Cell<int32_t>(kXpdr, xcells_.power_state), xpdr_.power);
        ASSERT_EQ(Cell<int32_t>(kXpdr, xcells_.ident_active), int32_t(xpdr_.active));
        ASSERT_EQ(Cell<int32_t>(kXpdr, xcells_.ident_timer_armed), int32_t(xpdr_.armed));
        ASSERT_EQ(Cell<int32_t>(kXpdr, xcells_.ident_deadline), xpdr_.deadline);
        ASSERT_EQ(Cell<int32_t>(kXpdr, xcells_.reply_lamp), int32_t(xpdr_.lamp));
        ASSERT_EQ(Cell<int32_t>(kXpdr, xcells_.code), xpdr_.code);
        ASSERT_EQ(Cell<int32_t>(kXpdr, xcells_.reset_done), int32_t(xpdr_.reset_done));
        const struct {
            const char* name;
            uint32_t offset;
            int expected;
        } radio_cells[] = {
            {"RadioPowered", rcells_.radio_powered, radio_.powered},
            {"PowerSwitch", rcells_.power_switch, radio_.switch_on},
            {"TestPulled", rcells_.test_pulled, radio_.test_pulled},
            {"Pull25k", rcells_.pull25k, radio_.pull25k},
            {"ResetDone", rcells_.reset_done, radio_.reset_done},
        };
        for (const auto& c : radio_cells) {
            int32_t value = Cell<int32_t>(kRadio, c.offset);
            // A cell must hold exactly 0 or 1; another nonzero value fails even though code
            // testing for nonzero would accept it.
            ASSERT_TRUE(value == 0 || value == 1) << c.name << " " << value;
            ASSERT_EQ(value, c.expected) << c.name;
        }
    }

    // Every random choice of a run comes from this one generator, so adding or removing a single
    // draw changes all the actions that follow it for the same seed.
    std::mt19937 random_;
    TransponderCells xcells_;
    RadioCells rcells_;
    host::Host host_;
    // Built on host_, which must therefore be declared before it; members are destroyed in reverse
    // order, so the host also outlives the panel.
    host::Panel panel_{host_};
    Watched watched_[kModuleCount];
    TransponderModel xpdr_;
    RadioModel radio_;
    double fuel_capacity_ = 0;  // what the last initialize or update left in the capacity record
    // Set by an install of the trim at any of its sizes and cleared by a kill, which concerns them
    // all.
    bool trim_registered_ = false;
    std::deque<std::string> recent_;
    // What the run reached, so a reader can see that it exercised the rules.
    struct {
        int clicks_taken[kModuleCount] = {};
        int trim_products_wrapped = 0;
        int ident_periods_ended = 0;
        int radio_passes_working = 0;
    } counts_;
};

// Loads the modules and performs the first full check right here, so test failures can already be
// recorded before the first Step.
PanelRun::PanelRun(uint32_t seed, const TransponderCells& transponder, const RadioCells& radio)
    : driver_(std::make_unique<Driver>(seed, transponder, radio)) {}

// Defined here rather than in the header because unique_ptr needs the complete Driver type to
// delete it.
PanelRun::~PanelRun() = default;

void PanelRun::Step() { driver_->Step(); }

std::string PanelRun::Recent() const { return driver_->Recent(); }

std::string PanelRun::Summary() const { return driver_->Summary(); }

}  // namespace test
