#include "child_link.h"

#include <cstdlib>
#include <new>

#include "import_stand_ins.h"
#include "process_census.h"

namespace host {

namespace {

ChildBoard* joined_board = nullptr;
// The child's own program, where every thread of the host's own starts (its
// first, the guards'): found as the board is taken up, before any module runs.
uintptr_t program_start = 0, program_end = 0;

// Whether the calling thread is one of the host's own: asked of the system
// alone, with no lock a module could hold.
bool OnHostThread() {
    auto start = uintptr_t(ThreadStartAddress(GetCurrentThread()));
    return start >= program_start && start < program_end;
}

void FindProgram() {
    auto* base = reinterpret_cast<const uint8_t*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    program_start = uintptr_t(base);
    program_end = program_start + headers->OptionalHeader.SizeOfImage;
}

// What a thread of the child's own left unhandled: written to the board, the
// raw record first, then the module the place is in, should naming it block
// on a lock the faulting code held; then the child ends, before anything
// could start a crash debugger.
LONG WINAPI EndOnUnhandledFault(EXCEPTION_POINTERS* info) {
    FaultRecord& fault = joined_board->fault;
    if (InterlockedCompareExchange(&fault.written, -1, 0) != 0) {
        // Another thread is reporting its own fault: this one waits for the end.
        for (;;) Sleep(INFINITE);
    }
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    fault.thread = GetCurrentThreadId();
    fault.host_thread = OnHostThread();
    fault.code = record.ExceptionCode;
    fault.flags = record.ExceptionFlags;
    fault.address = uint32_t(uintptr_t(record.ExceptionAddress));
    fault.parameter_count = std::min<DWORD>(record.NumberParameters, 4);
    for (uint32_t i = 0; i < fault.parameter_count; ++i) fault.parameters[i] = uint32_t(record.ExceptionInformation[i]);
    InterlockedExchange(&fault.written, 1);
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(record.ExceptionAddress), &module) &&
        GetModuleFileNameW(module, fault.module_path, MAX_PATH)) {
        fault.module_base = uint32_t(uintptr_t(module));
        InterlockedExchange(&fault.written, 2);
    }
    TerminateProcess(GetCurrentProcess(), kChildFaultExit);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The host's own allocations failing: said on the board before the
// allocation's failure goes its usual way.
void NoteMemoryExhausted() {
    InterlockedExchange(&joined_board->memory_exhausted, 1);
    throw std::bad_alloc();
}

bool ParseHandles(const std::string& text, HANDLE (&handles)[4]) {
    const char* at = text.c_str();
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        unsigned long value = std::strtoul(at, &end, 16);
        if (end == at || (i < 3 && *end != ',') || (i == 3 && *end)) return false;
        handles[i] = reinterpret_cast<HANDLE>(uintptr_t(value));
        at = end + 1;
    }
    return true;
}

}  // namespace

Result<ChildLink*> ChildLink::Join(std::vector<std::string>& arguments) {
    static ChildLink link;
    size_t at = 0;
    while (at < arguments.size() && arguments[at] != "--board") ++at;
    if (at == arguments.size()) return nullptr;
    HANDLE handles[4] = {};
    if (at + 1 == arguments.size() || !ParseHandles(arguments[at + 1], handles))
        return Failure("--board: not the board a host starts its children with");
    arguments.erase(arguments.begin() + at, arguments.begin() + at + 2);
    if (joined_board) return &link;
    auto* board = static_cast<ChildBoard*>(MapViewOfFile(handles[0], FILE_MAP_WRITE, 0, 0, sizeof(ChildBoard)));
    if (!board || board->magic != kBoardMagic || board->size != sizeof(ChildBoard))
        return Failure("--board: the board cannot be taken up (error " + std::to_string(GetLastError()) + ")");
    CloseHandle(handles[0]);
    link.board_ = board;
    link.wake_child_ = handles[1];
    link.wake_host_ = handles[2];
    link.host_process_ = handles[3];
    joined_board = board;
    FindProgram();
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    KeepHostExceptionFilter(EndOnUnhandledFault);
    std::set_new_handler(NoteMemoryExhausted);
    InterlockedExchange(&board->ready, 1);
    return &link;
}

void ChildLink::Watch(CallGuard& guard) {
    guard.PublishActivityAt(&board_->activity);
}

void ChildLink::WatchEveryGuard() { CallGuard::PublishEveryActivityAt(&board_->activity); }

std::vector<uint8_t> ChildLink::Receive() {
    for (;;) {
        MailWait waited = WaitForMail(board_->down, seen_down_, wake_child_, host_process_, INFINITE, history_);
        if (waited == MailWait::kOtherEnded) TerminateProcess(GetCurrentProcess(), 0);
        if (waited != MailWait::kArrived) continue;
        seen_down_ = board_->down.sequence;
        InterlockedIncrement(&board_->progress);
        return std::vector<uint8_t>(board_->down.bytes, board_->down.bytes + board_->down.length);
    }
}

void ChildLink::Finish(int status) {
    InterlockedExchange(&board_->finished_status, status);
    InterlockedExchange(&board_->finished, 1);
}

void ChildLink::EndOutOfMemory() {
    InterlockedExchange(&board_->memory_exhausted, 1);
    TerminateProcess(GetCurrentProcess(), kChildMemoryExit);
    for (;;) Sleep(INFINITE);
}

bool ChildLink::Send(const std::vector<uint8_t>& message) {
    InterlockedIncrement(&board_->progress);
    return PostMail(board_->up, message.data(), message.size(), wake_host_);
}

}  // namespace host
