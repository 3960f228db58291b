// Every variable the gauge reads, given values no simulator should send.
#include <cstring>
#include <limits>

#include "check_panel.h"
#include "checks.h"

namespace host {

namespace {

// The value as the 64 bits put in the store, so that doubles and BCD words share one list.
struct HostileValue {
    const char* name;
    uint64_t raw;
};

// Copies the bits instead of converting the number: -1.0 gives 0xBFF0000000000000, and -0.0 stays
// distinct from 0.0 by its sign bit.
uint64_t Raw(double value) {
    uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    return raw;
}

// Gives 19 values: 13 doubles and 6 words. 3e9 is there because it is past 2147483647, the largest
// signed 32-bit number, while still an ordinary double; -1e-310 is nearer to zero than the
// smallest normal double, about 2.2e-308.
std::vector<HostileValue> HostileValues() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<HostileValue> values = {
        {"NaN", Raw(std::numeric_limits<double>::quiet_NaN())},
        {"+infinity", Raw(inf)},
        {"-infinity", Raw(-inf)},
        {"1e300", Raw(1e300)},
        {"-1e300", Raw(-1e300)},
        {"3e9", Raw(3e9)},
        {"-3e9", Raw(-3e9)},
        {"the smallest denormal", Raw(std::numeric_limits<double>::denorm_min())},
        {"a negative denormal", Raw(-1e-310)},
        {"0", Raw(0.0)},
        {"-0", Raw(-0.0)},
        {"-1", Raw(-1.0)},
        {"-12345.5", Raw(-12345.5)},
    };
    // BCD words with an invalid nibble (A to F) in every place.
    static const char* const words[] = {"word 0xAAAAAAAA", "word 0xBBBBBBBB", "word 0xCCCCCCCC",
                                        "word 0xDDDDDDDD", "word 0xEEEEEEEE", "word 0xFFFFFFFF"};
    // The names must stay in nibble order, as the index is nibble - 0xA. For 0xA the product is
    // 0xAAAAAAAA; even 0xF gives 0xFFFFFFFF, which fits 32 bits, so the upper half of the raw
    // value is zero.
    for (uint32_t nibble = 0xA; nibble <= 0xF; ++nibble)
        values.push_back({words[nibble - 0xA], uint64_t(nibble * 0x11111111u)});
    return values;
}

}  // namespace

void CheckHostileValues(CheckRun& run, const CheckDefinition& self) {
    CheckPanel panel(run);
    if (!panel.placed()) return Fail(run, self, panel.placed().message());
    Panel& p = panel.panel();
    p.Start();
    panel.Frame();
    std::vector<uint32_t> tokens = panel.TokensRead();
    panel.host().record_calls = false;
    VariableStore& store = panel.host().variables();
    std::vector<HostileValue> values = HostileValues();
    for (uint32_t token : tokens) {
        uint64_t kept = store.Raw(token);
        for (const HostileValue& value : values) {
            store.SetRaw(token, value.raw);
            panel.Frame();
            panel.Draw();
            panel.host().ClearLogs();
            std::string with = "with variable " + std::to_string(token) + " at " + value.name + ", ";
            if (std::string stopped = panel.stopped(); !stopped.empty())
                return FailStopped(run, self, with, stopped, panel.watch().frames());
            if (std::optional<BrokenRule> broken = RuleBroken(run, panel.watch()))
                return Fail(run, self, with + broken->text, broken->finding);
        }
        store.SetRaw(token, kept);
    }
    Pass(run, self,
         std::to_string(tokens.size()) + " variables read, each given " + std::to_string(values.size()) +
             " hostile values: no fault");
}

}  // namespace host
