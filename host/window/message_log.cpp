/*
 * Sends each message to the standard output, the log file and a list for the window to show. Say
 * works before OpenLogFile: messages wait in before_file and are written in order once a file
 * opens. TakeSaid empties the separate unshown list, so a message is handed out once. All of it
 * shares one Log without a lock, so calls must not overlap between threads.
 */
#include "message_log.h"

#include <windows.h>

#include <cstdio>

#include "file_names.h"
#include "path_names.h"
#include "text_utilities.h"
#include "wide_text.h"

namespace panelwindow {

namespace {

struct Log {
    std::FILE* file = nullptr;
    std::vector<std::string> unshown;
    std::vector<std::string> before_file;  // said before the file was open

    ~Log() {
        if (file) std::fclose(file);
    }
};

Log& TheLog() {
    static Log log;
    return log;
}

void WriteToLogFile(std::FILE* file, const std::string& text) {
    std::fprintf(file, "panelwindow: %s\n", host::Printable(text).c_str());
    // Flushed line by line, so the file is up to date even if the program ends abruptly.
    std::fflush(file);
}

bool CanWrite(const std::string& path) {
    // OPEN_ALWAYS keeps an existing file's content but creates a missing one, so a successful test
    // leaves a file at the path.
    HANDLE file = CreateFileW(host::Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

std::string LogFileFor(const std::string& input) {
    std::string beside = Beside(input, ".log");
    if (CanWrite(beside)) return beside;
    wchar_t temporary[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, temporary);
    // GetTempPathW gives 0 on failure and the needed length when the buffer is too small; both
    // fall back to the current folder.
    return (length && length < MAX_PATH ? host::Utf8(temporary) : std::string(".\\")) + "panelwindow-" +
           host::FileName(beside);
}

host::Status OpenLogFile(const std::string& path) {
    Log& log = TheLog();
    std::FILE* file = _wfopen(host::Wide(path).c_str(), L"w");  // text: Windows line ends, as on the output
    if (!file) return host::Failure("cannot write the log file " + path);
    // Closed only after the new file has opened, so a failure leaves logging as it was.
    if (log.file) std::fclose(log.file);
    log.file = file;
    for (const std::string& text : log.before_file) WriteToLogFile(file, text);
    log.before_file.clear();
    return {};
}

std::string ClockTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    return text;
}

void Say(const std::string& text) {
    // A windowed program started without an output has none: the write fails, unseen.
    std::printf("panelwindow: %s\n", host::Printable(text).c_str());
    std::fflush(stdout);
    Log& log = TheLog();
    if (log.file)
        WriteToLogFile(log.file, text);
    else
        log.before_file.push_back(text);
    log.unshown.push_back(text);
}

std::vector<std::string> TakeSaid() {
    std::vector<std::string> said;
    said.swap(TheLog().unshown);
    return said;
}

}  // namespace panelwindow
