// The names nearest to one a user wrote, for a "did you mean" after a slip:
// a letter left out, doubled or swapped, the wrong case, an extension missed.
#pragma once

#include <string>
#include <vector>

namespace host {

// Letters to insert, remove or replace to turn one text into the other,
// whatever the case of their ASCII letters.
int EditDistance(const std::string& a, const std::string& b);

// The names of `names` nearest to `wanted` (also with `extension` added, when
// wanted has none), in their order: those at the least edit distance, if it
// is at most a quarter of wanted's length (at least 2). None when nothing is
// that near.
std::vector<std::string> NearestNames(const std::string& wanted, const std::vector<std::string>& names,
                                      const std::string& extension = "");

}  // namespace host
