// A module file loaded for a panel, and its gauges placed there, as a panel
// drives them: in this process (in_process_module.h), or each module in a
// runner process of its own (runner_module.h), where nothing the module does
// can reach the panel's process. A front end sees the same gauges either way.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "canvas.h"
#include "gauge.h"
#include "records.h"
#include "result.h"

namespace host {

class PanelModule;

// A child mouse area as a front end sees it: its place in the list (the
// parent is 0, as --describe numbers them), a copy of its record, and its
// box in pixels of the installed size, right and bottom exclusive.
using AreaView = PlacedGauge::PlacedArea;

// The text a string element last wrote, by its number as --describe gives it.
struct ElementText {
    int element = 0;
    std::string text;
};

class PanelGauge {
public:
    virtual ~PanelGauge() = default;

    virtual PanelModule& module() const = 0;
    virtual int x() const = 0;
    virtual int y() const = 0;
    // The size it is installed at: as placed, or its background bitmap's.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Start (install and initialize, or service 10), one frame of this gauge
    // alone, and shut down as the panel closes; see PlacedGauge.
    virtual void Start() = 0;
    virtual void Frame() = 0;
    virtual void Shutdown() = 0;
    virtual bool started() const = 0;
    bool stopped() const;

    // A click at gauge pixels of the installed size: whether a mouse
    // function was called.
    virtual bool Click(int x, int y, uint32_t kind) = 0;
    // The child area a click of any of `kinds` (event-flag bits or'ed) would reach.
    virtual std::optional<AreaView> AreaAt(int x, int y, uint32_t kinds) const = 0;
    // Every child area clicks can reach, in list order.
    virtual std::vector<AreaView> ChildAreas() const = 0;
    // Where a click of `kind` reaches the area of that list position, as
    // PlacedGauge::PointReaching finds it; none when no point does.
    virtual std::optional<PlacedGauge::Point> PointReaching(int area, uint32_t kind) const = 0;
    // What its string elements last wrote, in drawing order.
    virtual std::vector<ElementText> Texts() const = 0;

    // The gauge's own records in this process, for the tools that study a
    // gauge from within a process of their own; null in a runner.
    virtual PlacedGauge* in_process() { return nullptr; }
};

class PanelModule {
public:
    virtual ~PanelModule() = default;

    const std::string& path() const { return path_; }  // as it was loaded
    const std::string& name() const { return name_; }  // file name without folder and extension
    // The gauge's name as its header gives it, "" if it names none.
    virtual std::string gauge_name() const = 0;
    // 1 for a first-generation header (version 610), 2 for the second (800).
    virtual int generation() const = 0;

    // A module that faulted or hung gets no further calls, not even its
    // unloading; `stop_reason` says why, for every placement of it.
    virtual bool stopped() const = 0;
    virtual std::string stop_reason() const = 0;

    // One more placement of the module; width and height 0 place it at its
    // background bitmap's size.
    virtual std::unique_ptr<PanelGauge> Place(int x, int y, int width, int height) = 0;

    // Gauges that may be driven or drawn as one unit: consecutive gauges of
    // a panel with the same group go to the first one's module together.
    virtual const void* group() const = 0;
    // Each gauge's frame, in order; a gauge that has not started starts
    // first. One that faults or hangs is stopped and named as it would be
    // alone, and the rest still get their frame. In two halves, as drawing
    // is, so that gauges driven elsewhere work at once: BeginFrames hands
    // the frames on, FinishFrames takes what they did, answering in
    // placement order what the gauges asked of the host meanwhile.
    virtual void BeginFrames(std::span<PanelGauge* const> gauges) = 0;
    virtual void FinishFrames(std::span<PanelGauge* const> gauges) = 0;
    void RunFrames(std::span<PanelGauge* const> gauges) {
        BeginFrames(gauges);
        FinishFrames(gauges);
    }
    // A module whose gauges send key events in their frames: the gauges
    // after it must see what the events did, so its frames are begun only
    // once those before are finished, and finished before the next begin.
    virtual bool sends_in_frames() const { return false; }
    // Drawing in two halves, so that gauges drawn elsewhere draw together:
    // BeginDraw takes what lies under the gauges from the canvas, FinishDraw
    // puts them over it. A panel begins groups whose places do not overlap
    // together, and finishes each before one that overlaps it begins.
    virtual void BeginDraw(std::span<PanelGauge* const> gauges, const Canvas& canvas) = 0;
    virtual void FinishDraw(std::span<PanelGauge* const> gauges, Canvas& canvas) = 0;

protected:
    PanelModule(std::string path);

private:
    std::string path_;
    std::string name_;
};


// How a panel runs its modules.
enum class Isolation {
    kRunners,    // each module file in a runner process of its own
    kInProcess,  // in the panel's process, under the guard
};

// A module file loaded for a panel as `isolation` says. An Error names the
// file and the reason; of the kind kGaugeStopped when the module's own code
// failed while it loaded.
Result<std::unique_ptr<PanelModule>> LoadPanelModule(Host& host, const std::string& path, Isolation isolation);

}  // namespace host
