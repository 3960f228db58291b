#include "panel_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>

#include "cursors.h"
#include "gauge.h"

namespace panelwindow {

namespace {

constexpr char kFrameClass[] = "PanelWindowFrame";
constexpr char kViewClass[] = "PanelWindowView";
constexpr UINT_PTR kMoveTimer = 1;
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Every kind of click an area can take: the cursor shows over any of them.
constexpr uint32_t kAnyClick = host::kLeftClick | host::kRightClick | host::kMiddleClick | host::kLeftDrag;
// A panel with no gauge running still gets a view the size of a small gauge.
constexpr int kLeastViewWidth = 240;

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

}  // namespace

PanelWindow::PanelWindow(PanelSession& session) : session_(session), strip_(session) {}

PanelWindow::~PanelWindow() {
    if (frame_) DestroyWindow(frame_);
    if (buffer_dc_) {
        SelectObject(buffer_dc_, replaced_);
        DeleteDC(buffer_dc_);
    }
    if (buffer_) DeleteObject(buffer_);
    if (font_) DeleteObject(font_);
}

bool PanelWindow::Create(const std::string& title, std::string* error) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    static const bool registered = RegisterClasses(FrameProcedure, ViewProcedure);
    if (!registered) {
        *error = "cannot register the window classes (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    font_ = MessageFont();
    auto [width, height] = session_.PictureSize();
    view_width_ = std::max(width, kLeastViewWidth);
    view_height_ = std::max(height, strip_.MinimumHeight());

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = view_width_;
    info.bmiHeader.biHeight = -view_height_;  // top row first, like the canvas
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    buffer_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    buffer_dc_ = CreateCompatibleDC(nullptr);
    if (!buffer_ || !buffer_dc_) {
        *error = "cannot make a " + std::to_string(view_width_) + " x " + std::to_string(view_height_) + " back buffer";
        return false;
    }
    buffer_bits_ = static_cast<uint32_t*>(bits);
    replaced_ = SelectObject(buffer_dc_, buffer_);

    RECT outer{0, 0, view_width_ + kStripWidth, view_height_};
    AdjustWindowRect(&outer, kFrameStyle, FALSE);
    frame_ = CreateWindowExA(0, kFrameClass, title.c_str(), kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                             outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                             GetModuleHandleA(nullptr), this);
    if (frame_)
        view_ = CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, view_width_, view_height_, frame_,
                                nullptr, GetModuleHandleA(nullptr), this);
    if (!frame_ || !view_ || !strip_.Create(frame_, view_width_, view_height_, font_)) {
        *error = "cannot create the window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    Draw();
    ShowWindow(frame_, SW_SHOWNORMAL);
    UpdateWindow(frame_);
    clock_.Restart();
    return true;
}

POINT PanelWindow::PanelOrigin() const {
    POINT origin{0, 0};
    ClientToScreen(view_, &origin);
    return origin;
}

SIZE PanelWindow::ClientSize() const { return {view_width_ + kStripWidth, view_height_}; }

void PanelWindow::Dispatch(MSG& message) {
    if (IsDialogMessageA(strip_.hwnd(), &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

DWORD PanelWindow::RunDueFrames() {
    while (clock_.TakeDue()) Frame();
    return clock_.MillisecondsToNext();
}

// The strip shows everything the gauges did; a gauge that stopped is also
// told on the console, where a designer running the window looks for errors.
void PanelWindow::TakeLog() {
    std::vector<std::string> lines = session_.TakeLog();
    for (const std::string& line : lines)
        if (line.rfind("stopped: ", 0) == 0) std::printf("panelwindow: %s\n", line.c_str());
    std::fflush(stdout);
    strip_.AddLog(lines);
}

void PanelWindow::Frame() {
    double start = clock_.Now();
    session_.panel().Frame();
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

// The canvas is premultiplied RGBA over an opaque background, so it is plain
// colour; the DIB wants the bytes blue, green, red.
void PanelWindow::Draw() {
    canvas_.Reset(view_width_, view_height_, session_.background() | 0xFF000000u);
    session_.panel().Draw(canvas_);
    const uint32_t* from = canvas_.pixels.data();
    uint32_t* to = buffer_bits_;
    for (size_t i = 0, n = canvas_.pixels.size(); i < n; ++i) {
        uint32_t p = from[i];
        to[i] = (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    GdiFlush();
    InvalidateRect(view_, nullptr, FALSE);
}

void PanelWindow::Click(LPARAM point, uint32_t kind) {
    session_.panel().Click(GET_X_LPARAM(point), GET_Y_LPARAM(point), kind);
    TakeLog();
}

LRESULT PanelWindow::HandleView(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        const RECT& r = paint.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, buffer_dc_, r.left, r.top, SRCCOPY);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT) {
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(view_, &at);
            const MouseArea* area = session_.panel().AreaAt(at.x, at.y, kAnyClick);
            SetCursor(CursorForKind(area ? area->cursor_kind : -1));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        SetFocus(view_);  // an entry being typed in takes its value on losing focus
        SetCapture(view_);
        left_down_ = true;
        Click(lparam, host::kLeftClick);
        return 0;
    case WM_MOUSEMOVE:
        // Held down and moved: a drag, for the areas that take one (the trim slot).
        if (left_down_ && (wparam & MK_LBUTTON)) Click(lparam, host::kLeftDrag);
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
        Click(lparam, host::kRightClick);
        return 0;
    case WM_MBUTTONDOWN:
        SetFocus(view_);
        Click(lparam, host::kMiddleClick);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT PanelWindow::HandleFrame(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // Moving the window runs a loop of its own: a timer keeps the frames coming.
    case WM_ENTERSIZEMOVE:
        SetTimer(frame_, kMoveTimer, USER_TIMER_MINIMUM, nullptr);
        return 0;
    case WM_EXITSIZEMOVE:
        KillTimer(frame_, kMoveTimer);
        return 0;
    case WM_TIMER:
        if (wparam == kMoveTimer) RunDueFrames();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        frame_ = nullptr;
        break;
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
