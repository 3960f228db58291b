// Paces frames at a fixed rate against the performance counter: a frame is
// due at every multiple of the period from the start, so the rate holds on
// average however long each frame takes; after a long stall (the window was
// held by a move) the clock starts again rather than racing to catch up.
#pragma once

#include <windows.h>

#include <cstdint>

namespace panelwindow {

class FrameClock {
public:
    explicit FrameClock(double frames_per_second) : period_(1.0 / frames_per_second) {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        ticks_per_second_ = double(frequency.QuadPart);
        Restart();
    }

    // The first frame is due now.
    void Restart() { start_ = next_ = Now(); }

    double Now() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return double(now.QuadPart) / ticks_per_second_;
    }
    // Whether a frame is due now; if so it is counted as taken.
    bool TakeDue() {
        double now = Now();
        if (now < next_) return false;
        next_ += period_;
        if (now - next_ > kLongestLag) next_ = now + period_;
        return true;
    }
    // Whole milliseconds until the next frame is due, 0 if it is.
    DWORD MillisecondsToNext() const {
        double wait = next_ - Now();
        return wait > 0 ? DWORD(wait * 1000.0) : 0;
    }
    double SecondsRunning() const { return Now() - start_; }

private:
    static constexpr double kLongestLag = 0.5;
    double period_;
    double ticks_per_second_ = 1;
    double start_ = 0, next_ = 0;
};

}  // namespace panelwindow
