// The panel's modules run from private copies, so that a build can write a
// module file while the window runs (Windows locks a loaded DLL), and a
// module file that was rebuilt is loaded again under all its placements.
#pragma once

#include <string>
#include <vector>

#include "panel.h"
#include "rebuild_watch.h"
#include "result.h"

namespace panelwindow {

struct ReloadOutcome {
    enum Happened {
        kReloaded,   // the rebuilt module runs at every place of the old one
        kNotLoaded,  // it did not load: its places are empty, the reason in `error`
        kNotCopied,  // it could not be copied: the gauges loaded before run on
    };
    std::string module_file;  // as found when placed
    Happened happened = kReloaded;
    std::string error;
};

class ModuleReloader {
public:
    // The copies go in a folder of this process's own under the temporary
    // folder. Copies windows that have ended could not remove (those of
    // stopped gauges, whose modules stay loaded) are removed first.
    ModuleReloader();
    // Removes the copies the panel has unloaded by then, and whatever an
    // earlier window with this process id left in its folder.
    ~ModuleReloader();
    ModuleReloader(const ModuleReloader&) = delete;
    ModuleReloader& operator=(const ModuleReloader&) = delete;

    // As Panel::Place, from a private copy of the module file; errors, and
    // the reason a gauge is placed stopped, name the module file. A file that
    // does not load is still watched.
    host::Status Place(host::Panel& panel, const std::string& module_file, int x, int y, int width, int height);

    // Looks at every placed module file once: each that was rebuilt and has
    // held still since the previous look is loaded again.
    std::vector<ReloadOutcome> ReloadRebuilt(host::Panel& panel);

    // The host names a module by the file it loaded, a private copy; the
    // user knows the module file. The text with each copy's path put back.
    std::string Retold(std::string text) const;

private:
    struct Watched {
        std::string module_file;
        std::string placed_from;  // the first copy: the panel's name for its places
        std::string latest_copy;  // removed once a newer copy replaces it
        RebuildWatch watch;
        // The copies replaced since, still named by what their unloading said.
        std::vector<std::string> replaced_copies = {};
    };
    // A fresh copy under the module's own file name, so the module keeps its name.
    host::Result<std::string> Copy(const std::string& module_file);
    void Discard(std::string* copy);

    std::string folder_;
    std::vector<Watched> watched_;
};

}  // namespace panelwindow
