// Runs one of our command-line programs as a user would, from the build
// folder, and collects what it printed and its exit status.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <ntsecapi.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "wide_text.h"

namespace test {

// A file or folder name no other test run uses: stem, this process, a count
// and a random part, since Wine soon hands a process id out again and an
// earlier run's leftovers may still be there.
inline std::string UniqueName(const std::string& stem, const std::string& extension = "") {
    static int names = 0;
    unsigned long random = 0;
    if (!RtlGenRandom(&random, sizeof random)) ADD_FAILURE() << "no random number for a scratch name";
    char part[16];
    std::snprintf(part, sizeof part, "%08lx", random);
    return stem + "_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++names) + "_" + part + extension;
}

// The lines of a program's output that begin with `start`, without their line ends.
inline std::vector<std::string> LinesStarting(const std::string& output, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    }
    return lines;
}

struct ToolRun {
    DWORD status = 0;
    std::string output;  // standard output, and error too unless asked apart
    std::string errors;  // standard error, when asked apart
};

// A temporary file the child's output goes to; "" and a test failure if none.
inline std::string OutputLog(const std::string& program) {
    char folder[MAX_PATH], log[MAX_PATH];
    if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "run", 0, log)) {
        ADD_FAILURE() << "no file for the output of " << program << ": error " << GetLastError();
        return {};
    }
    return log;
}

inline std::string ReadLog(const std::string& log) {
    std::string text;
    {
        std::ifstream in(log, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    DeleteFileA(log.c_str());  // may fail while Wine still holds it; the temporary folder keeps it then
    return text;
}

// A program that has not ended within a minute is stopped and a failure noted.
// Each run writes to files of its own: Wine may still hold an earlier
// child's output file for a moment after that child has ended.
// A desktop name, if given, starts the program on a Wine desktop of its own.
// The arguments are UTF-8, passed on in any script.
inline ToolRun RunTool(const std::string& program, const std::string& arguments, std::string desktop = "",
                       bool errors_apart = false) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    std::string log = OutputLog(program), error_log = errors_apart ? OutputLog(program) : log;
    if (log.empty() || error_log.empty()) return {};
    HANDLE file = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE error_file = errors_apart ? CreateFileA(error_log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                                   CREATE_ALWAYS, 0, nullptr)
                                     : file;
    EXPECT_NE(error_file, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = error_file;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring desktop_name = host::Wide(desktop);
    if (!desktop.empty()) startup.lpDesktop = desktop_name.data();
    std::wstring command = host::Wide(program + ".exe " + arguments);
    PROCESS_INFORMATION process{};
    ToolRun run;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start " << program << ".exe: error " << GetLastError();
    } else {
        if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 99);
            ADD_FAILURE() << program << " " << arguments << " did not end by itself";
        }
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(file);
    if (errors_apart) CloseHandle(error_file);
    run.output = ReadLog(log);
    if (errors_apart) run.errors = ReadLog(error_log);
    return run;
}

}  // namespace test
