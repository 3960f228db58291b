// The panel layout file: which modules stand where on the panel, and the
// variable values, clicks and run length to draw it with. INI-style:
//
//   [panel]       frames = 30, bus = on|off, background = RRGGBB|transparent,
//                 size = WIDTH, HEIGHT (default: just around the gauges)
//   [gauges]      module file, x, y[, width, height]     one line per gauge
//   [variables]   TOKEN = REAL, TOKEN = FIRST..LAST (a real ramping over the
//                 run's frames) or TOKEN = word:INTEGER (a BCD word)
//   [clicks]      [GAUGE:] X, Y[, left|right|middle|drag]
//
// ';' or '#' starts a comment. A click without a gauge is in panel pixels;
// with one (its module name, or its number in [gauges] from 1) in that
// gauge's pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "result.h"

namespace host {

struct GaugePlacement {
    std::string module;  // as written; resolved against the layout's folder and the module folder
    int x = 0, y = 0;
    int width = 0, height = 0;  // 0: the background bitmap's size
    int line = 0;               // where it was written, for messages; 0 for one not read from a file
    bool operator==(const GaugePlacement&) const = default;
};

struct VariableSetting {
    uint32_t token = 0;
    bool is_word = false;
    double real = 0;
    uint32_t word = 0;
    // A real written FIRST..LAST: it ramps from `real` at the run's first
    // frame to this at its last.
    std::optional<double> ramp_to;
};

struct ClickRequest {
    std::string gauge;  // "" for panel pixels
    int x = 0, y = 0;
    uint32_t kind = 0;  // an event-flag bit (kLeftClick...)
    // A child mouse area of the gauge named, by its place in the gauge's
    // list as --describe numbers it (the parent is 0), clicked where the
    // tools that study a gauge click it instead of at x, y; 0 for none.
    int area = 0;
};

struct PanelLayout {
    std::string path;  // the file read, "" for a layout built from arguments
    std::vector<GaugePlacement> gauges;
    std::vector<VariableSetting> variables;
    std::vector<ClickRequest> clicks;
    std::optional<int> frames;
    std::optional<bool> bus;
    std::optional<uint32_t> background;  // 0xAABBGGRR, premultiplied
    std::optional<std::pair<int, int>> size;
};

// Reads a layout file; an Error as "file:line: what is wrong".
Result<PanelLayout> ReadLayout(const std::string& path);
// The same from text already in memory; `name` stands for the file in
// messages. The layout's path is left "".
Result<PanelLayout> ParseLayout(const std::string& text, const std::string& name);

// The pieces shared with the command line; an Error says why a value is bad.
Result<VariableSetting> ParseVariableSetting(const std::string& text);  // "146=380", "146=200..500"
Result<ClickRequest> ParseClick(const std::string& text);               // "XPDR_ORNAK: 60, 50, left"
Result<uint32_t> ParseBackground(const std::string& text);              // "1e2126", "transparent"
Result<bool> ParseSwitch(const std::string& text);                      // "on", "off"
Result<int> ParseCount(const std::string& text);                        // 0 and up
Result<std::pair<int, int>> ParseSize(const std::string& text);         // "800x600" or "800, 600"
Result<double> ParseSeconds(const std::string& text);                   // "2.5", above 0

}  // namespace host
