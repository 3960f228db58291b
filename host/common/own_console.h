// A console tool started from Explorer (double-clicked, or a file dropped on
// it) gets a console window of its own, which closes the moment the tool ends
// and takes what it printed along. Such a run is told apart from one in a
// command prompt, and keeps its window open until a key is pressed.
#pragma once

#include <string>

namespace host {

class OwnConsole {
public:
    OwnConsole();
    // Waits for a key when the tool has a console window to itself.
    ~OwnConsole();
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;

    // No command prompt or other program shares the console: Explorer started
    // the tool, so a file it was given came by drag and drop.
    bool started_from_explorer() const { return alone_; }

private:
    bool alone_;
};

// Where a tool given a file by drag and drop writes its output: beside the
// file, named after it. "C:\My panels\KAVORN_CHT.gau", ".png" ->
// "C:\My panels\KAVORN_CHT.png".
std::string BesideInput(const std::string& input, const std::string& suffix);

}  // namespace host
