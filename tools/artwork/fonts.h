// Faces for painted lettering: Liberation's metric twins of the faces an
// instrument maker would have used.
#pragma once

namespace art {

constexpr const char* kSansBold = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
constexpr const char* kSansRegular = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const char* kNarrowBold = "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf";

}  // namespace art
