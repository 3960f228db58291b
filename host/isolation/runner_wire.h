// The pieces both ends of a runner's board write and read alike: a mouse
// area, the sounds and faults that open every reply, the variables that open
// every request.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gauge.h"
#include "host.h"
#include "message.h"

namespace host {

void WriteArea(MessageWriter& out, const PlacedGauge::PlacedArea& area);
PlacedGauge::PlacedArea ReadArea(MessageReader& in);

struct PlayedSound {
    std::string file;
    uint32_t module_handle = 0;
    uint32_t flags = 0;
};
void WriteSounds(MessageWriter& out, const std::vector<SoundCall>& sounds, size_t from);
std::vector<PlayedSound> ReadSounds(MessageReader& in);

void WriteTexts(MessageWriter& out, const std::vector<std::string>& texts, size_t from);
std::vector<std::string> ReadTexts(MessageReader& in);

using VariableValues = std::vector<std::pair<uint32_t, uint64_t>>;
void WriteVariables(MessageWriter& out, const VariableValues& values);
VariableValues ReadVariables(MessageReader& in);

}  // namespace host
