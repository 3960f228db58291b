// The faces the gauges name and what the host draws them with. The gauges ask
// for faces this machine may lack; the table maps each to a free face of the
// same metrics or look. The face's files are looked for in a fonts folder
// beside the tool first (the workbench archive carries them there), then among
// the system's fonts, and last in the Linux system's font folder, as Wine sees
// it. A face found nowhere is named once on stderr, with what is drawn instead.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace host {

struct FontMapping {
    const char* requested;  // as a string element names it
    const char* family;     // what the host draws with
    // Names that select the family's regular and bold faces. A family with
    // lighter faces too (the seven-segment one) is asked by its face names,
    // or GDI may pick a light face for a normal weight.
    const char* regular_face;
    const char* bold_face;
    const char* regular_file;  // file names, in the fonts folder beside the tool
    const char* bold_file;
    const char* linux_folder;  // where Debian's package puts them
    // Width of a character cell as a fraction of its height; 0 keeps the
    // family's own proportions. Seven-segment faces are wider than the narrow
    // display face the gauges were drawn for.
    double width_ratio;
};

// Weights from this one up are drawn with the bold face.
constexpr int32_t kBoldFrom = 600;

// The folder beside the tool that the faces' files are looked for in first.
constexpr char kFontFolder[] = "fonts";

// Makes every mapped family available now rather than when a string first
// needs it. A window calls it before it makes its controls: on a system with
// no fonts of its own (a bare Wine prefix) the controls' text needs a face to
// fall back on.
void MakeMappedFontsAvailable();

// Where the word that a family is missing goes: to stderr, unless a process
// that draws for another (a runner) hands it on, so that its host says it
// once however many of its runners drew with the family.
using FontNotice = void (*)(const std::string& notice);
void SendFontNoticesTo(FontNotice notice);
// What a host does with a notice a runner handed on: stderr, once a text.
void SayFontNoticeOnce(const std::string& notice);

// The mapping for a requested face, or nullptr when the face is drawn as named.
const FontMapping* MappingFor(const std::string& requested);

// A font for a string element: the requested face (mapped through the table),
// weight and character set, with character cells `height` pixels high and
// stretched horizontally by x_stretch (a placement scaled unevenly). Created
// once per distinct request and kept for the life of the process.
HFONT FontFor(const std::string& requested, int32_t weight, uint32_t charset, int height, double x_stretch);

// The face GDI actually selects for a request: what the drawn text is set in.
std::string SelectedFace(const std::string& requested, int32_t weight, uint32_t charset);

// Text drawn with a font at the top left of a width x height box, as coverage
// (0 to 255 per pixel, anti-aliased), written into mask (width x height bytes).
void RasterizeText(HFONT font, const std::string& text, int width, int height, uint8_t* mask);

}  // namespace host
