#include "gauge.h"

#include <algorithm>
#include <cmath>

#include "elements.h"

namespace host {

PlacedGauge::PlacedGauge(Host& host, GaugeModule& module, int x, int y, int width, int height)
    : host_(host),
      module_(module),
      x_(x),
      y_(y),
      asked_width_(width),
      asked_height_(height),
      image_({.host_word_00 = 0, .width = width, .height = height}) {
    MeasureBackground();
}

// Every placement of a module shares its records but has an image record of
// its own: before the module runs for this placement, the root points at it,
// so a routine that reads the installed size (the trim's click) reads this
// placement's.
void PlacedGauge::BindImage() {
    if (installed_) reinterpret_cast<StaticImage610*>(module_.root())->image = image_.get();
}

// The module's image record holds the size of its latest installation; a
// module placed twice shares it, so each placement keeps its own.
int PlacedGauge::width() const { return asked_width_ ? asked_width_ : bitmap_width(); }

int PlacedGauge::height() const { return asked_height_ ? asked_height_ : bitmap_height(); }

// Read once: hit testing and drawing ask for it at every click and frame.
void PlacedGauge::MeasureBackground() {
    Result<Bitmap> background = LoadBitmapResource(module_.handle(), module_.root()->resource_id);
    natural_width_ = background ? background->width : 0;
    natural_height_ = background ? background->height : 0;
}

// Every operation below is one unit for the guard: a fault or hang anywhere
// in it, module or host code, stops the module for all its placements.
template <typename Work>
bool PlacedGauge::Guarded(Work&& work) {
    if (module_.stopped()) return false;
    Status done = host_.guard().Run(work);
    if (!done) Stop(done.message());
    return done.ok();
}

// The records are read under the guard too: the module's code may have made
// them unreadable, or freed them. A fault there stops a module still running.
template <typename Work>
bool PlacedGauge::ReadGuarded(Work&& work) const {
    Status done = host_.guard().Run(work);
    if (!done && !module_.stopped()) Stop(done.message());
    return done.ok();
}

void PlacedGauge::Stop(const std::string& failure) const {
    module_.Stop(failure);
    host_.ReportStopped(StoppedReport(module_.path(), module_.gauge_name(), module_.stop_reason()));
}

template <typename Result, typename... Args>
Result PlacedGauge::CallRoutine(Routine which, Result(__stdcall* routine)(Args...),
                                std::type_identity_t<Args>... arguments) {
    CallGuard& guard = host_.guard();
    return guard.Call(CallSite{.kind = CallSite::kRoutine, .routine = which},
                      [&] { return guard.Invoke(routine, arguments...); });
}

void PlacedGauge::Install() {
    host_.installing_image = image_.get();
    Guarded([&] {
        if (auto routine = module_.header()->install_routine) CallRoutine(Routine::kInstall, routine, module_.handle());
    });
    host_.installing_image = nullptr;
    installed_ = true;
}

void PlacedGauge::Initialize() {
    Guarded([&] {
        BindImage();
        if (auto routine = module_.header()->initialize_routine) CallRoutine(Routine::kInitialize, routine);
    });
}

void PlacedGauge::Update() {
    Guarded([&] {
        BindImage();
        if (auto routine = module_.header()->update_routine) CallRoutine(Routine::kUpdate, routine);
    });
}

void PlacedGauge::Generate(uint32_t value) {
    Guarded([&] {
        BindImage();
        if (auto routine = module_.header()->generate_routine) CallRoutine(Routine::kGenerate, routine, value);
    });
}

void PlacedGauge::Draw() {
    Guarded([&] {
        BindImage();
        if (auto routine = module_.header()->draw_routine) CallRoutine(Routine::kDraw, routine);
    });
}

uint32_t PlacedGauge::Query() {
    uint32_t result = 0;
    Guarded([&] {
        BindImage();
        if (auto routine = module_.header()->query_routine) result = CallRoutine(Routine::kQuery, routine);
    });
    return result;
}

void PlacedGauge::Kill() {
    Guarded([&] {
        BindImage();
        if (auto routine = module_.header()->kill_routine) CallRoutine(Routine::kKill, routine);
    });
}

void PlacedGauge::Service(int32_t number) {
    Guarded([&] {
        BindImage();
        if (auto callback = module_.header()->gauge_callback)
            host_.guard().Call(CallSite{.kind = CallSite::kGaugeCallback, .number = number},
                               [&] { host_.guard().Invoke(callback, nullptr, number, nullptr); });
    });
}

void PlacedGauge::RefreshElements() {
    Guarded([&] {
        BindImage();
        RefreshTree(host_, module_, module_.root());
    });
}

void PlacedGauge::Start() {
    if (module_.generation() == 1) {
        Install();
        Initialize();
    } else {
        host_.installing_image = image_.get();
        Guarded([&] { InstallTree(host_, module_, module_.root(), module_.handle(), image_.get()); });
        host_.installing_image = nullptr;
        installed_ = true;
        Service(kServiceReset);
    }
    started_ = true;
}

void PlacedGauge::Frame() {
    if (module_.stopped()) return;
    if (!started_) Start();
    Guarded([&] {
        if (module_.generation() == 1) {
            Update();
            Generate(frames_);
            Draw();
        } else {
            Service(kServiceUpdate);
            RefreshElements();
        }
    });
    ++frames_;
}

void PlacedGauge::Shutdown() {
    if (started_ && module_.generation() == 1) Kill();
    started_ = false;
}

uint32_t PlacedGauge::ActiveList() const {
    if (module_.generation() == 2) return HeaderAreaList(module_.image(), GaugeModule::Address(module_.header()));
    for (const MouseRegistration& r : module_.mouse_lists)
        if (r.registered && r.header == module_.header()) return GaugeModule::Address(r.list);
    return 0;
}

std::vector<PlacedGauge::PlacedArea> PlacedGauge::ChildAreas() const {
    std::vector<PlacedArea> areas;
    ReadGuarded([&] { areas = ReadChildAreas(); });
    return areas;
}

// The list is read through the module's image at every call: the module may
// have changed it, or its header's pointer to it, since the last.
std::vector<PlacedGauge::PlacedArea> PlacedGauge::ReadChildAreas() const {
    std::vector<PlacedArea> areas;
    uint32_t list = ActiveList();
    if (!list || natural_width_ <= 0 || natural_height_ <= 0) return areas;
    std::vector<AreaRecord> records;
    ReadAreaList(module_.image(), list, &records, nullptr);
    // Boxes are in background-bitmap pixels; the gauge may be installed larger
    // or smaller. Edges are worked out in reals, so no box overflows an integer.
    double sx = double(width()) / natural_width_, sy = double(height()) / natural_height_;
    auto edge = [](double v) { return std::clamp(std::floor(v), -1e9, 1e9); };
    for (size_t i = 0; i < records.size(); ++i) {
        const AreaRecord& area = records[i];
        if (area.kind == kListEnd || area.kind == kParentEnd) break;
        if (area.kind != kChild) continue;
        MouseArea record{area.kind,        area.box_x,     area.box_y,       area.box_width,
                         area.box_height, area.cursor,    area.help_id,     area.event_flags,
                         area.key_event,  reinterpret_cast<MouseFunction>(uintptr_t(area.function)), area.function_data};
        areas.push_back({int(i), record, edge(area.box_x * sx),
                         edge(area.box_y * sy), edge((double(area.box_x) + area.box_width) * sx),
                         edge((double(area.box_y) + area.box_height) * sy), area.address});
    }
    return areas;
}

std::optional<PlacedGauge::PlacedArea> PlacedGauge::HitTest(int x, int y, uint32_t kind) const {
    for (const PlacedArea& a : ReadChildAreas())
        if ((a.record.event_flags & kind) && x >= a.left && x < a.right && y >= a.top && y < a.bottom) return a;
    return std::nullopt;
}

std::optional<PlacedGauge::Point> PlacedGauge::PointReaching(const PlacedArea& area, uint32_t kind) const {
    std::optional<Point> point;
    ReadGuarded([&] { point = FindPointReaching(area, kind); });
    return point;
}

std::optional<PlacedGauge::Point> PlacedGauge::FindPointReaching(const PlacedArea& area, uint32_t kind) const {
    double left = std::max(area.left, 0.0), top = std::max(area.top, 0.0);
    double right = std::min(area.right, double(width())), bottom = std::min(area.bottom, double(height()));
    if (right <= left || bottom <= top) return std::nullopt;
    auto reaches = [&](int x, int y) {
        std::optional<PlacedArea> hit = HitTest(x, y, kind);
        return hit && hit->index == area.index;
    };
    Point centre{int((left + right) / 2), int((top + bottom) / 2)};
    if (reaches(centre.x, centre.y)) return centre;
    // At most this many points a side, so a huge box costs no more than a small one.
    constexpr int kProbesPerSide = 64;
    double step_x = std::max(1.0, (right - left) / kProbesPerSide),
           step_y = std::max(1.0, (bottom - top) / kProbesPerSide);
    for (double y = top; y < bottom; y += step_y)
        for (double x = left; x < right; x += step_x)
            if (reaches(int(x), int(y))) return Point{int(x), int(y)};
    return std::nullopt;
}

std::optional<PlacedGauge::PlacedArea> PlacedGauge::PlacedAreaAt(int x, int y, uint32_t kind) const {
    std::optional<PlacedArea> hit;
    if (!module_.stopped()) ReadGuarded([&] { hit = HitTest(x, y, kind); });
    return hit;
}

const MouseArea* PlacedGauge::AreaAt(int x, int y, uint32_t kind) const {
    std::optional<PlacedArea> hit = PlacedAreaAt(x, y, kind);
    return hit ? GaugeModule::Pointer<const MouseArea>(hit->address) : nullptr;
}

bool PlacedGauge::Click(int x, int y, uint32_t kind) {
    bool called = false;
    Guarded([&] {
        std::optional<PlacedArea> hit = HitTest(x, y, kind);
        if (!hit || !hit->record.mouse_function) return;
        MousePoint point{int(x - hit->left), int(y - hit->top)};
        BindImage();
        called = true;
        host_.guard().Call(
            CallSite{.kind = CallSite::kMouseFunction,
                     .number = hit->index,
                     .box = {hit->record.box_x, hit->record.box_y, hit->record.box_width, hit->record.box_height}},
            [&] { host_.guard().Invoke(hit->record.mouse_function, &point, kind); });
    });
    return called;
}

}  // namespace host
