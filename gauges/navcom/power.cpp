// The radio's state cells, its power rule at service 6 and its gauge header.
#include "radio.h"

constinit int32_t RadioPowered = 0;
constinit int32_t PowerSwitch = 0;
constinit int32_t TestPulled = 0;
constinit int32_t Pull25k = 0;

constinit HostVariable SupplyVariable = {.token = 773};
constinit HostVariable IdentVariable = {.token = 877};

namespace {

constinit HostVariable* const StandaloneVariables[] = {&SupplyVariable, &IdentVariable, nullptr};
constinit int32_t* const ClearedCells[] = {&PowerSwitch, &RadioPowered, &Pull25k, &TestPulled, nullptr};

// The radio works only while the supply truncates to exactly 1 and the knob is on.
void ApplyPowerRule() { RadioPowered = TruncateToInt32(SupplyVariable.value) == 1 && PowerSwitch == 1 ? 1 : 0; }

constinit const SecondGenerationGauge Radio = {
    .standalone_variables = StandaloneVariables,
    .state_cells = ClearedCells,
    .recompute = ApplyPowerRule,
};

constinit char RadioName[] = "NAVCOM1_ORNAK";

}  // namespace

void __stdcall RadioCallback(void*, int32_t service, void*) { HandleGaugeService(Radio, service); }

constinit GaugeHeader800 RadioHeader =
    SecondGenerationHeader(RadioName, RadioRootList, 100, RadioMouseAreas, RadioCallback);

constinit ModuleLinkage Linkage = SecondGenerationLinkage(&RadioHeader.header);
