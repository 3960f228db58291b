// XPDR_ORNAK's state: the mode, power, IDENT and reply-lamp cells, the three
// host variables behind them, the IDENT press, and the gauge callback that
// refreshes the state on service 6 and resets it once on service 10.
#include "transponder.h"

constinit int32_t ModeKnob = 0;
constinit int32_t PowerState = 0;
constinit int32_t IdentActive = 0;
constinit int32_t IdentTimerArmed = 0;
constinit int32_t IdentDeadline = 0;
constinit int32_t ReplyLamp = 0;
constinit int32_t TransponderCode = 0;

// The supply condition, a host counter that times the IDENT period, and the
// value whose parity the reply lamp follows; looked up in this order.
constinit HostVariable PowerVariable = {.token = 773};
constinit HostVariable CounterVariable = {.token = 1};
constinit HostVariable ReplyVariable = {.token = 604};

// Length of the IDENT period, in counts of the host counter.
constexpr double kIdentCounts = 72.0;

void TransponderRecompute() {
    PowerState = TruncateToInt32(PowerVariable.value);
    if (PowerState == 0) IdentActive = 0;
    // Even counts light the lamp, negative ones included.
    int32_t replies = TruncateToInt32(ReplyVariable.value);
    ReplyLamp = PowerState == 1 && TransponderOn() && IdentActive == 0 && replies % 2 == 0;
    if (PowerState == 1 && ModeKnob == kModeTest) ReplyLamp = 0;
    if (IdentTimerArmed == 1) {
        // A counter that skips the deadline leaves the period running.
        if (CounterVariable.value == double(IdentDeadline)) {
            IdentTimerArmed = 0;
            IdentActive = 0;
        }
        if (IdentTimerArmed == 1) ReplyLamp = 1;
    }
}

void IdentPress() {
    if (IdentActive == 0 && TransponderOn()) IdentActive = 1;
    // The counter as the last service 6 left it; a press does not look it up.
    if (IdentActive == 1 && PowerState == 1 && TransponderOn()) {
        IdentDeadline = TruncateToInt32(CounterVariable.value + kIdentCounts);
        IdentTimerArmed = 1;
    }
}

constinit HostVariable* const TransponderVariables[] = {&PowerVariable, &CounterVariable, &ReplyVariable, nullptr};

constinit int32_t* const TransponderStateCells[] = {
    &ModeKnob, &PowerState, &IdentActive, &ReplyLamp, &IdentDeadline, &IdentTimerArmed, &TransponderCode, nullptr,
};

constinit const SecondGenerationGauge TransponderGauge = {
    .standalone_variables = TransponderVariables,
    .state_cells = TransponderStateCells,
    .recompute = TransponderRecompute,
};

void __stdcall TransponderCallback(void*, int32_t service, void*) { HandleGaugeService(TransponderGauge, service); }

constinit char TransponderName[] = "XPDR_ORNAK";

constinit GaugeHeader800 TransponderHeader =
    SecondGenerationHeader(TransponderName, TransponderRootList, 100, TransponderMouseAreas, TransponderCallback);

constinit ModuleLinkage Linkage = SecondGenerationLinkage(&TransponderHeader.header);
