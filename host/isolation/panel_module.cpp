#include "panel_module.h"

#include "path_names.h"

namespace host {

bool PanelGauge::stopped() const { return module().stopped(); }

PanelModule::PanelModule(std::string path) : path_(std::move(path)), name_(FileName(path_)) {
    size_t dot = name_.find_last_of('.');
    if (dot != std::string::npos) name_.erase(dot);
}

}  // namespace host
