// A small simulator model behind the host: what the key events our gauges send
// do to the host variables, what changes from frame to frame, and where every
// variable the gauges read starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"

namespace host {

// A radio's band: whole MHz from low to high, channels step_khz apart
// (COM 118.000 to 136.975, NAV 108.00 to 117.95).
struct RadioBand {
    const char* name;
    int low_mhz;
    int high_mhz;
    int step_khz;
};
constexpr RadioBand kComBand{"COM", 118, 136, 25};
constexpr RadioBand kNavBand{"NAV", 108, 117, 50};

// How the digits of a variable the model keeps as a BCD word read: a
// transponder code's four octal digits (0x7700 is 7700), or a frequency's
// four digits after its leading 1 (0x1850 is 118.50 MHz).
enum class WordKind { kNotAWord, kCode, kFrequency };
WordKind WordKindOf(uint32_t token);

// What a key event does to the model.
enum class KeyAction {
    kSetToValue,     // token := the event's value
    kStepCodeDigit,  // one octal digit (at `shift`) of a BCD code, 0 to 7 wrapping
    kStepWholeMhz,   // the whole-MHz part of a BCD frequency, `low` to `high` wrapping
    kStepFraction,   // the fraction of a BCD frequency in `step` kHz, wrapping within the MHz
    kSwap,           // token and other exchange values
    kToggle,         // token between 0 and 1
    kNoEffect,       // known to the model, changes nothing it keeps
};

struct KeyRule {
    uint32_t id;
    const char* name;
    KeyAction action;
    uint32_t token;
    int delta = 0;  // +1 or -1 for steps
    int shift = 0;  // kStepCodeDigit: bit position of the digit
    int low = 0;    // kStepWholeMhz: range; kStepFraction: step in kHz
    int high = 0;
    uint32_t other = 0;  // kSwap
};

// The rule for a key event, or nullptr when the model does not know it.
const KeyRule* RuleFor(uint32_t key_event);

// "cylinder-head temperature, degrees F", "COM active, BCD": what the
// variable is and how it is coded; "" for a variable the model does not keep.
std::string VariableMeaning(uint32_t token);
// "COM active 118.30 MHz", "transponder code 7700", "electrical bus on": the
// raw 8 bytes of a variable's value in words; "" for a variable the model
// does not keep.
std::string ValueInWords(uint32_t token, uint64_t raw);

// The variables the gauges read, by token.
constexpr uint32_t kFrameCounter = 1;
constexpr uint32_t kCylinderHead = 146;
constexpr uint32_t kFuelQuantity = 305, kFuelCapacity = 290;
constexpr uint32_t kTrim = 319;
constexpr uint32_t kTransponderCode = 38;
constexpr uint32_t kReplyPulses = 604;
constexpr uint32_t kBusVoltage = 773;
constexpr uint32_t kComActive = 23, kComStandby = 617;
constexpr uint32_t kNavActive = 24, kNavStandby = 872;
constexpr uint32_t kNavIdent = 877;
// The transponder is interrogated a couple of times a second at 18 frames/s.
constexpr uint32_t kFramesPerReplyPulse = 9;

class Simulation {
public:
    // Hooks the model into the host's key events and sets the starting values.
    explicit Simulation(Host& host);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Every variable back to its starting value, the bus on.
    void Reset();
    // One frame: the frame counter, and reply pulses while the bus is on.
    void Step();
    // The electrical bus: variable 773 is 1 while it is on, 0 while off.
    void SetBus(bool on);
    bool bus() const { return bus_; }
    // Acts on one key event; false when no rule knows it.
    bool Apply(uint32_t key_event, int32_t value);
    // A variable that moves linearly from `first` at the next frame to `last`
    // at the frames-th frame from now, and stays there; over one frame it
    // takes `last` at once. Reset ends every ramp.
    void Ramp(uint32_t token, double first, double last, int frames);

private:
    struct RampState {
        uint32_t token;
        double first, last;
        int frames;
        int done;
    };

    Host& host_;
    std::vector<RampState> ramps_;
    bool bus_ = true;
    uint32_t frames_ = 0;
};

// "0x10073 transponder thousands up", or "0x12345 (not simulated)".
std::string DescribeKeyEvent(uint32_t key_event);
// "transponder thousands up": what the model does with the key event; "" when
// it does not know it.
std::string KeyEventMeaning(uint32_t key_event);

}  // namespace host
