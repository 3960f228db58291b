#include "layout_writer.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace host {

namespace {

constexpr char kBlanks[] = " \t";

// One comma-separated field of a gauge line, cut so that the blanks around
// its value stay where the user put them.
struct Field {
    std::string before, value, after;
    std::string Text() const { return before + value + after; }
};

std::vector<Field> CutFields(const std::string& content) {
    std::vector<Field> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = content.find(',', start);
        std::string piece = content.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t first = piece.find_first_not_of(kBlanks);
        if (first == std::string::npos) {
            fields.push_back({piece, "", ""});
        } else {
            size_t last = piece.find_last_not_of(kBlanks);
            fields.push_back({piece.substr(0, first), piece.substr(first, last + 1 - first), piece.substr(last + 1)});
        }
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

std::string JoinFields(const std::vector<Field>& fields) {
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) text += ',';
        text += fields[i].Text();
    }
    return text;
}

// A number's text kept as written ("+20", "020") while its value is the one wanted.
void SetNumber(Field& field, int value) {
    char* end = nullptr;
    long written = std::strtol(field.value.c_str(), &end, 10);
    if (field.value.empty() || *end || written != value) field.value = std::to_string(value);
}

// The line's text (no line end) with the gauge's numbers; the comment after
// it keeps its column while there are blanks enough before it.
Result<std::string> RewriteGaugeLine(const std::string& line, const GaugePlacement& gauge) {
    size_t comment = line.find_first_of(";#");
    std::string content = line.substr(0, comment), rest = comment == std::string::npos ? "" : line.substr(comment);
    std::vector<Field> fields = CutFields(content);
    if (fields.size() != 3 && fields.size() != 5)
        return Failure("line " + std::to_string(gauge.line) + " is not a gauge line: '" + line + "'");
    std::string padding = fields.back().after;
    fields.back().after.clear();
    std::string separator_blanks = fields[2].before;  // the blanks after the module may align a column
    bool sized = gauge.width > 0 && gauge.height > 0;
    if (!sized && fields.size() == 5) fields.resize(3);
    if (sized && fields.size() == 3) {
        fields.push_back({separator_blanks, "", ""});
        fields.push_back({separator_blanks, "", ""});
    }
    SetNumber(fields[1], gauge.x);
    SetNumber(fields[2], gauge.y);
    if (sized) {
        SetNumber(fields[3], gauge.width);
        SetNumber(fields[4], gauge.height);
    }
    std::string rewritten = JoinFields(fields);
    long grown = long(rewritten.size()) - long(content.size() - padding.size());
    if (!rest.empty() && !padding.empty() && padding.find_first_not_of(' ') == std::string::npos)
        padding.assign(size_t(std::max(1L, long(padding.size()) - grown)), ' ');
    return rewritten + padding + rest;
}

std::string NewGaugeLine(const GaugePlacement& gauge, const std::string& separator) {
    std::string line = gauge.module + separator + std::to_string(gauge.x) + separator + std::to_string(gauge.y);
    if (gauge.width > 0 && gauge.height > 0)
        line += separator + std::to_string(gauge.width) + separator + std::to_string(gauge.height);
    return line;
}

// The text in lines, each with its own line end ("\n", "\r\n" or none for
// the last), as the reader numbers them from 1.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The line without its line end, and the end.
std::pair<std::string, std::string> SplitEnd(const std::string& line) {
    size_t body = line.size();
    if (body && line[body - 1] == '\n') --body;
    if (body && line[body - 1] == '\r') --body;
    return {line.substr(0, body), line.substr(body)};
}

}  // namespace

Result<std::string> WithGauges(const std::string& text, const std::vector<GaugePlacement>& gauges) {
    Result<PanelLayout> original = ParseLayout(text, "the layout");
    if (!original) return std::move(original).error();
    std::map<int, const GaugePlacement*> kept;
    std::vector<const GaugePlacement*> added;
    for (const GaugePlacement& g : gauges) {
        if (g.line == 0) {
            added.push_back(&g);
            continue;
        }
        bool known = std::any_of(original->gauges.begin(), original->gauges.end(),
                                 [&](const GaugePlacement& o) { return o.line == g.line; });
        if (!known) return Failure("line " + std::to_string(g.line) + " of the layout places no gauge");
        if (!kept.emplace(g.line, &g).second)
            return Failure("line " + std::to_string(g.line) + " of the layout is given to two gauges");
    }

    std::vector<std::string> lines = Lines(text);
    std::string line_end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // The new lines go after the last gauge line, their fields parted as
    // its x and y are: the blanks after the module may align a column.
    int last_gauge_line = original->gauges.back().line;
    std::vector<Field> model = CutFields(SplitEnd(lines[size_t(last_gauge_line - 1)]).first);
    std::string separator = ",";
    separator += model[2].before;

    std::string written;
    for (int number = 1; number <= int(lines.size()); ++number) {
        const std::string& line = lines[size_t(number - 1)];
        bool gauge_line = std::any_of(original->gauges.begin(), original->gauges.end(),
                                      [&](const GaugePlacement& o) { return o.line == number; });
        if (!gauge_line) {
            written += line;
        } else if (auto it = kept.find(number); it != kept.end()) {
            auto [body, end] = SplitEnd(line);
            Result<std::string> rewritten = RewriteGaugeLine(body, *it->second);
            if (!rewritten) return std::move(rewritten).error();
            written += *rewritten + end;
        }
        if (number != last_gauge_line || added.empty()) continue;
        // A last line without a line end gets one before the new lines.
        if (!written.empty() && written.back() != '\n') written += line_end;
        for (const GaugePlacement* g : added) written += NewGaugeLine(*g, separator) + line_end;
    }
    return written;
}

}  // namespace host
