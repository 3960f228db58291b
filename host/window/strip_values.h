// The text forms in which the side strip shows and takes the BCD values the
// radios read: frequencies as the radio shows them (118.30 for the word
// 0x1830, a 1 before four digits) and transponder codes (7700 for 0x7700).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bcd_words.h"
#include "simulation.h"

namespace panelwindow {

// "118.30" for 0x1830 and "7700" for 0x7700; only the low 16 bits count.
using host::bcd::CodeText;
using host::bcd::FrequencyText;

// A frequency within the radio's band: "121.5", "121.50", "121.725" (the
// third decimal is dropped, as the radio carries a 25 kHz channel in two),
// "121". nullopt and *why when the text is no such frequency.
std::optional<uint32_t> ParseFrequency(const std::string& text, const host::RadioBand& band, std::string* why);

// "118.000 to 136.975": as many decimals as the band's channels need.
std::string BandText(const host::RadioBand& band);

// Four octal digits, as a transponder is set: "7700", "0012". nullopt and *why otherwise.
std::optional<uint32_t> ParseCode(const std::string& text, std::string* why);

}  // namespace panelwindow
