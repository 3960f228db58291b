/*
 * Converts between the text a user types or reads and the radios' values. Both parsers trim the
 * input, check its form, then its meaning, and convert last; a refusal fills *why and returns
 * nullopt, while success leaves *why untouched. Frequencies are handled in whole kHz, so the band
 * and channel tests are exact.
 */
#include "strip_values.h"

#include <cstdio>

#include "bcd_words.h"
#include "text_utilities.h"

namespace panelwindow {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 121725 kHz as "121.725" on a band of 25 kHz channels, 117950 as "117.95" on one of 50.
std::string MhzText(int khz, const host::RadioBand& band) {
    char text[16];
    // A step that is a multiple of 10 kHz never needs the third decimal.
    if (band.step_khz % 10 != 0)
        std::snprintf(text, sizeof text, "%d.%03d", khz / 1000, khz % 1000);
    else
        std::snprintf(text, sizeof text, "%d.%02d", khz / 1000, khz % 1000 / 10);
    return text;
}

}  // namespace

std::string BandText(const host::RadioBand& band) {
    // high_mhz is the last whole MHz included, so the top channel lies one step below the next:
    // 136 with 25 kHz steps gives 136975.
    return MhzText(band.low_mhz * 1000, band) + " to " + MhzText(band.high_mhz * 1000 + 1000 - band.step_khz, band);
}

std::optional<uint32_t> ParseFrequency(const std::string& input, const host::RadioBand& band, std::string* why) {
    std::string text = host::Trim(input);
    size_t point = text.find('.');
    // Without a point, find returns npos and substr takes the whole text.
    std::string whole = text.substr(0, point);
    std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    bool digits_only = !whole.empty();
    for (char c : whole + decimals) digits_only = digits_only && IsDigit(c);
    // The length limits also keep stoi within range. "121" passes, but "121." does not.
    if (!digits_only || whole.size() != 3 || decimals.size() > 3 || (point != std::string::npos && decimals.empty())) {
        *why = "'" + input + "' is not a frequency in MHz like 118.30";
        return std::nullopt;
    }
    size_t typed_decimals = decimals.size();
    // Padding on the right makes "5" into 500 kHz, not 5.
    decimals.resize(3, '0');
    int khz = std::stoi(whole) * 1000 + std::stoi(decimals);
    if (khz < band.low_mhz * 1000 || khz > band.high_mhz * 1000 + 1000 - band.step_khz) {
        *why = "'" + input + "' is outside the " + band.name + " band, " + BandText(band) + " MHz";
        return std::nullopt;
    }
    // Two decimals stand for the channel the radio shows so: 121.72 for 121.725.
    bool channel =
        khz % band.step_khz == 0 || (typed_decimals < 3 && host::bcd::ChannelKhz(khz, band.step_khz) - khz < 10);
    if (!channel) {
        // For 121.730 on 25 kHz steps the remainder is 5, so the message offers 121.725 and
        // 121.750.
        int below = khz - khz % band.step_khz;
        *why = "'" + input + "' is not a " + band.name + " channel: " + band.name + " tunes in " +
               std::to_string(band.step_khz) + " kHz steps; the nearest are " + MhzText(below, band) + " and " +
               MhzText(below + band.step_khz, band);
        return std::nullopt;
    }
    return host::bcd::FrequencyWord(khz);
}

std::optional<uint32_t> ParseCode(const std::string& input, std::string* why) {
    std::string text = host::Trim(input);
    bool good = text.size() == 4;
    for (char c : text) good = good && IsDigit(c);
    // The form is tested first so that stoi is not reached with text it cannot convert.
    if (!good || !host::bcd::IsCode(std::stoi(text))) {
        *why = "'" + input + "' is not a transponder code of four digits 0 to 7";
        return std::nullopt;
    }
    return host::bcd::CodeWord(std::stoi(text));
}

}  // namespace panelwindow
