#include "batch_file.h"

#include <sstream>

#include "text_file.h"

bool SplitArguments(const std::string& line, std::vector<std::string>* words, std::string* why) {
    words->clear();
    std::string word;
    bool in_word = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            if (in_word) words->push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\'' || c == '"') {
            size_t close = i + 1;
            for (; close < line.size() && line[close] != c; ++close) {
                if (c == '"' && line[close] == '\\' && close + 1 < line.size() &&
                    (line[close + 1] == '"' || line[close + 1] == '\\'))
                    ++close;
                word += line[close];
            }
            if (close == line.size()) {
                *why = std::string("the quote ") + c + " at column " + std::to_string(i + 1) + " is not closed";
                return false;
            }
            i = close;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (in_word) words->push_back(word);
    return true;
}

bool ReadBatchFile(const std::string& path, std::vector<BatchLine>* lines, std::string* error) {
    std::string all;
    if (!host::ReadTextFile(path, &all, error)) return false;
    std::stringstream stream(all.rfind("\xEF\xBB\xBF", 0) == 0 ? all.substr(3) : all);
    std::string raw;
    for (int number = 1; std::getline(stream, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        BatchLine& line = lines->emplace_back();
        line.number = number;
        SplitArguments(raw, &line.arguments, &line.unsplit);
    }
    return true;
}
