#include "child_process.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "path_names.h"
#include "symbol_file.h"
#include "text_utilities.h"
#include "wide_text.h"

namespace host {

namespace {

// How long the host waits between looks at a child that is silent.
constexpr DWORD kSliceMilliseconds = 50;
// A child that faulted in a thread of its own ends itself at once; it is
// given this long to, should naming the place block.
constexpr DWORD kFaultEndMilliseconds = 1000;
// A process starting under Wine, more so under an emulator, may take its
// time before it takes up the board; this long at least.
constexpr DWORD kLeastStartMilliseconds = 60000;

// Every child is in one job that ends them all when the host's process
// ends, however it ends.
HANDLE ChildrenJob() {
    static HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (!made) return made;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return made;
    }();
    return job;
}

// One argument as the C runtime's parser reads it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::string HandleWord(HANDLE handle) { return Hex(uint32_t(uintptr_t(handle))); }

std::string SystemError(DWORD code) { return "error " + std::to_string(code); }

// A standard handle of the host's, as an inheritable copy for the child; null when the host has none.
HANDLE InheritableCopy(DWORD which) {
    HANDLE handle = GetStdHandle(which), copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

std::string FromWide(const wchar_t* text, size_t most) {
    size_t length = 0;
    while (length < most && text[length]) ++length;
    return Utf8(std::wstring(text, length));
}

}  // namespace

Result<std::unique_ptr<ChildProcess>> ChildProcess::Start(const std::string& program,
                                                          const std::vector<std::string>& arguments) {
    std::unique_ptr<ChildProcess> child(new ChildProcess);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    child->section_ =
        CreateFileMappingW(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0, sizeof(ChildBoard), nullptr);
    child->wake_child_ = CreateEventW(&inherited, FALSE, FALSE, nullptr);
    child->wake_host_ = CreateEventW(&inherited, FALSE, FALSE, nullptr);
    if (!child->section_ || !child->wake_child_ || !child->wake_host_)
        return Failure("cannot make the board for " + FileName(program) + ": " + SystemError(GetLastError()));
    child->board_ = static_cast<ChildBoard*>(MapViewOfFile(child->section_, FILE_MAP_WRITE, 0, 0, sizeof(ChildBoard)));
    if (!child->board_)
        return Failure("cannot map the board for " + FileName(program) + ": " + SystemError(GetLastError()));
    child->board_->magic = kBoardMagic;
    child->board_->size = sizeof(ChildBoard);

    // The child may wait on the host's process, and on nothing else of it.
    HANDLE host_process = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &host_process, SYNCHRONIZE, TRUE,
                    0);
    HANDLE input = InheritableCopy(STD_INPUT_HANDLE), output = InheritableCopy(STD_OUTPUT_HANDLE),
           errors = InheritableCopy(STD_ERROR_HANDLE);
    std::vector<HANDLE> handed{child->section_, child->wake_child_, child->wake_host_};
    for (HANDLE h : {host_process, input, output, errors})
        if (h) handed.push_back(h);

    std::wstring command = Quoted(Wide(program));
    for (const std::string& a : arguments) command += L" " + Quoted(Wide(a));
    command += L" --board " + Wide(HandleWord(child->section_) + "," + HandleWord(child->wake_child_) + "," +
                                   HandleWord(child->wake_host_) + "," + HandleWord(host_process));

    SIZE_T list_size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    std::vector<uint8_t> list_bytes(list_size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
    bool listed = InitializeProcThreadAttributeList(list, 1, 0, &list_size) &&
                  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed.data(),
                                            handed.size() * sizeof(HANDLE), nullptr, nullptr);
    STARTUPINFOEXW start{};
    start.StartupInfo.cb = sizeof start;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = input;
    start.StartupInfo.hStdOutput = output;
    start.StartupInfo.hStdError = errors;
    start.lpAttributeList = listed ? list : nullptr;
    PROCESS_INFORMATION started{};
    BOOL made = listed && CreateProcessW(Wide(program).c_str(), command.data(), nullptr, nullptr, TRUE,
                                         EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED, nullptr, nullptr,
                                         &start.StartupInfo, &started);
    DWORD error = GetLastError();
    if (listed) DeleteProcThreadAttributeList(list);
    for (HANDLE h : {host_process, input, output, errors})
        if (h) CloseHandle(h);
    if (!made)
        return Failure("cannot start " + program + ": " +
                       (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "no such file"
                                                                                       : SystemError(error)));
    if (HANDLE job = ChildrenJob()) AssignProcessToJobObject(job, started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    child->process_ = started.hProcess;
    child->id_ = started.dwProcessId;
    return child;
}

ChildProcess::~ChildProcess() {
    Terminate();
    if (board_) UnmapViewOfFile(board_);
    for (HANDLE h : {section_, wake_child_, wake_host_, process_})
        if (h) CloseHandle(h);
}

void ChildProcess::Terminate() {
    if (!process_ || ended_) return;
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
    ended_ = true;
}

Status ChildProcess::Post(const std::vector<uint8_t>& message) {
    Status posted = PostAnswer(message);
    if (!posted) return posted;
    // The hang clock starts now; the child's counters are read only once a
    // slice has gone by (Watch). Read here, at every message, their cache
    // lines would leave the child's processor, which then waits to write
    // them as it takes the message and calls the gauge.
    progress_at_ = GetTickCount64();
    return {};
}

Status ChildProcess::PostAnswer(const std::vector<uint8_t>& message) {
    if (ended_) return Error{Ending()};
    if (!PostMail(board_->down, message.data(), message.size(), wake_child_))
        return Failure("a message of " + std::to_string(message.size()) + " bytes is too long for the board");
    return {};
}

bool ChildProcess::Watch(bool for_mail) {
    while (!ended_) {
        MailWait waited = for_mail
                              ? WaitForMail(board_->up, seen_up_, wake_host_, process_, kSliceMilliseconds, history_)
                              : WaitForSingleObject(process_, kSliceMilliseconds) == WAIT_OBJECT_0
                                  ? MailWait::kOtherEnded
                                  : MailWait::kSliceOver;
        bool arrived = for_mail && (waited == MailWait::kArrived || board_->up.sequence != seen_up_);
        // A quick answer is taken without reading the child's counters
        // (see Post); a child that goes on answering questions from inside
        // one call is judged once a slice has gone by.
        if ((!arrived || GetTickCount64() - progress_at_ >= kSliceMilliseconds) && Stalled()) {
            hung_ = true;
            break;
        }
        if (arrived) return true;
        if (waited == MailWait::kOtherEnded) {
            ended_ = true;
            break;
        }
        if (board_->fault.written || board_->finished) {
            // Ending itself: given a moment, should naming a fault's place or
            // its own end block on a lock the module holds.
            if (WaitForSingleObject(process_, kFaultEndMilliseconds) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
            WaitForSingleObject(process_, 5000);
            ended_ = true;
            break;
        }
    }
    return false;
}

// Inside a call only the call's end is progress, as a host that runs the
// module itself times a call: a gauge that loops asking the host things
// hangs all the same. In the child's own code, any step is.
bool ChildProcess::Stalled() {
    LONG turns = board_->activity.turns, progress = board_->progress;
    bool in_call = board_->activity.depth > 0;
    ULONGLONG now = GetTickCount64();
    if (turns != seen_turns_ || (!in_call && progress != seen_progress_)) {
        seen_turns_ = turns;
        seen_progress_ = progress;
        progress_at_ = now;
        return false;
    }
    DWORD limit = hang_milliseconds_ + margin_milliseconds_;
    if (!board_->ready) limit = std::max(limit, kLeastStartMilliseconds);
    return now - progress_at_ >= limit;
}

Result<std::vector<uint8_t>> ChildProcess::Receive() {
    if (!Watch(true)) return hung_ ? Hung() : Ending();
    seen_up_ = board_->up.sequence;
    uint32_t length = std::min<uint32_t>(board_->up.length, kMessageCapacity);
    return std::vector<uint8_t>(board_->up.bytes, board_->up.bytes + length);
}

Result<int> ChildProcess::WaitForFinish() {
    progress_at_ = GetTickCount64();
    Watch(false);
    if (hung_) return Hung();
    if (board_->finished && !board_->fault.written) return int(board_->finished_status);
    return Ending();
}

std::string ChildProcess::CallsInProgress() const {
    CallActivity activity;
    std::memcpy(&activity, const_cast<const CallActivity*>(&board_->activity), sizeof activity);
    return activity.depth > 0 ? DescribeCalls(activity) : std::string();
}

namespace {

// Where a fault lies: in the child's module, named with its function when
// its symbol file tells; in another module, by its file name; else the bare
// address.
std::string FaultPlace(const FaultRecord& fault, const ChildModule& module) {
    uint32_t address = fault.address;
    if (module.size && address - module.base < module.size) return DescribeModuleOffset(module.path, address - module.base);
    if (fault.written == 2 && fault.module_base && address >= fault.module_base)
        return FileName(FromWide(fault.module_path, MAX_PATH)) + "+" + Hex(address - fault.module_base);
    return Hex(address, 8);
}

}  // namespace

Error ChildProcess::Ending() {
    std::string calls = CallsInProgress();
    std::string in = calls.empty() ? "" : " in " + calls;
    FaultRecord fault;
    std::memcpy(&fault, const_cast<const FaultRecord*>(&board_->fault), sizeof fault);
    DWORD status = 0;
    GetExitCodeProcess(process_, &status);
    // Memory gone comes first: then any thread may fault, or end the child
    // while another is still writing down its fault.
    if (board_->memory_exhausted || status == kChildMemoryExit)
        return Error{"its runner ran out of memory" + in, Error::Kind::kGaugeStopped};
    // A fault record only once it is whole: one cut off half-way (-1) says nothing.
    if (fault.written > 0) {
        EXCEPTION_RECORD record{};
        record.ExceptionCode = fault.code;
        record.ExceptionFlags = fault.flags;
        record.NumberParameters = std::min<uint32_t>(fault.parameter_count, 4);
        for (DWORD i = 0; i < record.NumberParameters; ++i) record.ExceptionInformation[i] = fault.parameters[i];
        // A host thread's fault the guard did not catch: in a call the module
        // left the process broken for (a corrupted heap), or past any call.
        return Error{std::string(fault.host_thread ? "faulted on a thread of the host's own, beyond its guard: "
                                                   : "faulted in a thread of its own: ") +
                         DescribeException(record) + " at " + FaultPlace(fault, module_) +
                         (calls.empty() ? "" : ", while the host was in " + calls),
                     Error::Kind::kGaugeStopped};
    }
    // A process the system ended for an exception has the exception's code for its status.
    EXCEPTION_RECORD record{};
    record.ExceptionCode = status;
    std::string exception = DescribeException(record);
    bool known = status >= 0xC0000000 && exception.rfind("exception (", 0) != 0;
    return Error{(known ? "its runner ended on " + exception
                        : "its runner ended with exit code " + (status >= 0xC0000000 ? Hex(status, 8) : std::to_string(status))) +
                     in,
                 Error::Kind::kGaugeStopped};
}

Error ChildProcess::Hung() {
    hung_ = true;
    std::string calls = CallsInProgress();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", hang_seconds());
    Terminate();
    if (!calls.empty()) return Error{std::string("did not return within ") + seconds + " s from " + calls, Error::Kind::kGaugeStopped};
    if (!board_->ready)
        return Error{"its runner did not start", Error::Kind::kGaugeStopped};
    return Error{std::string("its runner did not answer within ") + seconds +
                     " s, stopped in the host's own code (waiting, perhaps, for a lock the gauge's threads hold)",
                 Error::Kind::kGaugeStopped};
}

}  // namespace host
