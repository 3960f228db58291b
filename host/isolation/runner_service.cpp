#include "runner_service.h"

#include <cstring>
#include <memory>
#include <vector>

#include "elements.h"
#include "fonts.h"
#include "gauge_module.h"
#include "gauge_renderer.h"
#include "import_stand_ins.h"
#include "leftovers.h"
#include "process_census.h"
#include "message.h"
#include "runner_protocol.h"
#include "runner_wire.h"

namespace host {

namespace {

// The host, not the runner, tells a hang: it watches the board.
constexpr double kNoHangLimit = 1e9;

// Notices the drawing gave since the last message, for the host to say once.
std::vector<std::string> notices;
void KeepNotice(const std::string& notice) { notices.push_back(notice); }

class Service {
public:
    explicit Service(ChildLink& link) : link_(link) {
        link_.Watch(host_.guard());
        host_.guard().set_hang_seconds(kNoHangLimit);
        host_.record_calls = false;
        host_.variables().FetchMissingFrom(&Service::Fetch, this);
        host_.on_key_event = [this](const KeyEvent& e) { ForwardKeyEvent(e); };
        SendFontNoticesTo(KeepNotice);
        // The guard's thread from the start, so that a module's threads are
        // counted without it.
        (void)host_.guard().Run([] {});
    }

    int Run();

private:
    struct Placement {
        PlacedGauge gauge;
        GaugeRenderer renderer;
        Placement(Host& host, GaugeModule& module, int x, int y, int width, int height)
            : gauge(host, module, x, y, width, height), renderer(gauge) {}
    };

    // A message to the host: its kind, then what the gauge played and the
    // host's faults since the last.
    MessageWriter Begin(RunnerMessage kind);
    void Send(const MessageWriter& message);
    // The host's next message, its variables taken in: its kind.
    RunnerRequest Take(MessageReader** reader);
    void SendStopped(const Error& error);

    static uint64_t Fetch(void* self, uint32_t token);
    void ForwardKeyEvent(const KeyEvent& event);

    bool Load(MessageReader& in);
    void Serve();
    void Answer(RunnerRequest kind, MessageReader& in, MessageWriter& out);
    Placement* PlacementOf(uint32_t id) { return id < placements_.size() ? placements_[id].get() : nullptr; }
    void Draw(MessageReader& in);
    void LetPictureGo();
    void Unload();

    ChildLink& link_;
    Host host_;
    // What the module leaves behind, watched from its loading on.
    std::unique_ptr<LeftoversWatch> leftovers_;
    std::unique_ptr<GaugeModule> module_;
    std::vector<std::unique_ptr<Placement>> placements_;
    size_t sounds_sent_ = 0, faults_sent_ = 0;
    std::vector<uint8_t> received_;
    std::unique_ptr<MessageReader> reader_;
    HANDLE picture_ = nullptr;
    uint8_t* picture_view_ = nullptr;
    uint32_t picture_size_ = 0;
    int64_t committed_before_ = 0;  // before the module loaded
    int64_t threads_before_ = 0;
};

MessageWriter Service::Begin(RunnerMessage kind) {
    MessageWriter out;
    out.U32(uint32_t(kind));
    WriteSounds(out, host_.sounds(), sounds_sent_);
    sounds_sent_ = host_.sounds().size();
    WriteTexts(out, host_.faults(), faults_sent_);
    faults_sent_ = host_.faults().size();
    WriteTexts(out, notices, 0);
    notices.clear();
    return out;
}

void Service::Send(const MessageWriter& message) {
    if (link_.Send(message.bytes())) return;
    // Only a hostile module could make an answer that long: it is stopped for it.
    MessageWriter stopped;
    stopped.U32(uint32_t(RunnerMessage::kStopped)).U32(0).U32(0).U32(0);
    stopped.U32(uint32_t(Error::Kind::kGaugeStopped)).Text("its runner's answer grew too long for the board");
    (void)link_.Send(stopped.bytes());
    TerminateProcess(GetCurrentProcess(), 1);
}

RunnerRequest Service::Take(MessageReader** reader) {
    received_ = link_.Receive();
    reader_ = std::make_unique<MessageReader>(received_);
    auto kind = RunnerRequest(reader_->U32());
    for (const auto& [token, raw] : ReadVariables(*reader_)) host_.variables().SetRaw(token, raw);
    host_.pass_sounds_on = reader_->U32() != 0;
    *reader = reader_.get();
    return kind;
}

void Service::SendStopped(const Error& error) {
    MessageWriter out = Begin(RunnerMessage::kStopped);
    out.U32(uint32_t(error.kind)).Text(error.message);
    Send(out);
}

uint64_t Service::Fetch(void* self, uint32_t token) {
    auto& service = *static_cast<Service*>(self);
    MessageWriter out = service.Begin(RunnerMessage::kVariable);
    out.U32(token);
    service.Send(out);
    std::vector<uint8_t> answer = service.link_.Receive();
    MessageReader in(answer);
    return in.U64();
}

void Service::ForwardKeyEvent(const KeyEvent& event) {
    // The sounds played before it go first, so the host hears both in order.
    MessageWriter out = Begin(RunnerMessage::kKeyEvent);
    out.U32(event.id).I32(event.value);
    Send(out);
    std::vector<uint8_t> answer = link_.Receive();
    MessageReader in(answer);
    for (const auto& [token, raw] : ReadVariables(in)) host_.variables().SetRaw(token, raw);
}

int Service::Run() {
    for (;;) {
        MessageReader* in = nullptr;
        RunnerRequest kind = Take(&in);
        if (kind == RunnerRequest::kQuit) return 0;
        if (kind != RunnerRequest::kLoad) {
            SendStopped(Failure("its runner was asked to drive a gauge before it loaded one"));
            continue;
        }
        if (!Load(*in)) continue;
        // A fault anywhere in the serving ends it here, with the place and the call.
        Status served = host_.guard().Run([&] { Serve(); });
        if (!served) {
            SendStopped(Error{served.message(), Error::Kind::kGaugeStopped});
            TerminateProcess(GetCurrentProcess(), 1);
        }
        Unload();
    }
}

// Loading runs on this thread, the module's start-up on the guard's as in
// any host: a fault there comes back as the loading's error.
bool Service::Load(MessageReader& in) {
    std::string path = in.Text();
    leftovers_.reset();  // one watch at a time: the last one's goes first
    leftovers_ = std::make_unique<LeftoversWatch>();
    committed_before_ = CommittedPrivateBytes();
    threads_before_ = ThreadCountOfThisProcess();
    Result<std::unique_ptr<GaugeModule>> loaded = GaugeModule::Load(host_, path);
    if (!loaded) {
        SendStopped(loaded.error());
        if (loaded.error().gauge_stopped()) TerminateProcess(GetCurrentProcess(), 1);
        return false;
    }
    module_ = std::move(*loaded);
    leftovers_->leftovers().Hold(module_->handle());
    MessageWriter out = Begin(RunnerMessage::kReply);
    out.Text(module_->gauge_name()).U32(uint32_t(module_->generation()));
    out.U32(GaugeModule::Address(module_->handle())).U32(module_->image().size());
    Send(out);
    return true;
}

void Service::Serve() {
    for (;;) {
        MessageReader* in = nullptr;
        RunnerRequest kind = Take(&in);
        if (kind == RunnerRequest::kUnload) return;
        if (kind == RunnerRequest::kQuit) TerminateProcess(GetCurrentProcess(), 0);
        MessageWriter out;
        Answer(kind, *in, out);
        MessageWriter reply = Begin(RunnerMessage::kReply);
        reply.Bytes(out.bytes().data(), out.bytes().size());
        Send(reply);
        host_.ClearLogs();
        sounds_sent_ = faults_sent_ = 0;
    }
}

void Service::Answer(RunnerRequest kind, MessageReader& in, MessageWriter& out) {
    auto each_listed = [&](auto act) {
        for (uint32_t n = in.Count(4); n > 0; --n)
            if (Placement* p = PlacementOf(in.U32())) act(*p);
    };
    switch (kind) {
    case RunnerRequest::kPlace: {
        int x = in.I32(), y = in.I32(), width = in.I32(), height = in.I32();
        auto& p = placements_.emplace_back(std::make_unique<Placement>(host_, *module_, x, y, width, height));
        out.U32(uint32_t(placements_.size() - 1)).I32(p->gauge.width()).I32(p->gauge.height());
        break;
    }
    case RunnerRequest::kStart: each_listed([](Placement& p) { p.gauge.Start(); }); break;
    case RunnerRequest::kFrames: each_listed([](Placement& p) { p.gauge.Frame(); }); break;
    case RunnerRequest::kShutdown: each_listed([](Placement& p) { p.gauge.Shutdown(); }); break;
    case RunnerRequest::kClick: {
        Placement* p = PlacementOf(in.U32());
        int x = in.I32(), y = in.I32();
        uint32_t click = in.U32();
        out.U32(p && p->gauge.Click(x, y, click));
        break;
    }
    case RunnerRequest::kAreas: {
        Placement* p = PlacementOf(in.U32());
        std::vector<PlacedGauge::PlacedArea> areas = p ? p->gauge.ChildAreas() : std::vector<PlacedGauge::PlacedArea>{};
        out.U32(uint32_t(areas.size()));
        for (const PlacedGauge::PlacedArea& a : areas) WriteArea(out, a);
        break;
    }
    case RunnerRequest::kAreaAt: {
        Placement* p = PlacementOf(in.U32());
        int x = in.I32(), y = in.I32();
        uint32_t kinds = in.U32();
        std::optional<PlacedGauge::PlacedArea> area = p ? p->gauge.PlacedAreaAt(x, y, kinds) : std::nullopt;
        out.U32(area.has_value());
        if (area) WriteArea(out, *area);
        break;
    }
    case RunnerRequest::kPointReaching: {
        Placement* p = PlacementOf(in.U32());
        int number = in.I32();
        uint32_t click = in.U32();
        std::optional<PlacedGauge::Point> at;
        if (p)
            for (const PlacedGauge::PlacedArea& a : p->gauge.ChildAreas())
                if (a.index == number) at = p->gauge.PointReaching(a, click);
        out.U32(at.has_value()).I32(at ? at->x : 0).I32(at ? at->y : 0);
        break;
    }
    case RunnerRequest::kTexts: {
        Placement* p = PlacementOf(in.U32());
        std::vector<std::pair<int, std::string>> texts;
        if (p)
            for (auto [element, state] : module_->tree)
                if (element->element_kind == kString) texts.emplace_back(state->number, TextOf(*module_, element));
        out.U32(uint32_t(texts.size()));
        for (const auto& [number, text] : texts) out.I32(number).Text(text);
        break;
    }
    case RunnerRequest::kDraw: Draw(in); break;
    default: break;
    }
}

// Each gauge drawn over what the host copied of the panel under it, at the
// panel's own coordinates, and left in the shared picture for the host.
void Service::Draw(MessageReader& in) {
    auto section = reinterpret_cast<HANDLE>(uintptr_t(in.U32()));
    uint32_t size = in.U32();
    if (section) {
        LetPictureGo();
        picture_ = section;
        picture_view_ = static_cast<uint8_t*>(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, size));
        picture_size_ = picture_view_ ? size : 0;
        // Without the picture nothing can be drawn, and the host would show
        // what lay under the gauges as if it had been.
        if (!picture_view_) {
            DWORD error = GetLastError();
            if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_COMMITMENT_LIMIT || error == ERROR_OUTOFMEMORY)
                link_.EndOutOfMemory();
            SendStopped(Failure("its runner cannot map the picture it draws in: error " + std::to_string(error)));
            TerminateProcess(GetCurrentProcess(), 1);
        }
    }
    Canvas canvas;
    for (uint32_t n = in.Count(24); n > 0; --n) {
        Placement* p = PlacementOf(in.U32());
        Rect part{in.I32(), in.I32(), in.I32(), in.I32()};
        uint32_t offset = in.U32();
        if (!p || part.empty()) continue;
        uint64_t bytes = uint64_t(part.right - part.left) * (part.bottom - part.top) * 4;
        if (offset > picture_size_ || bytes > picture_size_ - offset) continue;
        canvas.ResetPart(part, 0);
        std::memcpy(canvas.pixels.data(), picture_view_ + offset, size_t(bytes));
        p->renderer.Draw(canvas);
        std::memcpy(picture_view_ + offset, canvas.pixels.data(), size_t(bytes));
    }
}

void Service::LetPictureGo() {
    if (picture_view_) UnmapViewOfFile(picture_view_);
    if (picture_) CloseHandle(picture_);
    picture_view_ = nullptr;
    picture_ = nullptr;
    picture_size_ = 0;
}

// The module's end runs as its start did; what went wrong in it, the
// host's report says. A runner whose module ended cleanly may load another.
void Service::Unload() {
    placements_.clear();
    // The host's picture for this module goes with it; a next module is handed its own.
    LetPictureGo();
    std::string path = module_->path();
    module_.reset();
    // What it left running is ended before its code goes, and told.
    for (const Leftovers::Left& left : leftovers_->leftovers().Settle())
        host_.ReportStopped(LeftAtUnloading(path, left.what));
    leftovers_.reset();
    if (std::optional<std::string> left = MemoryLeftBehind(path, committed_before_))
        host_.ReportStopped(*left + "; its runner ends");
    // A thread more than before, though none of the module's own is left
    // (the system's thread pool at its behest, say), may still run the
    // module's doing: such a runner serves no other module.
    bool reusable = ThreadCountOfThisProcess() <= threads_before_;
    MessageWriter out = Begin(RunnerMessage::kReply);
    const std::vector<std::string>& problems = host_.stopped();
    out.U32(problems.empty() && reusable);
    WriteTexts(out, problems, 0);
    Send(out);
    host_.ClearLogs();
    host_.ForgetStopped();
    host_.variables().Clear();
    sounds_sent_ = faults_sent_ = 0;
    if (!problems.empty() || !reusable) TerminateProcess(GetCurrentProcess(), 1);
}

}  // namespace

int ServeHost(ChildLink& link) {
    static Service service(link);
    return service.Run();
}

}  // namespace host
