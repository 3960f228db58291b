#include "one_gauge_run.h"

#include "variable_tokens.h"

namespace host {

OneGaugeRun::OneGaugeRun(const std::string& module_path, double hang_seconds) {
    host_.pass_sounds_on = false;
    host_.guard().set_hang_seconds(hang_seconds);
    panel_.simulation().SetBus(true);
    Status placing = panel_.Place(module_path, 0, 0, 0, 0);
    if (placing && panel_.size() == 1) return;
    // A module whose start-up failed is a stopped gauge, not placed here.
    if (!placing)
        placed_ = std::move(placing).error();
    else
        placed_ = Failure(module_path + ": not placed");
}

std::vector<uint32_t> OneGaugeRun::TokensRead() { return host::TokensRead(gauge().module(), host_.calls()); }

}  // namespace host
