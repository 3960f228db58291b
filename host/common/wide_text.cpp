/*
 * Converts between UTF-8 and UTF-16 with the Windows calls, asking first for the length and then
 * filling a string of that size, and builds the UTF-8 argument list on top.
 */
#include "wide_text.h"

#include <windows.h>
#include <shellapi.h>

namespace host {

std::wstring Wide(const std::string& utf8) {
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

Utf8Arguments::Utf8Arguments() {
    int count = 0;
    if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) words_.push_back(Utf8(arguments[i]));
        LocalFree(arguments);
    }
    // The pointers are taken once words_ is complete, because a growing vector moves its strings
    // and could leave earlier c_str() pointers dangling.
    for (const std::string& word : words_) pointers_.push_back(word.c_str());
}

void PrintInUtf8() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace host
