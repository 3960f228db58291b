/*
 * Opens the window's input as a running session and tells when its layout file is to be opened
 * again. Open chains Read and Start, while Changed and Taken share one watch on the file's stamp.
 */
#include "layout_follower.h"

#include "layout_panel.h"
#include "report.h"

namespace panelwindow {

LayoutFollower::LayoutFollower(std::string input, SessionSettings settings)
    : input_(std::move(input)),
      settings_(std::move(settings)),
      is_layout_(!host::LooksLikeModule(input_)),
      watch_(StampOf(input_)) {}

host::Result<host::PanelLayout> LayoutFollower::Read() const { return host::LayoutOfInput(input_); }

host::Result<std::unique_ptr<PanelSession>> LayoutFollower::Start(const host::PanelLayout& layout) const {
    auto session =
        std::make_unique<PanelSession>(layout, settings_.module_folder, settings_.hang_seconds, settings_.isolation);
    session->host().pass_sounds_on = settings_.sound;
    // Reported before the size check, so a panel refused for its size still tells how its gauges
    // fared.
    ReportGauges(input_, *session);
    if (host::Status fits = session->CheckSize(); !fits) return std::move(fits).error();
    session->Start();
    ReportWarnings(*session);
    return session;
}

host::Result<std::unique_ptr<PanelSession>> LayoutFollower::Open() const {
    host::Result<host::PanelLayout> layout = Read();
    if (!layout) return std::move(layout).error();
    return Start(*layout);
}

bool LayoutFollower::Changed() {
    if (!is_layout_) return false;
    FileStamp now = StampOf(input_);
    if (!watch_.Ready(now)) return false;
    // Marked before anyone reads the file, so a layout that fails to parse is not tried over and
    // over.
    watch_.Taken(now);
    return true;
}

void LayoutFollower::Taken() {
    if (is_layout_) watch_.Taken(StampOf(input_));
}

}  // namespace panelwindow
