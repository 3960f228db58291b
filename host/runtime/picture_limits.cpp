/*
 * Checks picture sizes against the host's limits and words those limits for messages.
 */
#include "picture_limits.h"

namespace host {

bool FitsPicture(int64_t width, int64_t height) {
    // Both sides are tested first, which keeps the product small; 8192 x 2048 just fits.
    return width <= kLargestPictureSide && height <= kLargestPictureSide && width * height <= kMostPicturePixels;
}

std::string PixelLimit() {
    return std::to_string(kMostPicturePixels) + " pixels in all (" + std::to_string(kSquarePictureSide) + " x " +
           std::to_string(kSquarePictureSide) + ")";
}

std::string PictureLimits() {
    return "at most " + std::to_string(kLargestPictureSide) + " pixels a side and " + PixelLimit();
}

}  // namespace host
