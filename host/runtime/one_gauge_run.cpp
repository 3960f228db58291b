#include "one_gauge_run.h"

#include "variable_tokens.h"

namespace host {

OneGaugeRun::OneGaugeRun(const std::string& module_path, double hang_seconds) {
    host_.pass_sounds_on = false;
    host_.guard().set_hang_seconds(hang_seconds);
    panel_.simulation().SetBus(true);
    std::string error;
    if (panel_.Place(module_path, 0, 0, 0, 0, &error) && panel_.size() == 1) return;
    // A module whose start-up failed is placed as a stopped gauge, not placed here.
    if (!stopped().empty())
        placed_ = Error{error.empty() ? stopped() : error, Error::Kind::kGaugeStopped};
    else
        placed_ = Failure(error.empty() ? module_path + ": not placed" : error);
}

std::vector<uint32_t> OneGaugeRun::TokensRead() { return host::TokensRead(gauge().module(), host_.calls()); }

}  // namespace host
