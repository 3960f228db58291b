/*
 * Finds the names closest to a mistyped one: NearestNames scores each candidate with EditDistance,
 * a case-blind count kept in one table row, and in a single pass keeps those tied for the smallest
 * score.
 */
#include "nearest_names.h"

#include <algorithm>

namespace host {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

int EditDistance(const std::string& a, const std::string& b) {
    // One row of the table at a time: row[j] is the distance from a's first i
    // letters to b's first j.
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        // diagonal holds the cell up and to the left, which row[j - 1] has already overwritten by
        // the time column j needs it.
        int diagonal = row[0];
        row[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::vector<std::string> NearestNames(const std::string& wanted, const std::vector<std::string>& names,
                                      const std::string& extension) {
    // The extension is a second reading of wanted, and the smaller distance counts: for "panel"
    // and ".gau", the name "panel.gau" scores min(4, 0) = 0.
    bool add_extension = !extension.empty() && wanted.find('.') == std::string::npos;
    auto distance = [&](const std::string& name) {
        int plain = EditDistance(wanted, name);
        return add_extension ? std::min(plain, EditDistance(wanted + extension, name)) : plain;
    };
    int nearest = std::max<int>(2, int(wanted.size()) / 4) + 1;
    std::vector<std::string> found;
    for (const std::string& name : names) {
        int d = distance(name);
        if (d < nearest) {
            nearest = d;
            // A closer name ends the earlier ties: after finds at 2, a name at 1 starts the list
            // again.
            found.clear();
        }
        if (d == nearest && std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
    }
    return found;
}

}  // namespace host
