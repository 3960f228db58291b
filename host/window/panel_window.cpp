#include "panel_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "cursors.h"
#include "gauge.h"
#include "message_log.h"
#include "path_names.h"
#include "picture_saving.h"
#include "picture_scaling.h"
#include "pointer_area.h"
#include "wide_text.h"

namespace panelwindow {

namespace {

constexpr char kFrameClass[] = "PanelWindowFrame";
constexpr char kViewClass[] = "PanelWindowView";
constexpr UINT_PTR kMoveTimer = 1;
// The window menu's entry (an id of the application's own: below 0xF000, a multiple of 16).
constexpr UINT kSavePictureCommand = 0x0010;
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Every kind of click an area can take: the cursor shows over any of them.
constexpr uint32_t kAnyClick = kLeftClick | kRightClick | kMiddleClick | kLeftDrag;
// A panel with no gauge running still gets a view the size of a small gauge.
constexpr int kLeastViewWidth = 240;
// What a click on a scroll bar's arrow or a notch of the wheel moves.
constexpr int kScrollStep = 40;

template <typename Owner>
Owner* OwnerOf(HWND hwnd, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
    return reinterpret_cast<Owner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

bool RegisterClasses(WNDPROC frame, WNDPROC view) {
    WNDCLASSA window_class{};
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    window_class.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    window_class.lpfnWndProc = frame;
    window_class.lpszClassName = kFrameClass;
    if (!RegisterClassA(&window_class)) return false;
    // The view paints all of itself from the back buffer: no background erase.
    window_class.lpfnWndProc = view;
    window_class.lpszClassName = kViewClass;
    window_class.hCursor = nullptr;
    return RegisterClassA(&window_class) != 0;
}

HFONT MessageFont() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return CreateFontIndirectA(&metrics.lfMessageFont);
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The room the screen leaves for the view beside the strip, inside the frame.
SIZE RoomForView() {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT edges{0, 0, 0, 0};
    AdjustWindowRect(&edges, kFrameStyle, FALSE);
    return {(work.right - work.left) - (edges.right - edges.left) - kStripWidth,
            (work.bottom - work.top) - (edges.bottom - edges.top)};
}

bool IsEditControl(HWND hwnd) {
    char name[16];
    return hwnd && GetClassNameA(hwnd, name, sizeof name) && lstrcmpiA(name, "Edit") == 0;
}

}  // namespace

PanelWindow::PanelWindow(PanelSession& session) : session_(&session), strip_(session) {}

PanelWindow::~PanelWindow() {
    if (frame_) DestroyWindow(frame_);
    if (buffer_dc_) {
        SelectObject(buffer_dc_, replaced_);
        DeleteDC(buffer_dc_);
    }
    if (buffer_) DeleteObject(buffer_);
    if (font_) DeleteObject(font_);
}

host::Status PanelWindow::Create(const std::string& title) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    static const bool registered = RegisterClasses(FrameProcedure, ViewProcedure);
    if (!registered)
        return host::Failure("cannot register the window classes (error " + std::to_string(GetLastError()) + ")");
    font_ = MessageFont();
    auto [width, height] = session_->PictureSize();
    // The panel's size, as far as the screen leaves room beside the strip.
    SIZE room = RoomForView();
    view_width_ = std::min(std::max(width, kLeastViewWidth), std::max<int>(room.cx, kLeastViewWidth));
    view_height_ = std::max<int>(std::min<int>(height, room.cy), strip_.MinimumHeight());
    panel_view_.SetPanel(width, height);
    buffer_dc_ = CreateCompatibleDC(nullptr);

    RECT outer{0, 0, view_width_ + kStripWidth, view_height_};
    AdjustWindowRect(&outer, kFrameStyle, FALSE);
    frame_ = CreateWindowExA(0, kFrameClass, title.c_str(), kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                             outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                             GetModuleHandleA(nullptr), this);
    // The title names the file in any script: set past the frame's ANSI procedure.
    if (frame_) DefWindowProcW(frame_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(host::Wide(title).c_str()));
    if (frame_)
        view_ = CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, view_width_, view_height_, frame_,
                                nullptr, GetModuleHandleA(nullptr), this);
    if (!frame_ || !view_)
        return host::Failure("cannot create the window (error " + std::to_string(GetLastError()) + ")");
    if (host::Status made = strip_.Create(frame_, view_width_, view_height_, font_); !made) return made;
    HMENU menu = GetSystemMenu(frame_, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kSavePictureCommand, L"Save the panel's picture\tF12");
    strip_.on_show_areas = [this](bool on) { ShowAreas(on); };
    strip_.on_fit = [this](bool on) { SetViewMode(on ? ViewMode::kFit : ViewMode::kScroll); };
    edit_.Attach(frame_, view_, [this](LPARAM point) { return PanelPoint(point); });
    SetViewMode(panel_view_.mode());
    if (!buffer_)
        return host::Failure("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                             " back buffer");
    ShowWindow(frame_, SW_SHOWNORMAL);
    UpdateWindow(frame_);
    SetFocus(view_);  // the keys of the view work at once
    clock_.Restart();
    return {};
}

// A buffer of the size asked for, the one there is if it has that size.
bool PanelWindow::MakeBuffer(int width, int height) {
    if (buffer_ && width == buffer_width_ && height == buffer_height_) return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first, like the canvas
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP buffer = buffer_dc_ ? CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!buffer) return false;
    HGDIOBJ previous = SelectObject(buffer_dc_, buffer);
    if (buffer_)
        DeleteObject(buffer_);
    else
        replaced_ = previous;
    buffer_ = buffer;
    buffer_bits_ = static_cast<uint32_t*>(bits);
    buffer_width_ = width;
    buffer_height_ = height;
    return true;
}

void PanelWindow::ShowAreas(bool on) {
    areas_shown_ = on;
    strip_.ShowViewChoices(areas_shown_, panel_view_.mode() == ViewMode::kFit);
    Draw();
}

void PanelWindow::SetViewMode(ViewMode mode) {
    panel_view_.SetMode(mode);
    strip_.ShowViewChoices(areas_shown_, mode == ViewMode::kFit);
    FitViewToPanel();
    Draw();
    // Where a larger panel went, for whoever clicks it by numbers.
    ViewRect shown = panel_view_.Shown();
    int width = panel_view_.panel_width(), height = panel_view_.panel_height();
    if (width <= shown.width && height <= shown.height) return;
    std::string own = " (its own size " + std::to_string(width) + " x " + std::to_string(height) + ")";
    if (mode == ViewMode::kFit)
        Say("the panel is shrunk to " + std::to_string(shown.width) + " x " + std::to_string(shown.height) +
            " to fit the view" + own);
    else
        Say("the panel scrolls in a view of " + std::to_string(shown.width) + " x " + std::to_string(shown.height) +
            own);
}

std::string PanelWindow::HowShown() const {
    ViewRect shown = panel_view_.Shown(), part = panel_view_.ShownPart();
    auto size = [](int width, int height) { return std::to_string(width) + " x " + std::to_string(height); };
    std::string own = "its " + size(panel_view_.panel_width(), panel_view_.panel_height()) + " pixels";
    if (shown.width != part.width || shown.height != part.height)
        return own + " shrunk to " + size(shown.width, shown.height);
    if (part.width < panel_view_.panel_width() || part.height < panel_view_.panel_height())
        return own + " scrolling in a view of " + size(shown.width, shown.height);
    return own;
}

void PanelWindow::Follow(LayoutFollower& follower, std::unique_ptr<PanelSession> shown) {
    follower_ = &follower;
    owned_ = std::move(shown);
    edit_.on_saved = [&follower] { follower.Taken(); };
}

void PanelWindow::SavePictureFile() {
    host::Result<std::string> saved = SavePicture(*session_, follower_ ? follower_->input() : "panel");
    Tell(saved ? "picture saved: " + *saved : "picture not saved: " + saved.message());
}

void PanelWindow::Tell(const std::string& line) {
    Say(line);
    strip_.Say(line);
}

// A layout that cannot be shown: in the log with its full path, and in the
// status line by the file's name, the line and reason first, so it fits.
void PanelWindow::TellNotReloaded(const std::string& time, const std::string& why, const std::string& outcome) {
    const std::string& input = follower_->input();
    std::string file = host::FileName(input), named = why;
    if (named.compare(0, input.size(), input) == 0) named.replace(0, input.size(), file);
    Say(time + " " + file + " not reloaded, " + outcome + ": " + why);
    strip_.Say(time + " " + named + " (not reloaded, " + outcome + ")");
}

// Scroll bars where scrolling needs them, then the view's inside as it is
// left beside them.
void PanelWindow::FitViewToPanel() {
    ScrollBarsNeeded bars;
    if (panel_view_.mode() == ViewMode::kScroll)
        bars = panel_view_.BarsNeeded(view_width_, view_height_, GetSystemMetrics(SM_CXVSCROLL),
                                      GetSystemMetrics(SM_CYHSCROLL));
    ShowScrollBar(view_, SB_HORZ, bars.horizontal);
    ShowScrollBar(view_, SB_VERT, bars.vertical);
    RECT inside;
    GetClientRect(view_, &inside);
    panel_view_.SetView(inside.right, inside.bottom);
    SCROLLINFO info{sizeof info,        SIF_RANGE | SIF_PAGE | SIF_POS, 0, panel_view_.panel_width() - 1,
                    UINT(inside.right), panel_view_.scroll_x(),         0};
    if (bars.horizontal) SetScrollInfo(view_, SB_HORZ, &info, TRUE);
    info.nMax = panel_view_.panel_height() - 1;
    info.nPage = UINT(inside.bottom);
    info.nPos = panel_view_.scroll_y();
    if (bars.vertical) SetScrollInfo(view_, SB_VERT, &info, TRUE);
    InvalidateRect(view_, nullptr, FALSE);
}

POINT PanelWindow::PanelOrigin() const {
    POINT origin{0, 0};
    ClientToScreen(view_, &origin);
    return origin;
}

SIZE PanelWindow::ClientSize() const { return {view_width_ + kStripWidth, view_height_}; }

// The view's keys, wherever the focus is but in an entry being typed in.
bool PanelWindow::TakeKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || IsEditControl(GetFocus())) return false;
    if (edit_.TakeKey(message)) return true;
    bool control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    bool save = message.wParam == VK_F12 || (message.wParam == 'P' && control && !alt);
    if (message.lParam & (1 << 30))  // held: once is enough
        return message.wParam == 'A' || message.wParam == 'F' || save;
    if (save) {
        SavePictureFile();
        return true;
    }
    if (control || alt) return false;
    if (message.wParam == 'A') {
        ShowAreas(!areas_shown_);
        return true;
    }
    if (message.wParam == 'F') {
        SetViewMode(panel_view_.mode() == ViewMode::kFit ? ViewMode::kScroll : ViewMode::kFit);
        return true;
    }
    return false;
}

void PanelWindow::Dispatch(MSG& message) {
    if (TakeKey(message)) return;
    if (IsDialogMessageA(strip_.hwnd(), &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// One frame at most: the messages waiting are handled before the next. A
// frame that takes longer than its turn (a large panel on a slow machine)
// must not keep the window from its input, or from being closed.
DWORD PanelWindow::RunDueFrames() {
    if (clock_.TakeDue()) Frame();
    return clock_.MillisecondsToNext();
}

void PanelWindow::WaitForNextFrame(DWORD milliseconds) {
    double start = clock_.Now();
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    waiting_seconds_ += clock_.Now() - start;
}

// The log pane shows the window's messages and everything the gauges did; a
// gauge that stopped is a message, also in the log file, where a designer
// looks for errors.
void PanelWindow::TakeLog() {
    std::vector<std::string> events;
    for (const LogEntry& entry : session_->TakeLog()) {
        if (entry.kind == LogEntry::kStoppedGauge)
            Say(entry.Line());
        else
            events.push_back(entry.Line());
    }
    std::vector<std::string> lines = TakeSaid();
    lines.insert(lines.end(), events.begin(), events.end());
    strip_.AddLog(lines);
}

void PanelWindow::Frame() {
    double start = clock_.Now();
    if (start >= next_rebuild_look_) {
        next_rebuild_look_ = start + 1.0 / kRebuildLooksPerSecond;
        ReloadRebuiltModules();
        FollowLayout();
    }
    if (!session_) return;  // closing, with no panel that could start
    session_->panel().Frame();
    Draw();
    TakeLog();
    strip_.Refresh();
    ++frames_;
    double now = clock_.Now();
    working_seconds_ += now - start;
    if (frames_ == 1) {
        first_frame_at_ = rate_since_ = start;
        rate_frames_ = frames_;
    }
    last_frame_at_ = start;
    if (now - rate_since_ >= 1.0) {
        strip_.ShowRate(frames_, double(frames_ - rate_frames_) / (now - rate_since_), milliseconds_per_frame());
        rate_frames_ = frames_;
        rate_since_ = now;
    }
}

// What a reload did goes to the log and the strip's status line; the list
// of gauges not running follows.
void PanelWindow::ReloadRebuiltModules() {
    if (!session_) return;
    std::vector<std::string> lines = session_->ReloadRebuiltModules();
    if (lines.empty()) return;
    for (const std::string& line : lines) Tell(line);
    strip_.ShowGaugesRunning();
}

// A layout file changed on disk brings a new panel, started as the window
// starts one; one that cannot be read is told with its file, line and
// reason, and the panel shown stays. The last panel ends before the next
// starts: should the next be beyond the limits, the last starts again.
void PanelWindow::FollowLayout() {
    if (!follower_ || !follower_->Changed()) return;
    std::string time = ClockTime(), file = host::FileName(follower_->input());
    host::Result<host::PanelLayout> layout = follower_->Read();
    if (!layout) return TellNotReloaded(time, layout.message(), "the last good panel stays");
    host::PanelLayout last_good = session_->layout();
    owned_.reset();
    host::Result<std::unique_ptr<PanelSession>> started = follower_->Start(*layout);
    if (!started) {
        TellNotReloaded(time, started.message(), "the last good panel starts again");
        started = follower_->Start(last_good);
    }
    if (!started) {
        Tell("the last good panel cannot start again either, the window closes: " + started.message());
        session_ = nullptr;
        DestroyWindow(frame_);
        return;
    }
    owned_ = std::move(*started);
    session_ = owned_.get();
    strip_.ShowSession(*session_);
    edit_.SessionReplaced();
    Draw();
    Tell(time + " " + file + " reloaded");
}

// The whole panel is drawn at its own pixels, then shrunk when the view fits it.
void PanelWindow::Draw() {
    auto [width, height] = session_->PictureSize();
    if (std::max(width, 1) != panel_view_.panel_width() || std::max(height, 1) != panel_view_.panel_height()) {
        panel_view_.SetPanel(width, height);  // a reloaded module of another size
        FitViewToPanel();
    }
    canvas_.Reset(panel_view_.panel_width(), panel_view_.panel_height(), session_->background() | 0xFF000000u);
    session_->panel().Draw(canvas_);
    if (areas_shown_) session_->panel().DrawAreaOverlay(canvas_);
    edit_.DrawOverlay(canvas_);
    ViewRect shown = panel_view_.Shown(), part = panel_view_.ShownPart();
    if (shown.width == part.width && shown.height == part.height) {
        Show(canvas_.width, canvas_.height, canvas_.pixels.data());
        return;
    }
    ShrinkPicture(canvas_, shown.width, shown.height, &shrunk_);
    Show(shown.width, shown.height, shrunk_.data());
}

// The canvas is premultiplied RGBA over an opaque background, so it is plain
// colour; the DIB wants the bytes blue, green, red.
void PanelWindow::Show(int width, int height, const uint32_t* pixels) {
    if (!MakeBuffer(width, height)) return;  // out of memory: the last picture stays
    uint32_t* to = buffer_bits_;
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
        uint32_t p = pixels[i];
        to[i] = (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    GdiFlush();
    InvalidateRect(view_, nullptr, FALSE);
}

// The picture where the view shows it, the panel's colour around it; painted
// without erasing first, so nothing flickers.
void PanelWindow::Paint(HDC dc) {
    // The buffer holds the whole panel, or its scaled picture whole.
    ViewRect shown = panel_view_.Shown(), part = panel_view_.ShownPart();
    bool scaled = shown.width != part.width || shown.height != part.height;
    BitBlt(dc, shown.x, shown.y, shown.width, shown.height, buffer_dc_, scaled ? 0 : part.x, scaled ? 0 : part.y,
           SRCCOPY);
    RECT inside;
    GetClientRect(view_, &inside);
    ExcludeClipRect(dc, shown.x, shown.y, shown.x + shown.width, shown.y + shown.height);
    HBRUSH around = CreateSolidBrush(session_->background() & 0xFFFFFF);
    FillRect(dc, &inside, around);
    DeleteObject(around);
}

void PanelWindow::ScrollBy(int dx, int dy) {
    if (panel_view_.mode() != ViewMode::kScroll) return;
    panel_view_.ScrollTo(panel_view_.scroll_x() + dx, panel_view_.scroll_y() + dy);
    SetScrollPos(view_, SB_HORZ, panel_view_.scroll_x(), TRUE);
    SetScrollPos(view_, SB_VERT, panel_view_.scroll_y(), TRUE);
    InvalidateRect(view_, nullptr, FALSE);
}

void PanelWindow::Scroll(int bar, int request) {
    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(view_, bar, &info);
    int position = bar == SB_HORZ ? panel_view_.scroll_x() : panel_view_.scroll_y();
    int to = position;
    switch (request) {
    case SB_LINEUP: to -= kScrollStep; break;
    case SB_LINEDOWN: to += kScrollStep; break;
    case SB_PAGEUP: to -= int(info.nPage); break;
    case SB_PAGEDOWN: to += int(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = info.nTrackPos; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = info.nMax; break;
    }
    if (bar == SB_HORZ)
        ScrollBy(to - position, 0);
    else
        ScrollBy(0, to - position);
}

POINT PanelWindow::PanelPoint(LPARAM view_point) const {
    int x = 0, y = 0;
    panel_view_.ViewToPanel(GET_X_LPARAM(view_point), GET_Y_LPARAM(view_point), &x, &y);
    return {x, y};
}

// Told before any click, so the user learns what a click there would reach.
void PanelWindow::PointerMoved(LPARAM point) {
    if (!pointer_tracked_) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, view_, 0};
        pointer_tracked_ = TrackMouseEvent(&leave);
    }
    POINT at = PanelPoint(point);
    const host::PanelGauge* gauge = nullptr;
    std::optional<host::AreaView> area = session_->panel().AreaAt(at.x, at.y, kAnyClick, &gauge);
    if (!area) return strip_.ShowPointerArea("");
    strip_.ShowPointerArea(DescribeArea(gauge->module().name(), area->index, area->record));
}

void PanelWindow::Click(LPARAM point, uint32_t kind) {
    POINT at = PanelPoint(point);
    session_->panel().Click(at.x, at.y, kind);
    TakeLog();
}

// The cursor the mouse area under the pointer asks for.
void PanelWindow::SetViewCursor() {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(view_, &at);
    at = PanelPoint(MAKELPARAM(at.x, at.y));
    std::optional<host::AreaView> area = session_->panel().AreaAt(at.x, at.y, kAnyClick);
    SetCursor(CursorForKind(area ? area->record.cursor_kind : -1));
}

// The wheel scrolls up and down; tilted, or turned with shift held, sideways.
void PanelWindow::Wheel(UINT message, WPARAM wparam) {
    int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
    bool sideways = message == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(wparam) & MK_SHIFT);
    if (sideways)
        ScrollBy((message == WM_MOUSEHWHEEL ? notches : -notches) * kScrollStep, 0);
    else
        ScrollBy(0, -notches * kScrollStep);
}

LRESULT PanelWindow::HandleView(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (LRESULT result; edit_.TakeViewMessage(message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        Paint(BeginPaint(hwnd, &paint));
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lparam) != HTCLIENT) break;
        SetViewCursor();
        return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL: Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wparam)); return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: Wheel(message, wparam); return 0;
    case WM_MOUSELEAVE:
        pointer_tracked_ = false;
        strip_.ShowPointerArea("");
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(view_);  // an entry being typed in takes its value on losing focus
        SetCapture(view_);
        left_down_ = true;
        Click(lparam, kLeftClick);
        return 0;
    case WM_MOUSEMOVE:
        // Held down and moved: a drag, for the areas that take one (the trim slot).
        if (left_down_ && (wparam & MK_LBUTTON)) Click(lparam, kLeftDrag);
        PointerMoved(lparam);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (left_down_) {
            left_down_ = false;
            if (message == WM_LBUTTONUP) ReleaseCapture();
        }
        return 0;
    case WM_RBUTTONDOWN:
        SetFocus(view_);
        Click(lparam, kRightClick);
        return 0;
    case WM_MBUTTONDOWN:
        SetFocus(view_);
        Click(lparam, kMiddleClick);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT PanelWindow::HandleFrame(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // Moving the window runs a loop of its own: a timer keeps the frames coming.
    case WM_ENTERSIZEMOVE: SetTimer(frame_, kMoveTimer, USER_TIMER_MINIMUM, nullptr); return 0;
    case WM_EXITSIZEMOVE: KillTimer(frame_, kMoveTimer); return 0;
    case WM_TIMER:
        if (wparam == kMoveTimer) RunDueFrames();
        return 0;
    case WM_SYSCOMMAND:
        if (edit_.TakeCommand(WORD(wparam & 0xFFF0))) return 0;
        if ((wparam & 0xFFF0) != kSavePictureCommand) break;
        SavePictureFile();
        return 0;
    case WM_CLOSE:
        if (!edit_.MayClose()) return 0;
        break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_NCDESTROY: frame_ = nullptr; break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK PanelWindow::FrameProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    PanelWindow* window = OwnerOf<PanelWindow>(hwnd, message, lparam);
    if (!window) return DefWindowProcA(hwnd, message, wparam, lparam);
    if (message == WM_NCCREATE) window->frame_ = hwnd;
    return window->HandleFrame(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK PanelWindow::ViewProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    PanelWindow* window = OwnerOf<PanelWindow>(hwnd, message, lparam);
    if (!window) return DefWindowProcA(hwnd, message, wparam, lparam);
    if (message == WM_NCCREATE) window->view_ = hwnd;
    return window->HandleView(hwnd, message, wparam, lparam);
}

}  // namespace panelwindow
