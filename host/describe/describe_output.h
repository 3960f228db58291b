// A module description as text for people and as JSON for programs.
#pragma once

#include <string>

#include "module_description.h"

namespace host {

std::string DescriptionText(const ModuleDescription& description);

// The shape is documented in docs/gauge-authors.md ("Describing a gauge").
std::string DescriptionJson(const ModuleDescription& description);

}  // namespace host
