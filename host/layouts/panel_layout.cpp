#include "panel_layout.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "interface_names.h"
#include "text_file.h"
#include "whole_number.h"

namespace host {

namespace {

constexpr int kLargestPanel = 8192;  // pixels a side; more is a typing error

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Fields(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    std::string field;
    while (std::getline(stream, field, separator)) fields.push_back(Trim(field));
    if (!text.empty() && text.back() == separator) fields.push_back("");
    return fields;
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ParseCoordinate(const std::string& text, const char* what, int* value, std::string* why) {
    long v;
    if (!ParseBoundedWhole(text, what, -kLargestPanel, kLargestPanel, " of pixels", &v, why)) return false;
    *value = int(v);
    return true;
}

bool ParseExtent(const std::string& text, const char* what, int* value, std::string* why) {
    long v;
    if (!ParseBoundedWhole(text, what, 1, kLargestPanel, " of pixels", &v, why)) return false;
    *value = int(v);
    return true;
}

bool ParsePlacement(const std::string& text, GaugePlacement* placement, std::string* why) {
    std::vector<std::string> f = Fields(text, ',');
    if (f.size() != 3 && f.size() != 5) {
        *why = "expected 'module file, x, y' or 'module file, x, y, width, height', found " + std::to_string(f.size()) +
               (f.size() == 1 ? " field" : " fields");
        return false;
    }
    if (f[0].empty()) {
        *why = "the module file is missing";
        return false;
    }
    placement->module = f[0];
    if (!ParseCoordinate(f[1], "x", &placement->x, why) || !ParseCoordinate(f[2], "y", &placement->y, why))
        return false;
    if (f.size() == 5)
        return ParseExtent(f[3], "width", &placement->width, why) &&
               ParseExtent(f[4], "height", &placement->height, why);
    return true;
}

bool PanelSetting(const std::string& key, const std::string& value, PanelLayout* layout, std::string* why) {
    if (key == "frames") {
        int frames;
        if (!ParseCount(value, &frames, why)) return false;
        layout->frames = frames;
    } else if (key == "bus") {
        bool on;
        if (!ParseSwitch(value, &on, why)) return false;
        layout->bus = on;
    } else if (key == "background") {
        uint32_t colour;
        if (!ParseBackground(value, &colour, why)) return false;
        layout->background = colour;
    } else if (key == "size") {
        int width, height;
        if (!ParseSize(value, &width, &height, why)) return false;
        layout->size = {width, height};
    } else {
        *why = "unknown setting '" + key + "' (known: frames, bus, background, size)";
        return false;
    }
    return true;
}

}  // namespace

bool ParseVariableSetting(const std::string& text, VariableSetting* setting, std::string* why) {
    size_t equals = text.find('=');
    if (equals == std::string::npos) {
        *why = "expected TOKEN=VALUE, found '" + text + "'";
        return false;
    }
    std::string token = Trim(text.substr(0, equals)), value = Trim(text.substr(equals + 1));
    long number;
    switch (ParseWhole(token, 1, 0x7FFFFFFF, &number, 0)) {
    case WholeFault::kNone: break;
    case WholeFault::kNotANumber:
        *why = "variable token '" + token + "' is not a positive whole number (decimal, or hexadecimal as 0x...)";
        return false;
    case WholeFault::kOutOfRange: *why = "variable token " + token + " is outside 1..0x7FFFFFFF"; return false;
    }
    setting->token = uint32_t(number);
    char* end = nullptr;
    errno = 0;
    size_t dots = value.find("..");
    if (dots != std::string::npos && Lower(value).find("word:") != std::string::npos) {
        *why = "variable " + token + ": a BCD word cannot ramp ('" + value +
               "'); its values in between would not be BCD. Ramp a real, or set the word alone";
        return false;
    }
    if (Lower(value).rfind("word:", 0) == 0) {
        std::string digits = Trim(value.substr(5));
        // The sign is read apart: strtoull would turn -1 into a huge positive word.
        const char* number = digits.c_str() + (!digits.empty() && digits[0] == '-');
        unsigned long long word = std::strtoull(number, &end, 0);
        if (end == number || *end) {
            *why = "word value '" + digits + "' is not a 32-bit unsigned number (e.g. word:0x1850)";
            return false;
        }
        if ((number != digits.c_str() && word != 0) || errno == ERANGE || word > 0xFFFFFFFFull) {
            *why = "word value " + digits + " is outside 0..0xFFFFFFFF";
            return false;
        }
        setting->is_word = true;
        setting->word = uint32_t(word);
        return true;
    }
    std::string first = Trim(value.substr(0, dots));
    double real = first.empty() ? 0 : std::strtod(first.c_str(), &end);
    if (first.empty() || *end) {
        *why = "value '" + value + "' of variable " + token +
               " is not a number or a ramp FIRST..LAST (a BCD word is written word:0x1850)";
        return false;
    }
    // Too small to tell from zero is taken as the zero it becomes; too large is not.
    if (errno == ERANGE && std::isinf(real)) {
        *why = "value " + value + " of variable " + token + " is outside the range of a real (about -1.8e308..1.8e308)";
        return false;
    }
    setting->is_word = false;
    setting->real = real;
    setting->ramp_to.reset();
    if (dots == std::string::npos) return true;
    std::string last = Trim(value.substr(dots + 2));
    // 200...500 would read as a ramp to .500: a typing error, not a ramp to 0.5.
    if (!last.empty() && last[0] == '.') {
        *why =
            "ramp '" + value + "' of variable " + token + " has more than two dots (write FIRST..LAST, e.g. 200..500)";
        return false;
    }
    errno = 0;
    double last_real = last.empty() ? 0 : std::strtod(last.c_str(), &end);
    if (last.empty() || *end) {
        *why = "ramp '" + value + "' of variable " + token +
               " does not end in a number (write FIRST..LAST, e.g. 200..500)";
        return false;
    }
    if (errno == ERANGE && std::isinf(last_real)) {
        *why =
            "ramp " + value + " of variable " + token + " ends outside the range of a real (about -1.8e308..1.8e308)";
        return false;
    }
    setting->ramp_to = last_real;
    return true;
}

bool ParseClick(const std::string& text, ClickRequest* click, std::string* why) {
    std::string rest = text;
    size_t colon = text.find(':');
    click->gauge.clear();
    if (colon != std::string::npos) {
        click->gauge = Trim(text.substr(0, colon));
        rest = text.substr(colon + 1);
        if (click->gauge.empty()) {
            *why = "no gauge before ':' in click '" + text + "'";
            return false;
        }
    }
    std::vector<std::string> f = Fields(rest, ',');
    if (f.size() != 2 && f.size() != 3) {
        *why = "expected a click as [GAUGE:]X,Y[,KIND], found '" + text + "'";
        return false;
    }
    if (!ParseCoordinate(f[0], "click x", &click->x, why) || !ParseCoordinate(f[1], "click y", &click->y, why))
        return false;
    const ClickKind* kind = ClickKindNamed(f.size() == 3 ? Lower(f[2]) : "left");
    if (!kind) {
        *why = "click kind '" + f[2] + "' is not left, right, middle or drag";
        return false;
    }
    click->kind = kind->flag;
    return true;
}

bool ParseBackground(const std::string& text, uint32_t* colour, std::string* why) {
    std::string value = Lower(Trim(text));
    if (value == "transparent") {
        *colour = 0;
        return true;
    }
    if (!value.empty() && value[0] == '#') value.erase(0, 1);
    char* end = nullptr;
    unsigned long rgb = value.size() == 6 ? std::strtoul(value.c_str(), &end, 16) : 0;
    if (value.size() != 6 || *end) {
        *why = "background '" + text + "' is not RRGGBB in hexadecimal or 'transparent'";
        return false;
    }
    *colour = 0xFF000000u | (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    return true;
}

bool ParseSwitch(const std::string& text, bool* on, std::string* why) {
    std::string value = Lower(Trim(text));
    if (value == "on" || value == "off") {
        *on = value == "on";
        return true;
    }
    *why = "'" + text + "' is neither on nor off";
    return false;
}

bool ParseCount(const std::string& text, int* count, std::string* why) {
    long v;
    if (!ParseBoundedWhole(Trim(text), "frame count", 0, 1000000, "", &v, why)) return false;
    *count = int(v);
    return true;
}

bool ParseSeconds(const std::string& text, double* seconds, std::string* why) {
    std::string t = Trim(text);
    char* end = nullptr;
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    if (t.empty() || *end || !(v > 0 && v <= 3600)) {
        *why = "time limit '" + text + "' is not a number of seconds above 0 and at most 3600";
        return false;
    }
    *seconds = v;
    return true;
}

bool ParseSize(const std::string& text, int* width, int* height, std::string* why) {
    std::vector<std::string> f = Fields(Lower(text), text.find(',') != std::string::npos ? ',' : 'x');
    if (f.size() != 2) {
        *why = "size '" + text + "' is not WIDTHxHEIGHT";
        return false;
    }
    return ParseExtent(f[0], "width", width, why) && ParseExtent(f[1], "height", height, why);
}

bool ParseLayout(const std::string& text, const std::string& name, PanelLayout* layout, std::string* error) {
    // Notepad may save with a byte-order mark: UTF-8's is skipped (line ends,
    // CRLF or LF, are trimmed with the blanks); UTF-16 is not text we read.
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
        *error = name + ": saved as UTF-16; save it as UTF-8 or ANSI text";
        return false;
    }
    std::stringstream stream(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string raw, section;
    int number = 0;
    auto fail = [&](const std::string& why) {
        *error = name + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(stream, raw)) {
        ++number;
        std::string line = Trim(raw.substr(0, raw.find_first_of(";#")));
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']') return fail("section header '" + line + "' has no closing ']'");
            section = Lower(Trim(line.substr(1, line.size() - 2)));
            if (section != "panel" && section != "gauges" && section != "variables" && section != "clicks")
                return fail("unknown section [" + section + "] (known: panel, gauges, variables, clicks)");
            continue;
        }
        std::string why;
        if (section.empty()) return fail("'" + line + "' stands before any [section]");
        if (section == "panel") {
            size_t equals = line.find('=');
            if (equals == std::string::npos) return fail("expected 'setting = value', found '" + line + "'");
            if (!PanelSetting(Lower(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)), layout, &why))
                return fail(why);
        } else if (section == "gauges") {
            GaugePlacement placement;
            if (!ParsePlacement(line, &placement, &why)) return fail(why);
            placement.line = number;
            layout->gauges.push_back(placement);
        } else if (section == "variables") {
            VariableSetting setting;
            if (!ParseVariableSetting(line, &setting, &why)) return fail(why);
            layout->variables.push_back(setting);
        } else {
            ClickRequest click;
            if (!ParseClick(line, &click, &why)) return fail(why);
            layout->clicks.push_back(click);
        }
    }
    if (layout->gauges.empty()) {
        *error = name + ": no gauge placed (a [gauges] section with lines 'module file, x, y')";
        return false;
    }
    return true;
}

bool ReadLayout(const std::string& path, PanelLayout* layout, std::string* error) {
    std::string text;
    if (!ReadTextFile(path, &text, error)) return false;
    layout->path = path;
    return ParseLayout(text, path, layout, error);
}

}  // namespace host
