/*
 * Draws the session's panel into a canvas of its own and writes that beside the input, passing on
 * the writer's error if it fails.
 */
#include "picture_saving.h"

#include "canvas.h"
#include "file_names.h"
#include "file_system.h"
#include "png_file.h"

namespace panelwindow {

std::string FreePictureName(const std::string& input) {
    std::string path = Beside(input, ".png");
    // Numbering starts at 2 because the plain name counts as the first.
    for (int n = 2; host::Exists(path); ++n)
        path = Beside(input, std::string("-").append(std::to_string(n)).append(".png"));
    return path;
}

host::Result<std::string> SavePicture(PanelSession& session, const std::string& input) {
    host::Canvas picture;
    session.Draw(picture);
    std::string path = FreePictureName(input);
    if (host::Status written = host::WritePng(picture, path); !written) return std::move(written).error();
    return path;
}

}  // namespace panelwindow
