// The frames of a run written as numbered PNG files in one folder
// (frame-0001.png, frame-0002.png...), to be made into an animation.
#pragma once

#include <chrono>
#include <string>

#include "canvas.h"
#include "result.h"

// More frames than this get a warning before the first is written: each is
// a file, and a frame count typed one digit too long fills a disk.
constexpr int kManyFrameFiles = 1000;

class FrameFiles {
public:
    // Makes the folder if it does not exist and removes the frame files an
    // earlier run left there, so that the folder holds this run's frames only.
    // Numbers have four digits, or as many as `frames` needs. An Error names
    // the folder and the reason.
    host::Status Open(const std::string& folder, int frames);
    // Writes the next frame, or says why it cannot be written.
    host::Status Write(const host::Canvas& canvas);
    int written() const { return written_; }
    // "frame 120 of 5000 written to FOLDER" when a second has passed since
    // the folder was opened or this last said so; "" otherwise.
    std::string Progress();

private:
    std::string folder_;
    int frames_ = 0;
    int digits_ = 4;
    int written_ = 0;
    std::chrono::steady_clock::time_point last_told_;
};
