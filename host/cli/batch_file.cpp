/*
 * Cuts a batch file into numbered lines and each line into words. ReadBatchFile passes the lines
 * worth keeping to SplitArguments, which goes through the characters and leaves quoted stretches
 * to TakeQuoted. A quoting error stays with its own line, so later lines are still read; only an
 * unreadable file fails the whole.
 */
#include "batch_file.h"

#include <sstream>

#include "text_file.h"

namespace {

// The quoted part of a word that starts at line[*i], the quote; *i is left
// at the closing quote. An Error when there is none.
host::Status TakeQuoted(const std::string& line, size_t* i, std::string* word) {
    char quote = line[*i];
    size_t close = *i + 1;
    for (; close < line.size() && line[close] != quote; ++close) {
        // Stepping over the backslash adds the next character unread, so \" does not close the
        // quote. Before other characters the backslash stays, as in "C:\dir".
        if (quote == '"' && line[close] == '\\' && close + 1 < line.size() &&
            (line[close + 1] == '"' || line[close + 1] == '\\'))
            ++close;
        *word += line[close];
    }
    if (close == line.size())
        return host::Failure(std::string("the quote ") + quote + " at column " + std::to_string(*i + 1) +
                             " is not closed");
    *i = close;
    return {};
}

}  // namespace

host::Result<std::vector<std::string>> SplitArguments(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the word's length, so that '' gives an empty argument. Quotes do not part
    // words: a'b c'd is the one word "ab cd".
    bool in_word = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\'' || c == '"') {
            // Leaves i at the closing quote, which the loop then steps past.
            if (host::Status quoted = TakeQuoted(line, &i, &word); !quoted) return std::move(quoted).error();
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else {
            // A backslash that ends the line comes here too and is kept.
            word += c;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

host::Result<std::vector<BatchLine>> ReadBatchFile(const std::string& path) {
    host::Result<std::string> all = host::ReadTextFile(path);
    if (!all) return std::move(all).error();
    std::stringstream stream(all->rfind("\xEF\xBB\xBF", 0) == 0 ? all->substr(3) : *all);
    std::vector<BatchLine> lines;
    std::string raw;
    // Skipped lines are counted as well, so the number is the one an editor shows.
    for (int number = 1; std::getline(stream, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        // Only a # that comes first after the blanks makes a comment; later ones are ordinary
        // characters.
        if (first == std::string::npos || raw[first] == '#') continue;
        lines.push_back({number, SplitArguments(raw)});
    }
    return lines;
}
