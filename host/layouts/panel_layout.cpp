/*
 * Turns the text of a layout, or of a single setting, click or variable, into checked values, or
 * into a Failure that says what is wrong. ParseLayout has ReadIniLines cut the text into lines and
 * remembers the current section from one line to the next: a header changes it, and any other line
 * goes to LayoutLine, which picks the section's parser and stores the result in the PanelLayout.
 * The first failure ends the reading and is passed up, so a caller gets a complete layout or none.
 * The parsers of single values need no layout and can be called alone.
 */
#include "panel_layout.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <tuple>

#include "ini_lines.h"
#include "interface_names.h"
#include "text_file.h"
#include "text_utilities.h"
#include "whole_number.h"

namespace host {

namespace {

constexpr int kLargestPanel = 8192;  // pixels a side; more is a typing error

std::vector<std::string> Fields(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    std::string field;
    while (std::getline(stream, field, separator)) fields.push_back(Trim(field));
    // getline gives no field after a closing separator, so it is added here: "a.gau,10," counts as
    // three fields with the last one empty, and the missing number is then reported. Empty text
    // gives no fields at all.
    if (!text.empty() && text.back() == separator) fields.push_back("");
    return fields;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // be; hence the cast.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Coordinates and extents differ only in `low`: a position may be negative, a width or height
// starts at 1. The bounds also make the narrowing from long to int lossless.
Result<int> ParsePixels(const std::string& text, const char* what, long low) {
    Result<long> v =
        ParseWhole(text, {.what = what, .low = low, .high = kLargestPanel, .kind = "a whole number of pixels"});
    if (!v) return std::move(v).error();
    return int(*v);
}

Result<int> ParseCoordinate(const std::string& text, const char* what) {
    return ParsePixels(text, what, -kLargestPanel);
}

Result<int> ParseExtent(const std::string& text, const char* what) { return ParsePixels(text, what, 1); }

Result<GaugePlacement> ParsePlacement(const std::string& text) {
    std::vector<std::string> f = Fields(text, ',');
    // A width without a height, four fields, is refused here along with every other count, so the
    // indexes used below exist.
    if (f.size() != 3 && f.size() != 5)
        return Failure("expected 'module file, x, y' or 'module file, x, y, width, height', found " +
                       std::to_string(f.size()) + (f.size() == 1 ? " field" : " fields"));
    if (f[0].empty()) return Failure("the module file is missing");
    GaugePlacement placement{.module = f[0]};
    // Each row holds the field's index, its name for the message and the place its value goes.
    for (auto [field, what, into] : {std::tuple{1, "x", &placement.x}, std::tuple{2, "y", &placement.y}}) {
        Result<int> v = ParseCoordinate(f[field], what);
        if (!v) return std::move(v).error();
        *into = *v;
    }
    // Without a size in the line, width and height keep the defaults of GaugePlacement.
    if (f.size() == 3) return placement;
    for (auto [field, what, into] :
         {std::tuple{3, "width", &placement.width}, std::tuple{4, "height", &placement.height}}) {
        Result<int> v = ParseExtent(f[field], what);
        if (!v) return std::move(v).error();
        *into = *v;
    }
    return placement;
}

// Reads the value into the layout's setting when it is good.
template <typename T>
Status Setting(Result<T> value, std::optional<T>* into) {
    // A bad value leaves the setting as it was.
    if (!value) return std::move(value).error();
    *into = std::move(*value);
    return {};
}

// The key must come trimmed and in lower case, as LayoutLine passes it. A setting given twice
// keeps the later value, since each good one overwrites the last.
Status PanelSetting(const std::string& key, const std::string& value, PanelLayout* layout) {
    if (key == "frames") return Setting(ParseCount(value), &layout->frames);
    if (key == "bus") return Setting(ParseSwitch(value), &layout->bus);
    if (key == "background") return Setting(ParseBackground(value), &layout->background);
    if (key == "size") return Setting(ParseSize(value), &layout->size);
    return Failure("unknown setting '" + key + "' (known: frames, bus, background, size)");
}

// A real written in full, or nullopt when the text is not one; *beyond when
// it is too large for a real. Too small to tell from zero is taken as the
// zero it becomes.
std::optional<double> Real(const std::string& text, bool* beyond) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise be taken for this number's.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so anything left over, as in "12abc",
    // means that the text is not a number.
    if (*end) return std::nullopt;
    *beyond = errno == ERANGE && std::isinf(v);
    return v;
}

// "word:0x1850": a BCD word, set as it is.
Result<uint32_t> ParseWord(const std::string& digits) {
    // The sign is read apart: strtoull would turn -1 into a huge positive word.
    const char* number = digits.c_str() + (!digits.empty() && digits[0] == '-');
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose: 0x1850 is hexadecimal, 1850 decimal and 01850 stops at the 8,
    // because a leading 0 means octal.
    unsigned long long word = std::strtoull(number, &end, 0);
    if (end == number || *end)
        return Failure("word value '" + digits + "' is not a 32-bit unsigned number (e.g. word:0x1850)");
    // "-0" passes as 0, while "-1" is refused by its sign. The 64-bit type lets 0x100000000 be
    // seen as too large rather than cut to 0.
    if ((number != digits.c_str() && word != 0) || errno == ERANGE || word > 0xFFFFFFFFull)
        return Failure("word value " + digits + " is outside 0..0xFFFFFFFF");
    return uint32_t(word);
}

// "380" or "200..500", of the variable `token` as written.
Status ParseRealValue(const std::string& value, const std::string& token, VariableSetting* setting) {
    // For "200..500" dots is 3, so the text before it gives real = 200 and the text from position
    // 5 gives ramp_to = 500. For "380" dots is npos, the whole value is read and ramp_to stays
    // unset.
    size_t dots = value.find("..");
    bool beyond = false;
    std::optional<double> first = Real(Trim(value.substr(0, dots)), &beyond);
    if (!first)
        return Failure("value '" + value + "' of variable " + token +
                       " is not a number or a ramp FIRST..LAST (a BCD word is written word:0x1850)");
    if (beyond)
        return Failure("value " + value + " of variable " + token +
                       " is outside the range of a real (about -1.8e308..1.8e308)");
    setting->real = *first;
    if (dots == std::string::npos) return {};
    std::string last_text = Trim(value.substr(dots + 2));
    // 200...500 would read as a ramp to .500: a typing error, not a ramp to 0.5.
    if (!last_text.empty() && last_text[0] == '.')
        return Failure("ramp '" + value + "' of variable " + token +
                       " has more than two dots (write FIRST..LAST, e.g. 200..500)");
    // "200.." leaves an empty text here, which Real refuses, so a ramp needs both ends.
    std::optional<double> last = Real(last_text, &beyond);
    if (!last)
        return Failure("ramp '" + value + "' of variable " + token +
                       " does not end in a number (write FIRST..LAST, e.g. 200..500)");
    if (beyond)
        return Failure("ramp " + value + " of variable " + token +
                       " ends outside the range of a real (about -1.8e308..1.8e308)");
    setting->ramp_to = *last;
    return {};
}

}  // namespace

Result<VariableSetting> ParseVariableSetting(const std::string& text) {
    size_t equals = text.find('=');
    if (equals == std::string::npos) return Failure("expected TOKEN=VALUE, found '" + text + "'");
    std::string token = Trim(text.substr(0, equals)), value = Trim(text.substr(equals + 1));
    // Base 0 makes 0x10 and 16 the same token. The upper bound still fits a long of 32 bits, as on
    // Windows.
    Result<long> number = ParseWhole(token, {.what = "variable token",
                                             .low = 1,
                                             .high = 0x7FFFFFFF,
                                             .kind = "a positive whole number (decimal, or hexadecimal as 0x...)",
                                             .range = "1..0x7FFFFFFF",
                                             .base = 0});
    if (!number) return std::move(number).error();
    VariableSetting setting{.token = uint32_t(*number)};
    bool word = Lower(value).rfind("word:", 0) == 0;
    // Tested before either parser runs, so that "word:0x10..0x20" and "10..word:0x20" both get
    // this explanation instead of a complaint about a malformed number.
    if (value.find("..") != std::string::npos && Lower(value).find("word:") != std::string::npos)
        return Failure("variable " + token + ": a BCD word cannot ramp ('" + value +
                       "'); its values in between would not be BCD. Ramp a real, or set the word alone");
    if (word) {
        // 5 is the length of "word:"; blanks after the colon are allowed.
        Result<uint32_t> bcd = ParseWord(Trim(value.substr(5)));
        if (!bcd) return std::move(bcd).error();
        setting.is_word = true;
        setting.word = *bcd;
        return setting;
    }
    if (Status real = ParseRealValue(value, token, &setting); !real) return std::move(real).error();
    return setting;
}

Result<ClickRequest> ParseClick(const std::string& text) {
    ClickRequest click;
    std::string rest = text;
    size_t colon = text.find(':');
    // "2:120,80,right" gives gauge "2", x 120, y 80 and the flag of the right button. Without a
    // colon the gauge keeps its default and the whole text is read as the position.
    if (colon != std::string::npos) {
        click.gauge = Trim(text.substr(0, colon));
        rest = text.substr(colon + 1);
        if (click.gauge.empty()) return Failure("no gauge before ':' in click '" + text + "'");
    }
    std::vector<std::string> f = Fields(rest, ',');
    if (f.size() != 2 && f.size() != 3) return Failure("expected a click as [GAUGE:]X,Y[,KIND], found '" + text + "'");
    for (auto [field, what, into] : {std::tuple{0, "click x", &click.x}, std::tuple{1, "click y", &click.y}}) {
        Result<int> v = ParseCoordinate(f[field], what);
        if (!v) return std::move(v).error();
        *into = *v;
    }
    const ClickKind* kind = ClickKindNamed(f.size() == 3 ? Lower(f[2]) : "left");
    // The message reads f[2], which exists only when a kind was written, so "left" must remain a
    // name that ClickKindNamed knows.
    if (!kind) return Failure("click kind '" + f[2] + "' is not left, right, middle or drag");
    click.kind = kind->flag;
    return click;
}

Result<uint32_t> ParseBackground(const std::string& text) {
    std::string value = Lower(Trim(text));
    if (value == "transparent") return 0u;
    if (!value.empty() && value[0] == '#') value.erase(0, 1);
    char* end = nullptr;
    unsigned long rgb = value.size() == 6 ? std::strtoul(value.c_str(), &end, 16) : 0;
    // The length is tested first because `end` is still null when strtoul was not called.
    if (value.size() != 6 || *end)
        return Failure("background '" + text + "' is not RRGGBB in hexadecimal or 'transparent'");
    // Red and blue change places and the top byte becomes 0xFF, opaque: FF8000 turns into
    // 0xFF0080FF, with red in the lowest byte. "transparent" above is the one value whose top byte
    // is 0.
    return uint32_t(0xFF000000u | (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

Result<bool> ParseSwitch(const std::string& text) {
    std::string value = Lower(Trim(text));
    if (value == "on" || value == "off") return value == "on";
    return Failure("'" + text + "' is neither on nor off");
}

Result<int> ParseCount(const std::string& text) {
    Result<long> v = ParseWhole(Trim(text), {.what = "frame count", .low = 0, .high = 1000000});
    if (!v) return std::move(v).error();
    return int(*v);
}

Result<double> ParseSeconds(const std::string& text) {
    std::string t = Trim(text);
    char* end = nullptr;
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // Written as a negated range so that "nan", which strtod accepts, is refused too: its
    // comparisons are false. The empty test comes first, as `end` is null then.
    if (t.empty() || *end || !(v > 0 && v <= 3600))
        return Failure("time limit '" + text + "' is not a number of seconds above 0 and at most 3600");
    return v;
}

Result<std::pair<int, int>> ParseSize(const std::string& text) {
    // A comma anywhere makes it the separator, otherwise it is 'x'; lowering the text first lets
    // "640X480" be cut as well.
    std::vector<std::string> f = Fields(Lower(text), text.find(',') != std::string::npos ? ',' : 'x');
    if (f.size() != 2) return Failure("size '" + text + "' is not WIDTHxHEIGHT");
    Result<int> width = ParseExtent(f[0], "width");
    if (!width) return std::move(width).error();
    Result<int> height = ParseExtent(f[1], "height");
    if (!height) return std::move(height).error();
    return std::pair{*width, *height};
}

namespace {

// One line of a section, into the layout.
Status LayoutLine(const std::string& section, const std::string& line, int number, PanelLayout* layout) {
    if (section.empty()) return Failure("'" + line + "' stands before any [section]");
    if (section == "panel") {
        size_t equals = line.find('=');
        if (equals == std::string::npos) return Failure("expected 'setting = value', found '" + line + "'");
        return PanelSetting(Lower(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)), layout);
    }
    if (section == "gauges") {
        Result<GaugePlacement> placement = ParsePlacement(line);
        if (!placement) return std::move(placement).error();
        // WithGauges finds the gauge's line again by this number. It counts from 1, which leaves 0
        // to mark a gauge that is not in the text yet.
        placement->line = number;
        layout->gauges.push_back(*placement);
    } else if (section == "variables") {
        Result<VariableSetting> setting = ParseVariableSetting(line);
        if (!setting) return std::move(setting).error();
        layout->variables.push_back(*setting);
    } else {
        // Only clicks can get here, because SectionHeader admits just four names; a fifth section
        // needs its own branch above, or its lines would be read as clicks.
        Result<ClickRequest> click = ParseClick(line);
        if (!click) return std::move(click).error();
        layout->clicks.push_back(*click);
    }
    return {};
}

// "[gauges]" -> "gauges".
Result<std::string> SectionHeader(const std::string& line) {
    if (line.back() != ']') return Failure("section header '" + line + "' has no closing ']'");
    // The line starts with '[' and ends with ']', so it has at least two characters and the length
    // cannot wrap. "[]" gives an empty name, which is refused below.
    std::string section = Lower(Trim(line.substr(1, line.size() - 2)));
    if (section != "panel" && section != "gauges" && section != "variables" && section != "clicks")
        return Failure("unknown section [" + section + "] (known: panel, gauges, variables, clicks)");
    return section;
}

}  // namespace

Result<PanelLayout> ParseLayout(const std::string& text, const std::string& name) {
    PanelLayout layout;
    std::string section;
    Status read = ReadIniLines(text, name, [&](const std::string& line, int number) -> Status {
        // front() needs a line that is not empty, which holds because ReadIniLines skips blank
        // ones.
        if (line.front() != '[') return LayoutLine(section, line, number, &layout);
        Result<std::string> header = SectionHeader(line);
        if (!header) return std::move(header).error();
        section = *header;
        return {};
    });
    if (!read) return std::move(read).error();
    // WithGauges relies on this: it takes the last gauge of a parsed layout without checking that
    // there is one.
    if (layout.gauges.empty())
        return Failure(name + ": no gauge placed (a [gauges] section with lines 'module file, x, y')");
    return layout;
}

Result<PanelLayout> ReadLayout(const std::string& path) {
    Result<std::string> text = ReadTextFile(path);
    if (!text) return std::move(text).error();
    // The path also serves as the name that opens the messages, as in "PATH:LINE: what is wrong".
    Result<PanelLayout> layout = ParseLayout(*text, path);
    if (layout) layout->path = path;
    return layout;
}

}  // namespace host
