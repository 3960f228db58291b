/*
 * Turns a requested face into a cached GDI font, and text set in it into a coverage mask. FontFor
 * looks the request up in the table, has the mapped family loaded, creates the font and, if the
 * family was not found, reports what GDI chose instead. What was loaded, reported and created is
 * remembered in statics for the life of the process, and the drawing surface is shared too; none
 * of it is locked, so calls must not overlap across threads.
 */
#include "fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "executable_folder.h"
#include "wide_text.h"

namespace host {

namespace {

// The family name is also the key under which MakeAvailable and NameMissing remember their
// answers, so rows sharing a family share one search and one notice.
constexpr FontMapping kFontTable[] = {
    {"Arial", "Liberation Sans", "Liberation Sans", "Liberation Sans", "LiberationSans-Regular.ttf",
     "LiberationSans-Bold.ttf", "/usr/share/fonts/truetype/liberation", 0.0},
    {"Courier New", "Liberation Mono", "Liberation Mono", "Liberation Mono", "LiberationMono-Regular.ttf",
     "LiberationMono-Bold.ttf", "/usr/share/fonts/truetype/liberation", 0.0},
    {"Quartz", "DSEG7 Classic", "DSEG7 Classic-Regular", "DSEG7 Classic-Bold", "DSEG7Classic-Regular.ttf",
     "DSEG7Classic-Bold.ttf", "/usr/share/fonts/truetype/dseg", 0.45},
};

int CALLBACK NoteFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool FaceListed(const char* face) {
    LOGFONTA wanted{};
    // With this value the enumeration covers every character set, so the face is found whichever
    // it supports.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    HDC dc = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExA(dc, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// Both of the family's files from `folder`, for this process only; false
// unless the regular face loaded.
bool LoadFrom(const std::string& folder, const FontMapping& mapping) {
    // The call returns the number of fonts added, so 0 means failure. The bold file's result below
    // is not checked: the family counts as available without it.
    if (AddFontResourceExW(Wide(folder + "\\" + mapping.regular_file).c_str(), FR_PRIVATE, nullptr) == 0) return false;
    AddFontResourceExW(Wide(folder + "\\" + mapping.bold_file).c_str(), FR_PRIVATE, nullptr);
    return true;
}

// Wine shows the Linux file system as drive Z:.
std::string AsWineSees(const char* linux_folder) {
    std::string path = std::string("Z:") + linux_folder;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Makes a mapped family available once; false if it was found nowhere.
bool MakeAvailable(const FontMapping& mapping) {
    static std::map<std::string, bool> available;
    auto known = available.find(mapping.family);
    if (known != available.end()) return known->second;
    // The search stops at the first place that succeeds, so a family in the tool's own folder is
    // not loaded again from elsewhere. Failure is remembered as well: a font installed later goes
    // unnoticed until the process restarts.
    bool found = LoadFrom(ExecutableFolder() + "\\" + kFontFolder, mapping) || FaceListed(mapping.family) ||
                 LoadFrom(AsWineSees(mapping.linux_folder), mapping);
    available[mapping.family] = found;
    return found;
}

// GDI tells the face it really chose only for a font selected into a device context. The old
// object goes back before the context is deleted, and the font stays the caller's.
std::string FaceOf(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    return face;
}

FontNotice font_notice = nullptr;

// Says once per family that it is missing, and what the system draws instead.
void NameMissing(const FontMapping& mapping, HFONT substitute) {
    static std::map<std::string, bool> named;
    if (named[mapping.family]) return;
    named[mapping.family] = true;
    std::string instead = FaceOf(substitute);
    char notice[1024];
    std::snprintf(notice, sizeof notice,
                  "host: font \"%s\" (for \"%s\") is not in %s\\%s, among the system's fonts or in %s; "
                  "its text is drawn in %s instead",
                  mapping.family, mapping.requested, ExecutableFolder().c_str(), kFontFolder, mapping.linux_folder,
                  instead.empty() ? "no face at all, so it may not show" : ("\"" + instead + "\"").c_str());
    if (font_notice)
        font_notice(notice);
    else
        SayFontNoticeOnce(notice);
}

}  // namespace

// Affects later notices only; a family already named is not named again to the new receiver. Null
// restores stderr.
void SendFontNoticesTo(FontNotice notice) { font_notice = notice; }

void SayFontNoticeOnce(const std::string& notice) {
    static std::set<std::string> said;
    // Compared by whole text, so the same family with a different substitute is printed again.
    if (!said.insert(notice).second) return;
    std::fprintf(stderr, "%s\n", notice.c_str());
    std::fflush(stderr);
}

namespace {

HFONT Create(const char* face, int32_t weight, uint32_t charset, int height, int width) {
    // A positive height asks for the full character cell, where a negative one would exclude
    // internal leading. Width 0 leaves the proportions to GDI.
    return CreateFontA(height, width, 0, 0, weight, FALSE, FALSE, FALSE, BYTE(charset), OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
}

int AverageWidth(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return metrics.tmAveCharWidth;
}

// One device context and DIB, grown as needed, for every text the host draws.
struct Rasterizer {
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    uint32_t* bits = nullptr;
    int width = 0, height = 0;

    void Reserve(int w, int h) {
        if (!dc) {
            dc = CreateCompatibleDC(nullptr);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 255, 255));
        }
        // Each side only grows: 200 x 20 followed by 50 x 60 gives 200 x 60. Rows are therefore
        // `width` pixels apart, often more than the caller asked for.
        if (w <= width && h <= height) return;
        width = std::max(w, width);
        height = std::max(h, height);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* new_bits = nullptr;
        HBITMAP new_dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &new_bits, nullptr, 0);
        // The new bitmap is selected first because GDI will not delete one still selected.
        // Pointers into the old bits are dead after this.
        HGDIOBJ previous = SelectObject(dc, new_dib);
        if (!old_bitmap) old_bitmap = previous;
        if (dib) DeleteObject(dib);
        dib = new_dib;
        bits = static_cast<uint32_t*>(new_bits);
    }
};

}  // namespace

void MakeMappedFontsAvailable() {
    for (const FontMapping& m : kFontTable) MakeAvailable(m);
}

const FontMapping* MappingFor(const std::string& requested) {
    for (const FontMapping& m : kFontTable)
        if (lstrcmpiA(m.requested, requested.c_str()) == 0) return &m;
    return nullptr;
}

HFONT FontFor(const std::string& requested, int32_t weight, uint32_t charset, int height, double x_stretch) {
    using Key = std::tuple<std::string, int32_t, uint32_t, int, double>;
    // Handles are handed out again on later calls, so callers must not delete them.
    static std::map<Key, HFONT> fonts;
    Key key{requested, weight, charset, height, x_stretch};
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;

    const FontMapping* mapping = MappingFor(requested);
    // Loading has to come before Create, or GDI would settle on a substitute that then stays
    // cached.
    bool missing = mapping && !MakeAvailable(*mapping);
    const char* face = !mapping ? requested.c_str() : weight >= kBoldFrom ? mapping->bold_face : mapping->regular_face;
    int width = 0;
    if (mapping && mapping->width_ratio > 0) {
        // A ratio of 0.45 at height 40, unstretched, gives cells 18 pixels wide.
        width = int(std::lround(mapping->width_ratio * height * x_stretch));
    } else if (std::fabs(x_stretch - 1.0) > 1e-6) {
        // GDI takes a width in pixels, not a factor, so the unstretched font is measured first: an
        // average of 9 stretched by 1.5 becomes 14.
        HFONT natural = Create(face, weight, charset, height, 0);
        width = int(std::lround(AverageWidth(natural) * x_stretch));
        DeleteObject(natural);
    }
    HFONT font = Create(face, weight, charset, height, std::max(width, 0));
    // Reported only now because the substitute's name is read from the created font.
    if (missing) NameMissing(*mapping, font);
    fonts.emplace(key, font);
    return font;
}

std::string SelectedFace(const std::string& requested, int32_t weight, uint32_t charset) {
    return FaceOf(FontFor(requested, weight, charset, 20, 1.0));
}

void RasterizeText(HFONT font, const std::string& text, int width, int height, uint8_t* mask) {
    static Rasterizer r;
    if (width <= 0 || height <= 0) return;
    r.Reserve(width, height);
    // The surface still holds the last text; only the box about to be used is cleared.
    for (int y = 0; y < height; ++y) std::memset(r.bits + size_t(y) * r.width, 0, size_t(width) * 4);
    HGDIOBJ old_font = SelectObject(r.dc, font);
    RECT box{0, 0, width, height};
    // Text is cut at the box, and NOPREFIX draws an ampersand as itself instead of underlining the
    // next letter.
    DrawTextA(r.dc, text.data(), int(text.size()), &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(r.dc, old_font);
    // GDI may batch its drawing, so it must be flushed before the bits are read directly.
    GdiFlush();
    // White text on black: any channel is the coverage (the largest, should
    // the platform render with sub-pixel colour).
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = r.bits + size_t(y) * r.width;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            mask[size_t(y) * width + x] = uint8_t(std::max({p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF}));
        }
    }
}

}  // namespace host
