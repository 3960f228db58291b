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
#include <vector>

namespace host {

struct GaugePlacement {
    std::string module;  // as written; resolved against the layout's folder and the module folder
    int x = 0, y = 0;
    int width = 0, height = 0;  // 0: the background bitmap's size
    int line = 0;               // where it was written, for messages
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

// Reads a layout file. false and *error as "file:line: what is wrong".
bool ReadLayout(const std::string& path, PanelLayout* layout, std::string* error);
// The same from text already in memory; `name` stands for the file in messages.
bool ParseLayout(const std::string& text, const std::string& name, PanelLayout* layout, std::string* error);

// The pieces shared with the command line; false and *why on a bad value.
bool ParseVariableSetting(const std::string& text, VariableSetting* setting,
                          std::string* why);                                         // "146=380", "146=200..500"
bool ParseClick(const std::string& text, ClickRequest* click, std::string* why);     // "XPDR_ORNAK: 60, 50, left"
bool ParseBackground(const std::string& text, uint32_t* colour, std::string* why);   // "1e2126", "transparent"
bool ParseSwitch(const std::string& text, bool* on, std::string* why);               // "on", "off"
bool ParseCount(const std::string& text, int* count, std::string* why);              // 0 and up
bool ParseSize(const std::string& text, int* width, int* height, std::string* why);  // "800x600" or "800, 600"
bool ParseSeconds(const std::string& text, double* seconds, std::string* why);       // "2.5", above 0

}  // namespace host
