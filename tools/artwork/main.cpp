// Redraws every module's bitmaps from the geometry they must match, into
// ROOT/gauges/<module>/art/*.bmp: give the repository to regenerate the
// committed artwork, or another directory to compare against it.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "bitmap_file.h"
#include "command_line.h"
#include "gauges.h"

namespace art {

std::vector<ArtworkModule>& Registry() {
    static std::vector<ArtworkModule> modules;
    return modules;
}

}  // namespace art

namespace {

const host::ToolMessages kSay("draw_artwork");

const char kUsage[] =
    "usage: draw_artwork ROOT\n"
    "Draws every module's bitmaps from the geometry they must match and writes\n"
    "them to ROOT/gauges/<module>/art/*.bmp: give the repository to regenerate\n"
    "the committed artwork, or another folder to compare against it.\n";

host::CommandLine OptionTable(std::string* root) {
    return {kUsage, {}, [root](const std::string& argument, std::string* why) {
                if (!root->empty()) *why = "one root folder at a time; '" + *root + "' and '" + argument + "' given";
                *root = argument;
                return why->empty();
            }};
}

// Draws one module's pictures into its art folder; false and *error when one cannot be written.
bool DrawModule(const art::ArtworkModule& module, const std::filesystem::path& root, std::string* error) {
    std::filesystem::path folder = root / "gauges" / module.directory / "art";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        *error = folder.string() + ": cannot be made: " + made.message();
        return false;
    }
    for (const art::Picture& picture : module.draw())
        if (!art::WriteBmp(picture.image, picture.bits_per_pixel, (folder / picture.file).string(), error))
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, error;
    if (std::optional<int> status = host::ReadCommandLine(OptionTable(&root), kSay, argc, argv)) return *status;
    if (root.empty()) return kSay.BadCommandLine("no root folder given");
    if (!art::LoadTypefaces(&error)) return kSay.Failed(error);
    for (const art::ArtworkModule& module : art::Registry())
        if (!DrawModule(module, root, &error)) return kSay.Failed(error);
    return 0;
}
