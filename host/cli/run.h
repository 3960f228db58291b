// A run of panelhost: the panel its input names placed, set, run for its
// frames and drawn; or the input's module described.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "frame_files.h"
#include "layout_panel.h"
#include "module_description.h"
#include "options.h"
#include "result.h"

class PanelRun {
public:
    // The input's layout, with the values and clicks of the command line after its own.
    PanelRun(const Options& options, host::PanelLayout layout);

    // Places every gauge, naming each that is not placed on a line of its
    // own. false when the run cannot go on: a module file is missing, or no
    // gauge was placed. A module that is there but does not load (a broken
    // or hostile build) leaves its place empty while the others run and are
    // drawn, and the run fails at its end.
    bool PlaceGauges();
    // A click of the layout file, then one of the command line, that names a
    // gauge not on the panel.
    host::Status CheckLayoutClicks();
    host::Status CheckCommandLineClicks();
    // The picture within its limits, then the values set.
    host::Status SetUp();
    // The frames run, each written when asked for, and the picture written;
    // then what the gauges did is told. An Error when a frame or the picture
    // cannot be written.
    host::Status Run();
    // Every gauge of the layout ran to the end: none stopped, none left out
    // for a module that did not load.
    bool succeeded() const;

private:
    // The first click of these that names a gauge not on the panel: "" when none does.
    std::string UnknownGauge(const std::vector<host::ClickRequest>& clicks);
    // "; did you mean 'NAME'? (it holds A, B; or name a gauge by its number,
    // 1 to 2)": what a click could name instead of `unknown`.
    std::string OnThePanel(const std::string& unknown);
    // The picture as the panel stands, with its mouse areas when asked for.
    void Draw();
    // The folder for --frames-to made ready, and every frame from then on written there.
    host::Status OpenFrameFiles();
    void RunFrames();

    const Options& options_;
    host::LayoutPanel panel_;
    host::Canvas canvas_;
    FrameFiles frame_files_;
    host::Status frames_written_;  // the first frame that could not be written
};

// What the module's records say and, unless only the records are asked
// for, what a short run of it observes.
struct Described {
    // To print; none when a runner of panelhost's own made and printed it.
    std::optional<host::ModuleDescription> description;
    // The run stopped the gauge, or the runner that described it could not.
    bool stopped = false;
};
host::Result<Described> DescribeInput(const Options& options);
