// Redraws every module's bitmaps from the geometry they must match, into
// ROOT/gauges/<module>/art/*.bmp: give the repository to regenerate the
// committed artwork, or another directory to compare against it.
#include <cstdio>
#include <filesystem>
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

constexpr int kRunFailed = 1;       // a picture could not be drawn or written
constexpr int kBadCommandLine = 2;  // the command line asks for what cannot be done

const host::ToolMessages kSay("draw_artwork");

int Failed(const std::string& why) {
    kSay.Failed(why);
    return kRunFailed;
}

const char kUsage[] =
    "usage: draw_artwork ROOT\n"
    "Draws every module's bitmaps from the geometry they must match and writes\n"
    "them to ROOT/gauges/<module>/art/*.bmp: give the repository to regenerate\n"
    "the committed artwork, or another folder to compare against it.\n";

host::CommandLine OptionTable(std::string* root) {
    return {{}, [root](const std::string& argument) -> host::Status {
                std::string first = *root;
                *root = argument;
                if (!first.empty())
                    return host::Failure("one root folder at a time; '" + first + "' and '" + argument + "' given");
                return {};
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
    host::Result<host::Asked> asked = host::ReadCommandLine(OptionTable(&root), argc, argv);
    if (!asked) {
        kSay.BadCommandLine(asked.message());
        return kBadCommandLine;
    }
    if (*asked == host::Asked::kUsage) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (root.empty()) {
        kSay.BadCommandLine("no root folder given");
        return kBadCommandLine;
    }
    if (!art::LoadTypefaces(&error)) return Failed(error);
    for (const art::ArtworkModule& module : art::Registry())
        if (!DrawModule(module, root, &error)) return Failed(error);
    return 0;
}
