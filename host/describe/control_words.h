// What a click on each of a gauge's controls does, in words, from what the
// standard run observed: for the summary that opens a description.
#pragma once

#include <string>

#include "module_description.h"

namespace host {

// "sends key event 0x10065 (COM standby MHz up) value 0; plays sound
// "click.wav"", "changes what the gauge shows", "as loaded nothing seen;
// after area 2: sends ...", "not clicked: WHY", "nothing seen". The area is
// a child area's list position.
std::string ClickInWords(const ModuleDescription& d, int area);

// "area 2", "area 1 twice": the working order, for the texts that name it.
std::string WorkingOrderWords(const ModuleDescription& d);

}  // namespace host
