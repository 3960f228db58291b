// One gauge placed on the panel: the host drives it as the simulator would,
// through the header's routines (first generation) or its gauge callback and
// element callbacks (second generation), and passes it mouse clicks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "host.h"
#include "gauge_module.h"

namespace host {

class PlacedGauge {
public:
    // width and height 0 place the gauge at its background bitmap's size.
    PlacedGauge(Host& host, GaugeModule& module, int x = 0, int y = 0, int width = 0, int height = 0);
    // The module's root points at this placement's image record: it stays put.
    PlacedGauge(const PlacedGauge&) = delete;
    PlacedGauge& operator=(const PlacedGauge&) = delete;

    GaugeModule& module() const { return module_; }
    Host& host() const { return host_; }
    int x() const { return x_; }
    int y() const { return y_; }
    // The size this placement is installed at: as asked, or the background's.
    int width() const;
    int height() const;
    // Size of the background bitmap the records' coordinates refer to.
    int bitmap_width() const { return natural_width_; }
    int bitmap_height() const { return natural_height_; }

    // First generation: the header's routines.
    void Install();
    void Initialize();
    void Update();
    void Generate(uint32_t value);
    void Draw();
    uint32_t Query();
    void Kill();

    // Second generation: the gauge callback and the host's element pass.
    void Service(int32_t number);
    void RefreshElements();

    // Either generation: start (install and initialize, or service 10),
    // one frame (update, generate, draw, or service 6 and the element pass),
    // and shut down as the panel closes (kill; the second generation has no
    // routine for it). A shut-down gauge starts again at its next frame.
    void Start();
    void Frame();
    void Shutdown();
    bool started() const { return started_; }
    // Stopped by the host for a fault or hang, here or in another placement
    // of the same module: it gets no further calls.
    bool stopped() const { return module_.stopped(); }
    // Stops the module for a call made for this placement that faulted or
    // hung, and reports it. The module's state, not the placement's, changes.
    void Stop(const std::string& failure) const;

    // A click at gauge pixels of the installed size. Calls the mouse function
    // of the first child area whose box holds the point and whose event_flags
    // admit the kind; returns whether one was called.
    bool Click(int x, int y, uint32_t kind = kLeftClick);
    // The child area a click would reach, or nullptr.
    const MouseArea* AreaAt(int x, int y, uint32_t kind = kLeftClick) const;

    // A child area as hit testing sees it: its position in the list (the
    // parent is 0) and its box in pixels of the installed size, right and
    // bottom exclusive.
    // A copy of its record, as it stood when the areas were read, and where
    // the record lies in the module's own process.
    struct PlacedArea {
        int index = 0;
        MouseArea record{};
        double left = 0, top = 0, right = 0, bottom = 0;
        uint32_t address = 0;
    };
    // Every child area clicks can reach, in list order: the header's list
    // (second generation) or the one the install routine registered (first).
    std::vector<PlacedArea> ChildAreas() const;
    // The same for the one a click would reach, none when it reaches none.
    std::optional<PlacedArea> PlacedAreaAt(int x, int y, uint32_t kind = kLeftClick) const;

    // A point where a click of `kind` reaches the area, as hit testing
    // decides: the centre of the part of its box on the gauge if the click
    // goes there, else the first of a grid of points across that part that
    // no earlier area takes; none when every point goes elsewhere. Where the
    // tools that study a gauge click it.
    struct Point {
        int x = 0, y = 0;
    };
    std::optional<Point> PointReaching(const PlacedArea& area, uint32_t kind) const;

private:
    // The first child area, in list order, whose box holds the point and
    // whose event flags admit the kind. Inside a unit of the guard's.
    std::optional<PlacedArea> HitTest(int x, int y, uint32_t kind) const;
    std::vector<PlacedArea> ReadChildAreas() const;
    std::optional<Point> FindPointReaching(const PlacedArea& area, uint32_t kind) const;
    template <typename Work>
    bool Guarded(Work&& work);
    template <typename Work>
    bool ReadGuarded(Work&& work) const;
    template <typename Result, typename... Args>
    Result CallRoutine(Routine which, Result(__stdcall* routine)(Args...), std::type_identity_t<Args>... arguments);
    uint32_t ActiveList() const;  // the list clicks go to, 0 if none
    void BindImage();
    void MeasureBackground();

    Host& host_;
    GaugeModule& module_;
    int x_, y_, asked_width_, asked_height_;
    int natural_width_ = 0, natural_height_ = 0;
    LentRecord<HostImageRecord> image_;  // the root's `image` while this placement runs
    bool installed_ = false;
    bool started_ = false;
    uint32_t frames_ = 0;
};

}  // namespace host
