/*
 * Reads a module's symbol text and finds the function and source line an offset falls in.
 * ParseModuleSymbols checks two fixed lines, then has ReadRow append each further row to the
 * functions or the lines. ReadRow refuses rows out of order, which keeps both lists sorted by
 * start; FindSymbol's binary searches depend on that. DescribePlace words the result for a
 * message.
 */
#include "module_symbols.h"

#include <algorithm>

#include "text_utilities.h"

namespace host {

namespace {

constexpr std::string_view kFirstLine = "gauge symbols 1";
constexpr std::string_view kModuleField = "module ";
// Longer names are no one's function: the longest C++ names the gauges make
// are a few hundred characters.
constexpr size_t kLongestName = 4096;

// The next space-separated field of `rest`, taken off it.
std::string_view NextField(std::string_view& rest) {
    // Two spaces in a row give an empty field, which ParseNumber refuses. Whatever is left after
    // the last field taken keeps its spaces, so names may contain them.
    size_t end = rest.find(' ');
    std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

std::optional<uint32_t> ParseNumber(std::string_view text, int base) {
    // The length limit keeps the sum far inside 64 bits. Eight hexadecimal digits always fit 32
    // bits, but ten decimal ones may not: "4294967296" passes here and is refused at the end.
    if (text.empty() || text.size() > (base == 16 ? 8u : 10u)) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'                 ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
    }
    if (value > UINT32_MAX) return std::nullopt;
    return uint32_t(value);
}

// Capital digits are refused, so a digest has just one spelling.
bool IsDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A name to print: not empty, not too long, and no control characters.
bool IsName(std::string_view text) {
    if (text.empty() || text.size() > kLongestName) return false;
    // Bytes from 0x80 up pass, so UTF-8 names are kept. Without the cast they could be negative
    // and count as control characters.
    return std::none_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; });
}

// One row after the first line, added to `symbols`, or why it is wrong.
std::optional<std::string> ReadRow(std::string_view row, ModuleSymbols& symbols) {
    std::string_view rest = row;
    std::string_view kind = NextField(rest);
    std::optional<uint32_t> start = ParseNumber(NextField(rest), 16);
    if (!start) return "the offset is not a hexadecimal number of up to 8 digits";
    if (kind == "function") {
        std::optional<uint32_t> size = ParseNumber(NextField(rest), 16);
        // This bound keeps start + size within 32 bits, so the sum in the overlap check below
        // cannot wrap. A function at FFFFFFF0 may be at most F long.
        if (!size || *size == 0 || *size > UINT32_MAX - *start)
            return "the size is not a hexadecimal number from 1 to the end of the module";
        if (!IsName(rest)) return "the function's name is empty, too long or holds control characters";
        if (!symbols.functions.empty()) {
            const SymbolFunction& before = symbols.functions.back();
            // Functions may touch but not overlap: after one at 100 of size 20 (hexadecimal), the
            // next may begin at 120 but not at 11F.
            if (*start < before.start + before.size) return "the function begins before the one above it ends";
        }
        symbols.functions.push_back({*start, *size, std::string(rest)});
    } else if (kind == "line") {
        std::optional<uint32_t> line = ParseNumber(NextField(rest), 10);
        if (!line) return "the line is not a whole number";
        if (!IsName(rest)) return "the file's name is empty, too long or holds control characters";
        if (!symbols.lines.empty() && *start < symbols.lines.back().start)
            return "the row's offset is below the one above it";
        symbols.lines.push_back({*start, *line, std::string(rest)});
    } else {
        return "a row is 'function' or 'line', then its offset";
    }
    return std::nullopt;
}

}  // namespace

Result<ModuleSymbols> ParseModuleSymbols(std::string_view text) {
    ModuleSymbols symbols;
    size_t number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        // A newline at the very end starts no further row, but a blank row after the two fixed
        // lines is refused by ReadRow.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        ++number;
        if (number == 1) {
            if (row != kFirstLine) return Failure("line 1 is not '" + std::string(kFirstLine) + "'");
            continue;
        }
        if (number == 2) {
            if (!row.starts_with(kModuleField) || !IsDigest(row.substr(kModuleField.size())))
                return Failure("line 2 is not 'module' and the module's SHA-256 in 64 lowercase hexadecimal digits");
            symbols.module_sha256 = row.substr(kModuleField.size());
            continue;
        }
        if (std::optional<std::string> wrong = ReadRow(row, symbols))
            return Failure("line " + std::to_string(number) + ": " + *wrong);
    }
    if (number == 0) return Failure("the file is empty");
    if (number == 1) return Failure("line 2, the module's SHA-256, is missing");
    return symbols;
}

std::optional<SymbolPlace> FindSymbol(const ModuleSymbols& symbols, uint32_t offset) {
    // Finds the first function beginning after the offset, so the one before it is the only
    // candidate. With functions at 0x100 (size 0x20) and 0x140, offset 0x110 gives the first, 0x10
    // in; 0x130 picks it too but lies past its end, so nothing is found.
    auto after = std::upper_bound(symbols.functions.begin(), symbols.functions.end(), offset,
                                  [](uint32_t o, const SymbolFunction& f) { return o < f.start; });
    if (after == symbols.functions.begin()) return std::nullopt;
    const SymbolFunction& function = *(after - 1);
    if (offset - function.start >= function.size) return std::nullopt;
    SymbolPlace place{function.name, offset - function.start};
    auto row = std::upper_bound(symbols.lines.begin(), symbols.lines.end(), offset,
                                [](uint32_t o, const SymbolLine& l) { return o < l.start; });
    if (row != symbols.lines.begin()) {
        const SymbolLine& line = *(row - 1);
        if (line.line != 0 && line.start >= function.start) {
            place.file = line.file;
            place.line = line.line;
        }
    }
    return place;
}

std::string DescribePlace(const SymbolPlace& place) {
    std::string text = Printable(place.function) + "+" + Hex(place.offset);
    // An empty file means FindSymbol had no line to give, so the text ends after the offset.
    if (!place.file.empty()) text += ", " + Printable(place.file) + ":" + std::to_string(place.line);
    return text;
}

}  // namespace host
