// module_version: reads each module's version resource through Windows'
// version API and checks that its file and product version numbers and its
// FileVersion and ProductVersion strings all name the given release.
// Usage: module_version.exe VERSION MODULE.gau...   (VERSION like 1.2.0 or
// 0.0.0+abc1234; the numbers are MAJOR.MINOR.PATCH.0). Status 0 when every
// module carries it, 1 otherwise, naming what each carries.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Numbers(DWORD high, DWORD low) {
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(HIWORD(high)), unsigned(LOWORD(high)),
                  unsigned(HIWORD(low)), unsigned(LOWORD(low)));
    return text;
}

std::string StringValue(const std::vector<char>& info, const char* name) {
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), path, reinterpret_cast<void**>(&value), &length) || value == nullptr)
        return "(none)";
    return std::string(value, length > 0 && value[length - 1] == '\0' ? length - 1 : length);
}

// True when the module's resource names the release; prints what it carries.
bool CarriesVersion(const char* module, const std::string& version, const std::string& numbers) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(module, &ignored);
    if (size == 0) {
        std::printf("%s: no version resource (error %lu)\n", module, GetLastError());
        return false;
    }
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(module, 0, size, info.data()) ||
        !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed) {
        std::printf("%s: version resource unreadable\n", module);
        return false;
    }
    std::string file_numbers = Numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    std::string product_numbers = Numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    std::string file_text = StringValue(info, "FileVersion");
    std::string product_text = StringValue(info, "ProductVersion");
    std::printf("%s: file %s \"%s\", product %s \"%s\"\n", module, file_numbers.c_str(), file_text.c_str(),
                product_numbers.c_str(), product_text.c_str());
    return file_numbers == numbers && product_numbers == numbers && file_text == version && product_text == version;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned major = 0, minor = 0, patch = 0;
    if (argc < 3 || std::sscanf(argv[1], "%u.%u.%u", &major, &minor, &patch) != 3) {
        std::fprintf(stderr, "usage: module_version VERSION MODULE.gau...\n");
        return 2;
    }
    const std::string version = argv[1];
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%u.%u.%u.0", major, minor, patch);
    bool all = true;
    for (int i = 2; i < argc; ++i) all = CarriesVersion(argv[i], version, numbers) && all;
    if (!all) std::printf("expected: %s \"%s\" in every module\n", numbers, version.c_str());
    return all ? 0 : 1;
}
