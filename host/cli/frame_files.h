// The frames of a run written as numbered PNG files in one folder
// (frame-0001.png, frame-0002.png...), to be made into an animation.
#pragma once

#include <string>

#include "canvas.h"

class FrameFiles {
public:
    // Makes the folder if it does not exist and removes the frame files an
    // earlier run left there, so that the folder holds this run's frames only.
    // Numbers have four digits, or as many as `frames` needs. false and
    // *error naming the folder and the reason.
    bool Open(const std::string& folder, int frames, std::string* error);
    // Writes the next frame; false and *error when it cannot be written.
    bool Write(const host::Canvas& canvas, std::string* error);
    int written() const { return written_; }

private:
    std::string folder_;
    int digits_ = 4;
    int written_ = 0;
};
