// The panel's picture saved from the window, as panelhost draws it for the
// same state: the panel's own pixels and background, not the view's scaling
// or the mouse-area overlay.
#pragma once

#include <string>

#include "panel_session.h"
#include "result.h"

namespace panelwindow {

// The first free name of NAME.png, NAME-2.png, ... beside the input (the
// layout or module file shown): a picture saved earlier is never overwritten.
std::string FreePictureName(const std::string& input);

// Draws the panel as it stands and writes it to FreePictureName; the file
// written, or an Error naming it and the reason.
host::Result<std::string> SavePicture(PanelSession& session, const std::string& input);

}  // namespace panelwindow
