#include "import_watch.h"

#include <cstring>
#include <map>
#include <new>

namespace host {

namespace {

const char* const kBlockingRoutines[] = {
    "Sleep",
    "SleepEx",
    "_sleep",
    "SleepConditionVariableCS",
    "SleepConditionVariableSRW",
    "WaitOnAddress",
    "WaitForSingleObject",
    "WaitForSingleObjectEx",
    "WaitForMultipleObjects",
    "WaitForMultipleObjectsEx",
    "SignalObjectAndWait",
    "MsgWaitForMultipleObjects",
    "MsgWaitForMultipleObjectsEx",
    "GetMessageA",
    "GetMessageW",
    "WaitMessage",
    "CreateFileA",
    "CreateFileW",
    "ReadFile",
    "WriteFile",
    "FlushFileBuffers",
    "DeleteFileA",
    "DeleteFileW",
    "GetFileAttributesA",
    "GetFileAttributesW",
    "FindFirstFileA",
    "FindFirstFileW",
    "GetPrivateProfileStringA",
    "GetPrivateProfileIntA",
    "WritePrivateProfileStringA",
    "RegOpenKeyA",
    "RegOpenKeyW",
    "RegOpenKeyExA",
    "RegOpenKeyExW",
    "RegCreateKeyExA",
    "RegCreateKeyExW",
    "RegQueryValueExA",
    "RegQueryValueExW",
    "RegSetValueExA",
    "RegSetValueExW",
    "RegGetValueA",
    "RegGetValueW",
    "MessageBoxA",
    "MessageBoxW",
    "MessageBoxExA",
    "MessageBoxExW",
    "DialogBoxParamA",
    "DialogBoxParamW",
    "fopen",
    "_wfopen",
    "fread",
    "fwrite",
    "_open",
    "_read",
    "_write",
    "system",
};

}  // namespace

bool Blocks(const char* routine) {
    for (const char* name : kBlockingRoutines)
        if (std::strcmp(name, routine) == 0) return true;
    return false;
}

namespace {

std::atomic<ImportWatch*> current{nullptr};

// push esp; push stub; mov eax, NoteBlockingCall; call eax; add esp, 8;
// jmp [routine]: notes the call, then goes on as if the module had called
// the routine itself, arguments and return untouched. EAX, ECX and EDX carry
// nothing into a system routine, so the note may use them.
#pragma pack(push, 1)
struct Stub {
    uint8_t push_esp = 0x54;
    uint8_t push = 0x68;
    const Stub* self;
    uint8_t mov_eax = 0xB8;
    const void* note;
    uint8_t call_eax[2] = {0xFF, 0xD0};
    uint8_t add_esp[3] = {0x83, 0xC4, 0x08};
    uint8_t jmp[2] = {0xFF, 0x25};
    const void* const* routine_address;
    const void* routine;
    const char* name;
};
#pragma pack(pop)

extern "C" void __cdecl NoteBlockingCall(const Stub* stub, void* const* at_return) {
    if (ImportWatch* watch = current.load()) watch->Blocked(stub->name, at_return);
}

// The stubs are never freed: a thread the module leaves behind may still
// jump through one. One per routine, shared by every module and load.
const void* StubFor(const char* name, const void* routine) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, const void*>, Stub*> made;
    static uint8_t* arena = nullptr;
    static size_t arena_left = 0;
    constexpr size_t kArenaBytes = 64 * 1024;
    std::lock_guard lock(mutex);
    Stub*& stub = made[{name, routine}];
    if (stub) return stub;
    if (arena_left < sizeof(Stub)) {
        arena =
            static_cast<uint8_t*>(VirtualAlloc(nullptr, kArenaBytes, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        if (!arena) return routine;
        arena_left = kArenaBytes;
    }
    stub = new (arena) Stub;
    arena += sizeof(Stub);
    arena_left -= sizeof(Stub);
    stub->self = stub;
    stub->note = reinterpret_cast<const void*>(&NoteBlockingCall);
    stub->routine_address = &stub->routine;
    stub->routine = routine;
    stub->name = strdup(name);
    FlushInstructionCache(GetCurrentProcess(), stub, sizeof(Stub));
    return stub;
}

}  // namespace

ImportWatch::ImportWatch() {
    current = this;
    SetImportObserver(this);
}

ImportWatch::~ImportWatch() {
    SetImportObserver(nullptr);
    current = nullptr;
}

const void* ImportWatch::Bind(const char* name, const void* bound, const void* caller) {
    if (Blocks(name)) {
        {
            std::lock_guard lock(mutex_);
            bool known = false;
            for (const Reach& r : reach_) known |= r.routine == name && r.caller == caller;
            if (!known) reach_.push_back({name, caller});
        }
        return StubFor(name, bound);
    }
    if (const void* stand_in = Leftovers::StandIn(name, bound)) return stand_in;
    return bound;
}

std::vector<ImportWatch::Reach> ImportWatch::BlockingReach() const {
    std::lock_guard lock(mutex_);
    return reach_;
}

void ImportWatch::Blocked(const char* routine, void* const* at_return) {
    const CallGuard* guard = guard_.load();
    if (!guard || !guard->OnGuardThread()) return;
    std::lock_guard lock(mutex_);
    calls_.push_back({Call::kBlocking, std::string("called ") + routine + ", which can block", *at_return,
                      uintptr_t(at_return), GetCurrentThreadId(), routine});
}

std::vector<ImportWatch::Call> ImportWatch::TakeCalls() {
    std::vector<Call> calls;
    {
        std::lock_guard lock(mutex_);
        calls = std::exchange(calls_, {});
    }
    for (Leftovers::EndingCall& e : leftovers_.TakeEndingCalls())
        calls.push_back({Call::kEndsThread, std::move(e.what), e.caller, e.stack, e.thread});
    return calls;
}

}  // namespace host
