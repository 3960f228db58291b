/*
 * Loads a module in the panel's process only for kInProcess, otherwise through a runner, and names
 * it from its path.
 */
#include "panel_module.h"

#include "in_process_module.h"
#include "path_names.h"
#include "runner_module.h"

namespace host {

bool PanelGauge::stopped() const { return module().stopped(); }

PanelModule::PanelModule(std::string path) : path_(std::move(path)), name_(FileName(path_)) {
    // Only the last dot cuts: "a.b.gau" gives "a.b", and ".gau" an empty name.
    size_t dot = name_.find_last_of('.');
    if (dot != std::string::npos) name_.erase(dot);
}

Result<std::unique_ptr<PanelModule>> LoadPanelModule(Host& host, const std::string& path, Isolation isolation) {
    return isolation == Isolation::kInProcess ? LoadInProcess(host, path) : LoadInRunner(host, path);
}

}  // namespace host
