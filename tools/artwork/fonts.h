// Faces for painted lettering: Liberation's metric twins of the faces an
// instrument maker would have used.
#pragma once

#include <string>

namespace art {

enum Typeface { kSansBold, kSansRegular, kNarrowBold, kTypefaceCount };

// The TrueType file of each typeface, in Typeface order.
constexpr const char* kTypefaceFiles[kTypefaceCount] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf",
};

// Reads every typeface's file, once, before anything is lettered. false and
// *error naming the file that cannot be read or is no TrueType font.
bool LoadTypefaces(std::string* error);

}  // namespace art
