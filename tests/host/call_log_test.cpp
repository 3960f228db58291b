// The host's log of service calls: kept while record_calls is on, empty
// while it is off, and the services act the same either way.
#include <gtest/gtest.h>

#include <vector>

#include "loaded_module.h"

namespace {

using namespace test;

std::vector<int> Positions(host::Host& host) {
    std::vector<int> positions;
    for (const host::ServiceCall& call : host.calls()) positions.push_back(call.position);
    return positions;
}

TEST(CallLog, OffLogsNothingAndTheServicesStillAct) {
    LoadedModule loaded("KAVORN_FUEL");
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    host::Host& host = loaded.host;
    host.variables().SetReal(290, 50.0);
    host.variables().SetReal(305, 25.0);
    gauge.Start();
    gauge.Frame();  // the first update still sees the capacity that initialize fetched
    double& reading =
        loaded.module->elements.at(reinterpret_cast<const ElementHeader*>(loaded.chain(1).base)).readings[0];

    host.ClearLogs();
    host.record_calls = false;
    host.variables().SetReal(305, 10.0);
    gauge.Frame();
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(reading, 20.0) << "update and lookup acted with the log off";

    host.record_calls = true;
    host.variables().SetReal(305, 40.0);
    gauge.Frame();
    EXPECT_EQ(Positions(host), (std::vector<int>{27, 40, 28, 29}));
    EXPECT_EQ(host.calls()[0].args, (std::vector<uint32_t>{Address(loaded.root().base)}));
    EXPECT_EQ(host.calls()[0].module, "KAVORN_FUEL");
    EXPECT_EQ(reading, 80.0);
}

}  // namespace
