/*
 * Drives a module that lives in another process, turning each call of the panel into a request
 * message and reading back its reply. RunnerModule owns the runner, the shared picture and the
 * list of values the runner holds; its RunnerGauge objects keep little more than an id and a box,
 * and send through it. Request builds a message, Post sends it, and Answer serves the runner's
 * questions until the reply comes; Ask does the last two in one. Frames and drawing post in their
 * Begin half and answer in their Finish half, so nothing else may be asked of the same module in
 * between. A broken exchange with a loaded module ends in Stop, after which nothing more is sent.
 */
#include "runner_module.h"

#include <algorithm>
#include <cstring>

#include "child_process.h"
#include "fonts.h"
#include "message.h"
#include "runner_pool.h"
#include "runner_protocol.h"
#include "runner_wire.h"
#include "stopped_mark.h"

namespace host {

namespace {

class RunnerGauge;

// Where one gauge's part of the panel lies in the shared picture.
struct DrawnPart {
    RunnerGauge* gauge;
    // In panel pixels, clipped to the canvas; never empty, as BeginDraw leaves such gauges out.
    Rect part;
    // In bytes from the start of the picture. The part's rows follow without padding, 4 bytes a
    // pixel.
    uint32_t offset;
};

// Its gauges keep a reference to it, so it must outlive each gauge it placed.
class RunnerModule : public PanelModule {
public:
    RunnerModule(Host& host, const std::string& path, std::unique_ptr<ChildProcess> runner)
        : PanelModule(path), host_(host), runner_(std::move(runner)) {
        // The hang limit is kept on this side: the runner sets its own guard's limit out of reach
        // and leaves the watching to the host.
        runner_->set_hang_seconds(host.guard().hang_seconds());
    }
    ~RunnerModule() override;

    Status Load();
    // The runner took up its board: a runner that ended before it did never
    // reached the module, and another may be tried.
    bool runner_started() const { return runner_->took_board(); }

    std::string gauge_name() const override { return gauge_name_; }
    int generation() const override { return generation_; }
    bool stopped() const override { return stopped_; }
    std::string stop_reason() const override { return stop_reason_; }
    std::unique_ptr<PanelGauge> Place(int x, int y, int width, int height) override;
    // One group for the whole module, so that consecutive gauges of it share one request for their
    // frames and one for their drawing.
    const void* group() const override { return this; }
    void BeginFrames(std::span<PanelGauge* const> gauges) override;
    void FinishFrames(std::span<PanelGauge* const> gauges) override;
    bool sends_in_frames() const override { return sends_in_frames_; }
    void BeginDraw(std::span<PanelGauge* const> gauges, const Canvas& canvas) override;
    void FinishDraw(std::span<PanelGauge* const> gauges, Canvas& canvas) override;

    // A request of that kind, the variables the runner reads already in it.
    MessageWriter Request(RunnerRequest kind);
    // The request sent and its reply's own part, the runner's questions
    // answered meanwhile; an Error when the gauge was stopped for it.
    Result<std::vector<uint8_t>> Ask(const MessageWriter& request);
    // A reply that does not read as its request's: the gauge is stopped.
    void Garbled() { Stop(kGarbled); }
    static constexpr const char* kGarbled = "its runner sent what the host cannot read";

private:
    Status Post(const MessageWriter& request);
    Result<std::vector<uint8_t>> Answer();
    // What opens every message from the runner: its sounds and faults, taken into the host's logs.
    void TakeOutputs(MessageReader& in);
    // The variables the runner holds whose values changed since it was last
    // told them, taken as told.
    VariableValues ChangedValues();
    void Stop(const std::string& reason);
    Status EnsurePicture(uint32_t size, uint32_t* handed);

    Host& host_;
    std::unique_ptr<ChildProcess> runner_;
    std::string gauge_name_;
    int generation_ = 0;
    bool stopped_ = false;
    std::string stop_reason_;
    VariableValues held_;  // the variables the runner has read, each once, and the value it holds
    // This process's own handle and view; the runner gets a duplicate handle and maps the section
    // itself.
    HANDLE picture_ = nullptr;
    uint8_t* picture_view_ = nullptr;
    // In bytes, 0 until the first drawing. It only grows.
    uint32_t picture_size_ = 0;
    // Filled by BeginDraw and read by FinishDraw, so that both halves use the same parts and
    // offsets. The gauges must live until then.
    std::vector<DrawnPart> drawing_;
    // Whether BeginDraw's request went out. Without it FinishDraw would wait for a reply to a
    // request never sent.
    bool draw_posted_ = false;
    // frames_posted_ does for frames what draw_posted_ does for drawing. in_frames_ holds only
    // while FinishFrames reads its answer, so a key event sent by a click does not set
    // sends_in_frames_; once set, that one stays set.
    bool frames_posted_ = false, in_frames_ = false, sends_in_frames_ = false;
    bool loaded_ = false;  // so that only a module that loaded is unloaded
    // Set by the destructor, so that Stop words its report as a failed unloading.
    bool unloading_ = false;
};

std::vector<uint32_t> Ids(std::span<PanelGauge* const> gauges);

// The id is the placement's index in the runner. UINT32_MAX marks a placing that failed, and the
// runner finds no placement under it. The box is the one the runner answered, which may differ
// from the one asked for.
class RunnerGauge : public PanelGauge {
public:
    RunnerGauge(RunnerModule& module, uint32_t id, int x, int y, int width, int height)
        : module_(module), id_(id), x_(x), y_(y), width_(width), height_(height) {}

    PanelModule& module() const override { return module_; }
    int x() const override { return x_; }
    int y() const override { return y_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    uint32_t id() const { return id_; }

    // Only a reply sets the flag, so a refused start leaves the gauge unstarted and Shutdown then
    // sends nothing.
    void Start() override {
        if (Ask(RunnerRequest::kStart)) started_ = true;
    }
    void Frame() override {
        PanelGauge* self = this;
        // The span points at a local, which is fine as RunFrames does both halves before it
        // returns.
        module_.RunFrames({&self, 1});
    }
    void Shutdown() override {
        if (started_) (void)Ask(RunnerRequest::kShutdown);
        // Cleared whether or not the request got through, so a second Shutdown sends nothing.
        started_ = false;
    }
    bool started() const override { return started_; }
    // The runner starts an unstarted gauge in its first frame, so FinishFrames sets the flag here
    // without a start request.
    void Started() { started_ = true; }

    bool Click(int x, int y, uint32_t kind) override {
        if (stopped()) return false;
        MessageWriter request = module_.Request(RunnerRequest::kClick);
        request.U32(id_).I32(x).I32(y).U32(kind);
        Result<std::vector<uint8_t>> reply = module_.Ask(request);
        if (!reply) return true;  // its mouse function was called, and stopped the gauge
        MessageReader in(*reply);
        bool called = in.U32() != 0;
        if (!in.ok()) module_.Garbled();
        return called;
    }
    // Const for the gauge only: the query still sends a request, can bring key events and variable
    // questions with it, and can stop the module. The same holds for the other queries below.
    std::optional<AreaView> AreaAt(int x, int y, uint32_t kinds) const override {
        if (stopped()) return std::nullopt;
        MessageWriter request = module_.Request(RunnerRequest::kAreaAt);
        request.U32(id_).I32(x).I32(y).U32(kinds);
        Result<std::vector<uint8_t>> reply = module_.Ask(request);
        if (!reply) return std::nullopt;
        MessageReader in(*reply);
        bool found = in.U32() != 0;
        // The area is on the wire only when one was found, so it must not be read otherwise.
        AreaView area = found ? ReadArea(in) : AreaView{};
        if (!in.ok()) module_.Garbled();
        return found && in.ok() ? std::optional<AreaView>(area) : std::nullopt;
    }
    std::vector<AreaView> ChildAreas() const override {
        std::vector<AreaView> areas;
        if (stopped()) return areas;
        MessageWriter request = module_.Request(RunnerRequest::kAreas);
        request.U32(id_);
        Result<std::vector<uint8_t>> reply = module_.Ask(request);
        if (!reply) return areas;
        MessageReader in(*reply);
        // An area takes 4 + 44 + 32 + 4 = 84 bytes, the size Count is told. The loop ends at the
        // first one that does not read.
        for (uint32_t n = in.Count(kAreaWireBytes); n > 0 && in.ok(); --n) areas.push_back(ReadArea(in));
        if (in.ok()) return areas;
        // A list that broke off is dropped whole, not returned in part.
        module_.Garbled();
        return {};
    }
    std::optional<PlacedGauge::Point> PointReaching(int area, uint32_t kind) const override {
        if (stopped()) return std::nullopt;
        MessageWriter request = module_.Request(RunnerRequest::kPointReaching);
        request.U32(id_).I32(area).U32(kind);
        Result<std::vector<uint8_t>> reply = module_.Ask(request);
        if (!reply) return std::nullopt;
        MessageReader in(*reply);
        bool found = in.U32() != 0;
        // The runner writes both numbers even when no point was found, as zeros. The braces fix
        // the order of the two reads, x before y.
        PlacedGauge::Point at{in.I32(), in.I32()};
        if (!in.ok()) module_.Garbled();
        return found && in.ok() ? std::optional<PlacedGauge::Point>(at) : std::nullopt;
    }
    std::vector<ElementText> Texts() const override {
        std::vector<ElementText> texts;
        if (stopped()) return texts;
        MessageWriter request = module_.Request(RunnerRequest::kTexts);
        request.U32(id_);
        Result<std::vector<uint8_t>> reply = module_.Ask(request);
        if (!reply) return texts;
        MessageReader in(*reply);
        for (uint32_t n = in.Count(8); n > 0 && in.ok(); --n) {
            int element = in.I32();
            texts.push_back({element, in.Text()});
        }
        if (in.ok()) return texts;
        module_.Garbled();
        return {};
    }

private:
    // Start and shutdown take a list of ids on the wire; this sends a list of one, the count 1 and
    // then the id.
    bool Ask(RunnerRequest kind) {
        if (stopped()) return false;
        MessageWriter request = module_.Request(kind);
        request.U32(1).U32(id_);
        return module_.Ask(request).ok();
    }

    RunnerModule& module_;
    uint32_t id_;
    int x_, y_, width_, height_;
    bool started_ = false;
};

std::vector<uint32_t> Ids(std::span<PanelGauge* const> gauges) {
    std::vector<uint32_t> ids;
    // The cast is unchecked: the caller must pass gauges that a RunnerModule placed, which
    // grouping by group() gives.
    for (PanelGauge* g : gauges) ids.push_back(static_cast<RunnerGauge*>(g)->id());
    return ids;
}

// The order, kind, variables, sound flag, is the one the runner's Take reads. Building a request
// already marks the changed values as told, so one that is built and then dropped would leave the
// runner with old values.
MessageWriter RunnerModule::Request(RunnerRequest kind) {
    MessageWriter out;
    out.U32(uint32_t(kind));
    WriteVariables(out, ChangedValues());
    out.U32(host_.pass_sounds_on);
    return out;
}

// Compares raw values: with 5 held and 7 now, the pair (token, 7) is returned and 7 is noted, and
// the next call leaves the token out unless it changed again.
VariableValues RunnerModule::ChangedValues() {
    VariableValues changed;
    for (auto& [token, held] : held_) {
        uint64_t now = host_.variables().Raw(token);
        if (now == held) continue;
        held = now;
        changed.emplace_back(token, now);
    }
    return changed;
}

Status RunnerModule::Post(const MessageWriter& request) {
    // The runner has been ended by now, so later callers get the reason it was stopped for.
    if (stopped_) return Error{stop_reason_, Error::Kind::kGaugeStopped};
    Status posted = runner_->Post(request.bytes());
    if (!posted) Stop(posted.message());
    return posted;
}

Result<std::vector<uint8_t>> RunnerModule::Ask(const MessageWriter& request) {
    // After a failed post no reply will come, so Answer must not be entered.
    if (Status posted = Post(request); !posted) return std::move(posted).error();
    return Answer();
}

// These lie ahead of a message's own part, so they must be read first, in the order the runner
// writes them. Sounds are numbered as they arrive, from the same sequence as key events, which
// keeps the two in the order they happened.
void RunnerModule::TakeOutputs(MessageReader& in) {
    for (PlayedSound& s : ReadSounds(in))
        host_.sounds().push_back({std::move(s.file), s.module_handle, s.flags, name(), host_.NextSequence()});
    for (std::string& fault : ReadTexts(in)) host_.Fault(std::move(fault));
    for (const std::string& notice : ReadTexts(in)) SayFontNoticeOnce(notice);
}

// The runner's questions are answered as they come, until its reply.
Result<std::vector<uint8_t>> RunnerModule::Answer() {
    // Each turn takes one message. A question is answered and the loop goes on, a reply or a stop
    // returns, and a break or an unknown kind falls through to the stop at the bottom.
    for (;;) {
        Result<std::vector<uint8_t>> message = runner_->Receive();
        if (!message) {
            Stop(message.message());
            return std::move(message).error();
        }
        MessageReader in(*message);
        auto kind = RunnerMessage(in.U32());
        TakeOutputs(in);
        MessageWriter answer;
        switch (kind) {
        case RunnerMessage::kReply:
            if (!in.ok()) break;
            return in.Rest();
        case RunnerMessage::kStopped: {
            auto error_kind = Error::Kind(in.U32());
            std::string words = in.Text();
            if (!in.ok()) break;
            // Only this kind marks the module as stopped here; an error of another kind just goes
            // back to the caller.
            if (error_kind == Error::Kind::kGaugeStopped) Stop(words);
            return Error{words, error_kind};
        }
        case RunnerMessage::kKeyEvent: {
            uint32_t id = in.U32();
            int32_t value = in.I32();
            if (!in.ok()) break;
            // From now on the gauges after this module's see its events in the same frame.
            sends_in_frames_ = sends_in_frames_ || in_frames_;
            host_.key_events().push_back({id, value, name(), host_.NextSequence()});
            if (host_.on_key_event) host_.on_key_event(host_.key_events().back());
            // Taken after the callback ran, so the answer carries what the event did to the
            // variables, and the gauge sees it on its next read.
            WriteVariables(answer, ChangedValues());
            if (Status posted = runner_->PostAnswer(answer.bytes()); !posted) break;
            continue;
        }
        case RunnerMessage::kVariable: {
            uint32_t token = in.U32();
            if (!in.ok()) break;
            // Stays 0, and is answered so, if Fill writes nothing.
            uint64_t raw = 0;
            host_.variables().Fill(token, &raw);
            // Once listed in held_, the token's changes go out with later requests. A token asked
            // for again updates its entry, since a second one would be compared and sent twice.
            auto known = std::find_if(held_.begin(), held_.end(), [&](const auto& h) { return h.first == token; });
            if (known == held_.end())
                held_.emplace_back(token, raw);
            else
                known->second = raw;
            answer.U64(raw);
            if (Status posted = runner_->PostAnswer(answer.bytes()); !posted) break;
            continue;
        }
        }
        Stop(kGarbled);
        return Error{kGarbled, Error::Kind::kGaugeStopped};
    }
}

void RunnerModule::Stop(const std::string& reason) {
    // The first reason stands, and the host is told once, however many calls fail afterwards.
    if (stopped_) return;
    stopped_ = true;
    stop_reason_ = reason;
    // In the module's end, as a host that loads modules in its own process says it.
    host_.ReportStopped(unloading_ ? path() + ": unloading failed: " + reason
                                   : StoppedReport(path(), gauge_name_, reason));
    runner_->Terminate();
}

// Posts and receives directly instead of through Ask, so that a failure is returned and not
// reported by Stop: LoadInRunner may still try another runner.
Status RunnerModule::Load() {
    MessageWriter request = Request(RunnerRequest::kLoad);
    request.Text(path());
    if (Status posted = runner_->Post(request.bytes()); !posted) return Failure(path() + ": " + posted.message());
    Result<std::vector<uint8_t>> message = runner_->Receive();
    if (!message) return Error{path() + ": its entry point failed: " + message.message(), Error::Kind::kGaugeStopped};
    MessageReader in(*message);
    auto kind = RunnerMessage(in.U32());
    TakeOutputs(in);
    if (kind == RunnerMessage::kStopped) {
        auto error_kind = Error::Kind(in.U32());
        std::string words = in.Text();
        // The words are used only if they were read whole.
        return Error{in.ok() ? words : path() + ": " + kGarbled, error_kind};
    }
    gauge_name_ = in.Text();
    generation_ = int(in.U32());
    // The braces fix the order of the reads: the base first, then the size.
    ChildModule module{path(), in.U32(), in.U32()};
    // One check after the last field covers all the reads above it.
    if (kind != RunnerMessage::kReply || !in.ok())
        return Error{path() + ": " + kGarbled, Error::Kind::kGaugeStopped};
    runner_->set_module(module);
    loaded_ = true;
    return {};
}

// Returns a gauge even when the placing failed, with the box as asked for, so that the panel keeps
// its place and FinishDraw can mark it as stopped.
std::unique_ptr<PanelGauge> RunnerModule::Place(int x, int y, int width, int height) {
    MessageWriter request = Request(RunnerRequest::kPlace);
    request.I32(x).I32(y).I32(width).I32(height);
    Result<std::vector<uint8_t>> reply = Ask(request);
    uint32_t id = UINT32_MAX;
    if (reply) {
        MessageReader in(*reply);
        id = in.U32();
        int placed_width = in.I32(), placed_height = in.I32();
        // The reply's size replaces the one asked for, as 0 by 0 comes back as the background
        // bitmap's. A negative size counts as unreadable.
        if (in.ok() && placed_width >= 0 && placed_height >= 0) {
            width = placed_width;
            height = placed_height;
        } else {
            Garbled();
        }
    }
    return std::make_unique<RunnerGauge>(*this, id, x, y, width, height);
}

void RunnerModule::BeginFrames(std::span<PanelGauge* const> gauges) {
    // Cleared before the early return, so that FinishFrames never waits on a request that was not
    // sent.
    frames_posted_ = false;
    if (stopped_) return;
    MessageWriter request = Request(RunnerRequest::kFrames);
    std::vector<uint32_t> ids = Ids(gauges);
    request.U32(uint32_t(ids.size()));
    for (uint32_t id : ids) request.U32(id);
    frames_posted_ = Post(request).ok();
}

void RunnerModule::FinishFrames(std::span<PanelGauge* const> gauges) {
    if (!frames_posted_) return;
    frames_posted_ = false;
    in_frames_ = true;
    // Only here are the runner's messages read, so a gauge that asks the host something in its
    // frame waits until this half.
    bool answered = Answer().ok();
    in_frames_ = false;
    // When the request failed, none of the gauges counts as started.
    if (!answered) return;
    for (PanelGauge* g : gauges) static_cast<RunnerGauge*>(g)->Started();
}

// Sees to it that the picture holds `size` bytes. `handed` becomes the runner's handle to a new
// section, or 0 when the present one is large enough, which tells the runner to go on with the one
// it has.
Status RunnerModule::EnsurePicture(uint32_t size, uint32_t* handed) {
    *handed = 0;
    if (size <= picture_size_) return {};
    // Up to whole megabytes, so that small growth needs no new section: 1,228,800 bytes (640 by
    // 480) become 2,097,152, while 1,048,576 stay as they are.
    uint32_t rounded = (size + 0xFFFFF) & ~0xFFFFFu;
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, rounded, nullptr);
    if (!section) return Failure("cannot make a picture of " + std::to_string(rounded) + " bytes to draw it in");
    auto* view = static_cast<uint8_t*>(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, rounded));
    // A handle in the runner's own table, of no use here. The runner closes it when it is handed
    // another or unloads the module.
    HANDLE theirs = nullptr;
    if (!view || !DuplicateHandle(GetCurrentProcess(), section, runner_->handle(), &theirs, 0, FALSE,
                                  DUPLICATE_SAME_ACCESS)) {
        if (view) UnmapViewOfFile(view);
        CloseHandle(section);
        return Failure("cannot share a picture to draw it in");
    }
    // The old picture goes only once the new one is mapped and shared, so a failure above leaves
    // the members as they were.
    if (picture_view_) UnmapViewOfFile(picture_view_);
    if (picture_) CloseHandle(picture_);
    picture_ = section;
    picture_view_ = view;
    picture_size_ = rounded;
    *handed = uint32_t(uintptr_t(theirs));
    return {};
}

void RunnerModule::BeginDraw(std::span<PanelGauge* const> gauges, const Canvas& canvas) {
    drawing_.clear();
    draw_posted_ = false;
    uint64_t total = 0;
    for (PanelGauge* g : gauges) {
        // Clipped, but still in panel coordinates: on a canvas from 0, a gauge at x -10 and 100
        // wide gives a part from 0 to 90.
        Rect part = Intersect({g->x(), g->y(), g->x() + g->width(), g->y() + g->height()}, canvas.bounds());
        if (part.empty()) continue;
        // Parts lie end to end: one of 100 by 50 and one of 20 by 10 get offsets 0 and 20,000, and
        // the total is 20,800. The cast can cut a total past 32 bits, but then the check below
        // posts nothing.
        drawing_.push_back({static_cast<RunnerGauge*>(g), part, uint32_t(total)});
        total += uint64_t(part.right - part.left) * (part.bottom - part.top) * 4;
    }
    if (stopped_ || drawing_.empty() || total > UINT32_MAX) return;
    uint32_t handed = 0;
    if (Status made = EnsurePicture(uint32_t(total), &handed); !made) {
        Stop(made.message());
        return;
    }
    // Built only once the picture stands, as a request given up after this would lose the changed
    // values it carries.
    MessageWriter request = Request(RunnerRequest::kDraw);
    request.U32(handed).U32(picture_size_).U32(uint32_t(drawing_.size()));
    // The pixels must be in the picture before Post, for from then on the runner reads and writes
    // it until its reply. Rows are copied one by one because the canvas may be wider than the
    // part: with canvas.left 100 and part.left 130 the first 30 pixels are skipped, and row 2 of a
    // part 50 wide goes to offset + 400.
    for (const DrawnPart& d : drawing_) {
        int width = d.part.right - d.part.left;
        for (int y = d.part.top; y < d.part.bottom; ++y)
            std::memcpy(picture_view_ + d.offset + size_t(y - d.part.top) * width * 4,
                        canvas.row(y) + (d.part.left - canvas.left), size_t(width) * 4);
        request.U32(d.gauge->id()).I32(d.part.left).I32(d.part.top).I32(d.part.right).I32(d.part.bottom).U32(d.offset);
    }
    draw_posted_ = Post(request).ok();
}

void RunnerModule::FinishDraw(std::span<PanelGauge* const> gauges, Canvas& canvas) {
    if (draw_posted_ && !Answer()) draw_posted_ = false;
    // The mark covers the full boxes of `gauges`, not drawing_, and so also appears when BeginDraw
    // posted nothing.
    if (stopped_) {
        for (PanelGauge* g : gauges) DrawStoppedMark(canvas, g->x(), g->y(), g->width(), g->height());
        return;
    }
    if (!draw_posted_) return;
    // The reply has come, so the runner is done writing. Had the request failed, the canvas would
    // have been left as it was.
    for (const DrawnPart& d : drawing_) {
        int width = d.part.right - d.part.left;
        for (int y = d.part.top; y < d.part.bottom; ++y)
            std::memcpy(canvas.row(y) + (d.part.left - canvas.left), picture_view_ + d.offset + size_t(y - d.part.top) * width * 4,
                        size_t(width) * 4);
    }
}

RunnerModule::~RunnerModule() {
    // This drops the host's side only; the runner's own handle and view last until it lets them go
    // while unloading.
    if (picture_view_) UnmapViewOfFile(picture_view_);
    if (picture_) CloseHandle(picture_);
    // Without a loaded module there is nothing to unload, and a stopped one gets no further calls.
    if (stopped_ || !loaded_) return;
    unloading_ = true;
    MessageWriter request = Request(RunnerRequest::kUnload);
    Result<std::vector<uint8_t>> reply = Ask(request);
    if (!reply) return;
    MessageReader in(*reply);
    bool clean = in.U32() != 0;
    // May be empty though `clean` is 0, as when a thread more than before is left in the runner.
    for (const std::string& problem : ReadTexts(in)) host_.ReportStopped(problem);
    // A runner that answered unclean ends itself after its reply, so only a clean one goes to the
    // next module.
    if (clean && in.ok()) RunnerPool::Shared().Give(std::move(runner_));
}

}  // namespace

Result<std::unique_ptr<PanelModule>> LoadInRunner(Host& host, const std::string& path) {
    // A runner that fails to start at all says nothing of the module: another is tried.
    for (int start = 1;; ++start) {
        Result<std::unique_ptr<ChildProcess>> runner = RunnerPool::Shared().Take();
        if (!runner) return Failure(path + ": " + runner.message());
        // The module owns the runner from here. When loading fails, its destructor sends no unload
        // request.
        auto module = std::make_unique<RunnerModule>(host, path, std::move(*runner));
        Status loaded = module->Load();
        if (loaded) return std::unique_ptr<PanelModule>(std::move(module));
        // Once the runner took up its board, the failure may be the module's own doing and is
        // final. Before that, another runner is tried, up to kChildStartsTried in all.
        if (module->runner_started() || start == kChildStartsTried) return std::move(loaded).error();
    }
}

}  // namespace host
