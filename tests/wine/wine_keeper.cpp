// Keeps a Wine prefix's server and background processes running for as long
// as a marker file exists (an hour at most), so that they are started once,
// by a program whose output nobody waits on, and not again by whichever test
// or tool happens to run next: those processes inherit the output of the
// program that starts them, and a pipe they hold does not close.
// Usage: wine_keeper.exe MARKER
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wine_keeper.exe MARKER\n");
        return 2;
    }
    constexpr DWORD kLongestMilliseconds = 60 * 60 * 1000;
    constexpr DWORD kPollMilliseconds = 100;
    DWORD started = GetTickCount();
    while (GetFileAttributesA(argv[1]) != INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - started > kLongestMilliseconds) return 1;
        Sleep(kPollMilliseconds);
    }
    return 0;
}
