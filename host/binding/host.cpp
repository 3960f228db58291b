/*
 * Fills the services table that modules call through and carries out those calls against the one
 * living host. A call lands either in a service routine, which opens a ServiceScope and then works
 * on the module owning the record it was given, or in a trap that ends the call. The scope finds
 * the host, tells its guard that host code is running, turns away threads that are not the host's
 * own, and logs the call. Refused threads leave only a note in atomics, which is turned into a
 * fault message when the faults are next read.
 */
#include "host.h"

#include <array>
#include <cstdio>
#include <utility>

#include "elements.h"
#include "gauge_module.h"

namespace host {

namespace {

// Set once a host's table is filled and cleared by its destructor. The services get no host
// argument, so this pointer is their only way to one.
Host* current_host = nullptr;

// The call log keeps arguments as 32-bit words, so a pointer is logged as its number.
uint32_t Word(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

// A module that calls a position the host does not offer has broken the
// interface, and its stack can no longer be trusted: its call ends there.
template <int N>
void __stdcall Trap() {
    // Under __stdcall the callee pops the arguments, and a trap does not know how many were
    // pushed, so it must not return.
    RefuseModuleCall("called services position " + std::to_string(N) + ", which this host does not offer",
                     __builtin_return_address(0));
}

// Each position gets its own instantiation of Trap, because the position called is known to the
// routine only through its template argument.
template <int... N>
constexpr std::array<void*, sizeof...(N)> MakeTraps(std::integer_sequence<int, N...>) {
    return {reinterpret_cast<void*>(&Trap<N>)...};
}

// Null when no attached module contains the address, which callers must check.
GaugeModule* Owner(const void* record) { return Host::Current().ModuleOwning(record); }

uint32_t __stdcall QueryElementsService(ElementHeader* root) {
    // The return address is taken in the service itself; inside the scope's constructor it would
    // name a place in the host, not in the module.
    ServiceScope call(kQueryElementsPosition, {Word(root)}, root, __builtin_return_address(0));
    return call.host().query_result;
}

void __stdcall InstallElementsService(ElementHeader* root, void* handle) {
    ServiceScope call(kInstallElementsPosition, {Word(root), Word(handle)}, root, __builtin_return_address(0));
    Host& host = call.host();
    if (GaugeModule* module = Owner(root)) {
        InstallTree(host, *module, root, static_cast<HMODULE>(handle), host.installing_image);
    } else {
        host.Fault("InstallElements: root element is not in a loaded module");
    }
}

void __stdcall InitializeElementsService(ElementHeader* root) {
    // The scope is the whole service: the thread is checked and the call logged, and the elements
    // are left as they are. Generate, draw and kill work the same way.
    ServiceScope call(kInitializeElementsPosition, {Word(root)}, root, __builtin_return_address(0));
}

void __stdcall UpdateElementsService(ElementHeader* root) {
    ServiceScope call(kUpdateElementsPosition, {Word(root)}, root, __builtin_return_address(0));
    // A root that no attached module owns is passed over without a fault, unlike in
    // InstallElements.
    if (GaugeModule* module = Owner(root)) RefreshTree(call.host(), *module, root);
}

void __stdcall GenerateElementsService(ElementHeader* root, uint32_t value) {
    ServiceScope call(kGenerateElementsPosition, {Word(root), value}, root, __builtin_return_address(0));
}

void __stdcall DrawElementsService(ElementHeader* root) {
    ServiceScope call(kDrawElementsPosition, {Word(root)}, root, __builtin_return_address(0));
}

void __stdcall KillElementsService(ElementHeader* root) {
    ServiceScope call(kKillElementsPosition, {Word(root)}, root, __builtin_return_address(0));
}

// Finds the entry for this pair of list and header, or adds an unregistered one, so installing
// twice leaves a single entry. The same list under another header gets its own. The pointer is
// good only until mouse_lists next grows.
MouseRegistration* Registration(GaugeModule& module, MouseArea* list, GaugeHeader* header) {
    for (MouseRegistration& r : module.mouse_lists)
        if (r.list == list && r.header == header) return &r;
    module.mouse_lists.push_back({list, header});
    return &module.mouse_lists.back();
}

void __stdcall InstallMouseAreasService(MouseArea* list, GaugeHeader* header, int32_t* size_pair) {
    ServiceScope call(kInstallMouseAreasPosition, {Word(list), Word(header), Word(size_pair)}, header,
                      __builtin_return_address(0));
    GaugeModule* module = Owner(header);
    if (!module || !size_pair) {
        call.host().Fault("InstallMouseAreas: list or size outside a loaded module");
        return;
    }
    Registration(*module, list, header);
}

void __stdcall RegisterMouseAreasService(MouseArea* list, GaugeHeader* header) {
    ServiceScope call(kRegisterMouseAreasPosition, {Word(list), Word(header)}, header, __builtin_return_address(0));
    if (GaugeModule* module = Owner(header)) Registration(*module, list, header)->registered = true;
}

void __stdcall UnregisterMouseAreasService(MouseArea* list, GaugeHeader* header) {
    ServiceScope call(kUnregisterMouseAreasPosition, {Word(list), Word(header)}, header, __builtin_return_address(0));
    // The entry stays in the list with its flag off, so registering again finds it.
    if (GaugeModule* module = Owner(header)) Registration(*module, list, header)->registered = false;
}

void __stdcall SendKeyEventService(uint32_t id, int32_t value) {
    // The event names no record; the sender is the module the call returns to.
    const void* caller = __builtin_return_address(0);
    ServiceScope call(kSendKeyEventPosition, {id, uint32_t(value)}, caller, caller);
    Host& host = call.host();
    // Logged before the callback runs, so the callback is handed the stored entry with its
    // sequence number already set.
    host.key_events().push_back({id, value, host.NameOf(caller), host.NextSequence()});
    if (host.on_key_event) host.on_key_event(host.key_events().back());
}

void __stdcall InitializeVariableService(HostVariable* variable) {
    ServiceScope call(kInitializeVariablePosition, {Word(variable)}, variable, __builtin_return_address(0));
    // The value is written straight into the module's own record.
    call.host().variables().Fill(variable->token, &variable->value);
}

void __stdcall LookupVariableService(HostVariable* variable) {
    ServiceScope call(kLookupVariablePosition, {Word(variable)}, variable, __builtin_return_address(0));
    call.host().variables().Fill(variable->token, &variable->value);
}

// The services this host offers, each at its position of the table.
struct OfferedService {
    int position;
    const char* name;
    void* function;
};

template <typename Function>
constexpr OfferedService Offered(int position, const char* name, Function* function) {
    return {position, name, reinterpret_cast<void*>(function)};
}

// Both the table and ServiceName are driven by this list, so a service left out of it traps when
// called and is named "not offered". The functions are stored as void*, so the compiler does not
// check their signatures against the table's.
const OfferedService kOfferedServices[] = {
    Offered(kQueryElementsPosition, "query elements", QueryElementsService),
    Offered(kInstallElementsPosition, "install elements", InstallElementsService),
    Offered(kInitializeElementsPosition, "initialize elements", InitializeElementsService),
    Offered(kUpdateElementsPosition, "update elements", UpdateElementsService),
    Offered(kGenerateElementsPosition, "generate elements", GenerateElementsService),
    Offered(kDrawElementsPosition, "draw elements", DrawElementsService),
    Offered(kKillElementsPosition, "kill elements", KillElementsService),
    Offered(kInstallMouseAreasPosition, "install mouse areas", InstallMouseAreasService),
    Offered(kRegisterMouseAreasPosition, "register mouse areas", RegisterMouseAreasService),
    Offered(kUnregisterMouseAreasPosition, "unregister mouse areas", UnregisterMouseAreasService),
    Offered(kSendKeyEventPosition, "send key event", SendKeyEventService),
    Offered(kInitializeVariablePosition, "initialize variable", InitializeVariableService),
    Offered(kLookupVariablePosition, "look up variable", LookupVariableService),
};

}  // namespace

std::string ServiceName(int position) {
    for (const OfferedService& service : kOfferedServices)
        if (service.position == position) return service.name;
    return "not offered";
}

[[noreturn]] void RefuseModuleCall(const std::string& what, const void* caller) {
    CallGuard& guard = Host::Current().guard();
    // EndCall has to leave this function for good: if it came back, the ExitThread below would end
    // the guard's own thread.
    if (guard.OnGuardThread()) guard.EndCall(what, caller);
    ExitThread(kTrapExitCode);
}

Host::Host() {
    if (current_host) {
        std::fprintf(stderr, "host: a second host was made while one lives; the modules' calls would reach only one\n");
        std::fflush(stderr);
        ExitProcess(kTrapExitCode);
    }
    static const auto traps = MakeTraps(std::make_integer_sequence<int, kHostServicePositions>());
    auto* slots = reinterpret_cast<void**>(services_.get());
    // Traps go into every slot first and the offered services then overwrite theirs; in the other
    // order the traps would wipe out the services.
    for (int i = 0; i < kHostServicePositions; ++i) slots[i] = traps[i];
    for (const OfferedService& service : kOfferedServices) slots[service.position] = service.function;
    current_host = this;
    owner_thread_ = GetCurrentThreadId();
}

bool Host::OwnThread() const { return guard_.OnGuardThread() || GetCurrentThreadId() == owner_thread_; }

Host::~Host() { current_host = nullptr; }

Host& Host::Current() {
    if (!current_host) {
        std::fprintf(stderr, "host: a module called the host while no host exists\n");
        ExitProcess(kTrapExitCode);
    }
    return *current_host;
}

// The sequence keeps counting and the stopped list is kept. Pointers obtained from
// KeyEventsAndSounds are dead after this.
void Host::ClearLogs() {
    calls_.clear();
    key_events_.clear();
    sounds_.clear();
    faults_.clear();
}

// Merges two logs that are each already in sequence order: keys numbered 1 and 4 with sounds 2 and
// 3 come out as 1, 2, 3, 4. The results point into the logs, so they hold only while the logs are
// unchanged.
std::vector<GaugeOutput> Host::KeyEventsAndSounds() const {
    std::vector<GaugeOutput> outputs;
    auto key = key_events_.begin();
    auto sound = sounds_.begin();
    while (key != key_events_.end() || sound != sounds_.end()) {
        if (sound == sounds_.end() || (key != key_events_.end() && key->sequence < sound->sequence))
            outputs.push_back({&*key++, nullptr});
        else
            outputs.push_back({nullptr, &*sound++});
    }
    return outputs;
}

void Host::Attach(GaugeModule* module) { modules_.push_back(module); }

// Does nothing for a module that was never attached, as when loading fails partway and the
// module's destructor still detaches it.
void Host::Detach(GaugeModule* module) { std::erase(modules_, module); }

GaugeModule* Host::ModuleOwning(const void* address) const {
    for (GaugeModule* m : modules_)
        if (m->Contains(address)) return m;
    return nullptr;
}

std::string Host::NameOf(const void* address) const {
    GaugeModule* m = ModuleOwning(address);
    return m ? m->name() : std::string();
}

ServiceScope::ServiceScope() : host_(Host::Current()), guard_scope_(&host_.guard()) {}

ServiceScope::ServiceScope(int position, std::initializer_list<uint32_t> args, const void* record,
                           const void* caller)
    : host_(Host::Current()), guard_scope_(&host_.guard(), position, caller) {
    // This must come before Log, which appends to a vector without a lock.
    if (!host_.OwnThread()) {
        host_.NoteForeignCall(position, record);
        ExitThread(kTrapExitCode);
    }
    host_.Log(position, args, record);
}

void Host::NoteForeignCall(int position, const void* record) {
    int expected = -1;
    // -1 means no call is noted, so only the first caller since the last look stores its position
    // and record; later ones just raise the count.
    if (foreign_position_.compare_exchange_strong(expected, position)) foreign_record_ = record;
    ++foreign_calls_;
}

void Host::TakeForeignCalls() {
    // Taking the count and zeroing it is one step, so a call arriving meanwhile is counted for the
    // next look. With three calls noted, the message names the first and adds "and 2 more calls
    // so".
    int calls = foreign_calls_.exchange(0);
    if (!calls) return;
    int position = foreign_position_.exchange(-1);
    std::string name = NameOf(foreign_record_.load());
    faults_.push_back((name.empty() ? std::string("a module") : name) + ": a thread of its own called the host's " +
                      ServiceName(position) + " (services position " + std::to_string(position) +
                      "), which only the host's calls into it may; that thread was ended" +
                      (calls > 1 ? " (and " + std::to_string(calls - 1) + " more calls so)" : ""));
}

void Host::Log(int position, std::initializer_list<uint32_t> args, const void* record) {
    if (!record_calls) return;
    // The module's name is copied now, so the entry still reads properly after the module is
    // unloaded.
    calls_.push_back({position, std::vector<uint32_t>(args), record ? NameOf(record) : std::string()});
}

}  // namespace host
