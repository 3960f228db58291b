/*
 * Models the aircraft behind the gauges from two tables: one maps key events to actions, the other
 * gives each kept variable its name, form and starting value. The values live in the host's
 * variable store, where gauges and model meet; the simulation itself holds the bus state, a frame
 * count and the ramps. Key events arrive through the host's callback and go to Apply, while Step
 * moves the model on by one frame. The functions that put events and values into words read the
 * same tables.
 */
#include "simulation.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "bcd_words.h"

namespace host {

namespace {

using enum KeyAction;

// How the model's value of a variable reads in words.
enum class ValueForm {
    kNumber,     // a plain real: "elevator trim 1800"
    kDegreesF,   // "cylinder-head temperature 385 degrees F"
    kGallons,    // "fuel quantity 31 gallons"
    kCode,       // a BCD word, "transponder code 4521"
    kFrequency,  // a BCD word, "COM active 118.30 MHz"
    kOnOff,      // 0 off, anything else on: "electrical bus on"
};

// A variable the model keeps: what it is, how its value reads, and where
// the model starts it (a real, or a BCD word).
struct StartingValue {
    uint32_t token;
    const char* name;
    ValueForm form;
    // Picks the field Reset writes: `word` when true, `real` when false; the other one is left 0.
    bool is_word;
    double real;
    uint32_t word;
};

// Frequencies are four BCD digits after a leading 1 (0x1850 is 118.50 MHz);
// each radio tunes within its band.
constexpr KeyRule kKeyRules[] = {
    {0x100E6, "trim set", kSetToValue, kTrim},
    {0x10073, "transponder thousands up", kStepCodeDigit, kTransponderCode, +1, 12},
    {0x10074, "transponder hundreds up", kStepCodeDigit, kTransponderCode, +1, 8},
    {0x10075, "transponder tens up", kStepCodeDigit, kTransponderCode, +1, 4},
    {0x10076, "transponder ones up", kStepCodeDigit, kTransponderCode, +1, 0},
    {0x10397, "transponder thousands down", kStepCodeDigit, kTransponderCode, -1, 12},
    {0x10398, "transponder hundreds down", kStepCodeDigit, kTransponderCode, -1, 8},
    {0x10399, "transponder tens down", kStepCodeDigit, kTransponderCode, -1, 4},
    {0x1039A, "transponder ones down", kStepCodeDigit, kTransponderCode, -1, 0},
    {0x10064, "COM standby MHz down", kStepWholeMhz, kComStandby, -1, 0, kComBand.low_mhz, kComBand.high_mhz},
    {0x10065, "COM standby MHz up", kStepWholeMhz, kComStandby, +1, 0, kComBand.low_mhz, kComBand.high_mhz},
    {0x10066, "COM standby kHz down", kStepFraction, kComStandby, -1, 0, kComBand.step_khz},
    {0x10067, "COM standby kHz up", kStepFraction, kComStandby, +1, 0, kComBand.step_khz},
    {0x10068, "NAV standby MHz down", kStepWholeMhz, kNavStandby, -1, 0, kNavBand.low_mhz, kNavBand.high_mhz},
    {0x10069, "NAV standby MHz up", kStepWholeMhz, kNavStandby, +1, 0, kNavBand.low_mhz, kNavBand.high_mhz},
    {0x1006A, "NAV standby kHz down", kStepFraction, kNavStandby, -1, 0, kNavBand.step_khz},
    {0x1006B, "NAV standby kHz up", kStepFraction, kNavStandby, +1, 0, kNavBand.step_khz},
    {0x10344, "COM swap", kSwap, kComActive, 0, 0, 0, 0, kComStandby},
    {0x10390, "NAV swap", kSwap, kNavActive, 0, 0, 0, 0, kNavStandby},
    {0x10132, "NAV ident toggle", kToggle, kNavIdent},
    {0x103D1, "radio test on", kNoEffect, 0},
    {0x103D2, "radio test off", kNoEffect, 0},
};

using enum ValueForm;

// Every variable the gauges read, in a typical in-flight state.
constexpr StartingValue kStartingValues[] = {
    {kCylinderHead, "cylinder-head temperature", kDegreesF, false, 385.0, 0},
    {kFuelQuantity, "fuel quantity", kGallons, false, 31.0, 0},
    {kFuelCapacity, "fuel capacity", kGallons, false, 52.0, 0},
    {kTrim, "elevator trim", kNumber, false, 1800.0, 0},
    {kTransponderCode, "transponder code", kCode, true, 0, 0x4521},
    {kFrameCounter, "frame counter", kNumber, false, 0.0, 0},
    {kReplyPulses, "transponder reply pulses", kNumber, false, 0.0, 0},
    {kBusVoltage, "electrical bus", kOnOff, false, 1.0, 0},
    {kNavIdent, "NAV ident", kOnOff, false, 0.0, 0},
    {kComActive, "COM active", kFrequency, true, 0, 0x1830},
    {kComStandby, "COM standby", kFrequency, true, 0, 0x2175},
    {kNavActive, "NAV active", kFrequency, true, 0, 0x1330},
    {kNavStandby, "NAV standby", kFrequency, true, 0, 0x1090},
};

const StartingValue* Kept(uint32_t token) {
    for (const StartingValue& v : kStartingValues)
        if (v.token == token) return &v;
    return nullptr;
}

// The % operator keeps the sign of its left side, so count is added before the second %: Wrap(-1,
// 8) is (-1 + 8) % 8 = 7.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

uint32_t StepCodeDigit(uint32_t word, int shift, int delta) {
    // A BCD digit takes four bits, so shift 12 is place 3, the thousands.
    int place = shift / 4;
    // A digit steps alone, with no carry: thousands up turns 0x4521 into 0x5521, and a 7 stepped
    // up becomes 0.
    return bcd::WithDigit(word, place, Wrap(bcd::Digit(word, place) + delta, 8));
}

uint32_t StepWholeMhz(uint32_t word, int delta, int low, int high) {
    int khz = bcd::FrequencyKhz(word);
    // Counts from the band's low end, with both ends included. COM has 136 - 118 + 1 = 19 values,
    // so 136 up gives 118 + Wrap(19, 19) = 118, and 118 down gives 118 + 18 = 136.
    int mhz = low + Wrap(khz / 1000 - low + delta, high - low + 1);
    return bcd::WithLowWord(word, bcd::FrequencyWord(mhz * 1000 + khz % 1000));
}

// Two decimals carry a 25 kHz channel as its first two digits (118.025 is
// 118.02, 118.075 is 118.07): the channel is the one they begin.
uint32_t StepFraction(uint32_t word, int delta, int step_khz) {
    int khz = bcd::FrequencyKhz(word);
    // A 25 kHz step makes 1000 / 25 = 40 channels, 0 to 39. Channel 39 stepped up wraps to 0, so
    // 118.97 goes to 118.00 and the MHz stays put.
    int channel = Wrap(bcd::ChannelKhz(khz % 1000, step_khz) / step_khz + delta, 1000 / step_khz);
    return bcd::WithLowWord(word, bcd::FrequencyWord(khz / 1000 * 1000 + channel * step_khz));
}

}  // namespace

const KeyRule* RuleFor(uint32_t key_event) {
    for (const KeyRule& rule : kKeyRules)
        if (rule.id == key_event) return &rule;
    return nullptr;
}

// These five tokens are the ones kStartingValues marks as words; a new word variable needs an
// entry in both places.
WordKind WordKindOf(uint32_t token) {
    switch (token) {
    case kTransponderCode: return WordKind::kCode;
    case kComActive:
    case kComStandby:
    case kNavActive:
    case kNavStandby: return WordKind::kFrequency;
    default: return WordKind::kNotAWord;
    }
}

std::string DescribeKeyEvent(uint32_t key_event) {
    char text[96];
    const KeyRule* rule = RuleFor(key_event);
    std::snprintf(text, sizeof text, "0x%X %s", unsigned(key_event), rule ? rule->name : "(not simulated)");
    return text;
}

std::string KeyEventMeaning(uint32_t key_event) {
    const KeyRule* rule = RuleFor(key_event);
    return rule ? rule->name : "";
}

std::string VariableMeaning(uint32_t token) {
    const StartingValue* v = Kept(token);
    if (!v) return {};
    switch (v->form) {
    case kDegreesF: return v->name + std::string(", degrees F");
    case kGallons: return v->name + std::string(", gallons");
    case kCode:
    case kFrequency: return v->name + std::string(", BCD");
    case kNumber:
    case kOnOff: break;
    }
    return v->name;
}

std::string ValueInWords(uint32_t token, uint64_t raw) {
    const StartingValue* v = Kept(token);
    if (!v) return {};
    double real;
    // Copies the bits instead of converting the number, as raw holds the bytes of a double. The
    // two BCD forms make no use of the result and take the low 32 bits of raw.
    std::memcpy(&real, &raw, sizeof real);
    char number[32];
    std::snprintf(number, sizeof number, "%.10g", real);
    std::string name = v->name;
    switch (v->form) {
    case kNumber: return name + " " + number;
    case kDegreesF: return name + " " + number + " degrees F";
    case kGallons: return name + " " + number + " gallons";
    case kCode: return name + " " + bcd::CodeText(uint32_t(raw));
    case kFrequency: return name + " " + bcd::FrequencyText(uint32_t(raw)) + " MHz";
    case kOnOff: return name + (real != 0.0 ? " on" : " off");
    }
    return name;
}

Simulation::Simulation(Host& host) : host_(host) {
    // The lambda holds `this`, so the host must outlive the model. Apply's result is dropped: an
    // event without a rule changes nothing here.
    host_.on_key_event = [this](const KeyEvent& event) { Apply(event.id, event.value); };
    Reset();
}

// Unhooks the callback, which would otherwise call into a destroyed model at the next key event.
Simulation::~Simulation() { host_.on_key_event = nullptr; }

void Simulation::Reset() {
    for (const StartingValue& v : kStartingValues) {
        if (v.is_word)
            host_.variables().SetWord(v.token, v.word);
        else
            host_.variables().SetReal(v.token, v.real);
    }
    // Restarts the count towards the next reply pulse. bus_ can be set directly, as the loop has
    // already written 1.0 to the bus variable.
    frames_ = 0;
    bus_ = true;
    // A ramp left in place would overwrite its variable's starting value at the next Step.
    ramps_.clear();
}

void Simulation::Step() {
    VariableStore& store = host_.variables();
    store.SetReal(kFrameCounter, store.Real(kFrameCounter) + 1.0);
    // The && stops the count while the bus is off, and it resumes where it stood. Pulses come when
    // the count reaches 9, 18, 27 and so on.
    if (bus_ && ++frames_ % kFramesPerReplyPulse == 0) store.SetReal(kReplyPulses, store.Real(kReplyPulses) + 1.0);
    // Ramps run last, so one on the counter or the pulses overrides the lines above. A finished
    // ramp stays listed and writes `last` at each Step, over whatever a key event or a control set
    // in between.
    for (RampState& r : ramps_) {
        // The last frame sets `last` itself, so a ramp ends exactly where asked.
        double t = r.frames <= 1 ? 1.0 : double(r.done) / (r.frames - 1);
        // With 5 frames, done runs from 0 to 4 and t is 0, 0.25, 0.5, 0.75, 1; a ramp from 100 to
        // 200 writes 100, 125, 150, 175, 200. A count of 1 or less gives t = 1 at once and so
        // avoids a division by zero.
        store.SetReal(r.token, t >= 1.0 ? r.last : r.first + (r.last - r.first) * t);
        ++r.done;
    }
}

void Simulation::Ramp(uint32_t token, double first, double last, int frames) {
    // Keeps one ramp per variable: the new one replaces the old, wherever that had got to.
    std::erase_if(ramps_, [token](const RampState& r) { return r.token == token; });
    ramps_.push_back({token, first, last, frames, 0});
}

void Simulation::SetBus(bool on) {
    // Step looks at bus_ and the gauges read the variable, so both change together. Writing just
    // the variable would leave the reply pulses as they were.
    bus_ = on;
    host_.variables().SetReal(kBusVoltage, on ? 1.0 : 0.0);
}

bool Simulation::Apply(uint32_t key_event, int32_t value) {
    const KeyRule* rule = RuleFor(key_event);
    // An unknown event is told apart from a kNoEffect one, which returns true.
    if (!rule) return false;
    VariableStore& store = host_.variables();
    uint32_t word = store.Word(rule->token);
    switch (rule->action) {
    case kSetToValue: store.SetReal(rule->token, double(value)); break;
    case kStepCodeDigit: store.SetWord(rule->token, StepCodeDigit(word, rule->shift, rule->delta)); break;
    case kStepWholeMhz: store.SetWord(rule->token, StepWholeMhz(word, rule->delta, rule->low, rule->high)); break;
    // For this action rule->low is the channel step in kHz, not a lower bound.
    case kStepFraction: store.SetWord(rule->token, StepFraction(word, rule->delta, rule->low)); break;
    case kSwap: {
        // Raw values move whole, so the exchange does not depend on how they are coded. The first
        // is held aside because the next line overwrites it.
        uint64_t first = store.Raw(rule->token);
        store.SetRaw(rule->token, store.Raw(rule->other));
        store.SetRaw(rule->other, first);
        break;
    }
    case kToggle: store.SetReal(rule->token, store.Real(rule->token) != 0.0 ? 0.0 : 1.0); break;
    case kNoEffect: break;
    }
    return true;
}

}  // namespace host
