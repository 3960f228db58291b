// The stand-in panel host: the services table it lends every module, the
// variable store behind it, and the logs of what the modules asked of it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "call_guard.h"
#include "host_services.h"
#include "lent_record.h"
#include "variable_store.h"

namespace host {

class GaugeModule;

// Where each service this host offers stands in the services table, as
// ServiceCall records it: read off the frame's table. The table itself is
// filled from one list of the offered services (host.cpp).
constexpr int PositionOf(size_t offset_in_table) { return int(offset_in_table / sizeof(void*)); }
constexpr int kQueryElementsPosition = PositionOf(offsetof(HostServices, query_elements));
constexpr int kInstallElementsPosition = PositionOf(offsetof(HostServices, install_elements));
constexpr int kInitializeElementsPosition = PositionOf(offsetof(HostServices, initialize_elements));
constexpr int kUpdateElementsPosition = PositionOf(offsetof(HostServices, update_elements));
constexpr int kGenerateElementsPosition = PositionOf(offsetof(HostServices, generate_elements));
constexpr int kDrawElementsPosition = PositionOf(offsetof(HostServices, draw_elements));
constexpr int kKillElementsPosition = PositionOf(offsetof(HostServices, kill_elements));
constexpr int kInstallMouseAreasPosition = PositionOf(offsetof(HostServices, install_mouse_areas));
constexpr int kRegisterMouseAreasPosition = PositionOf(offsetof(HostServices, register_mouse_areas));
constexpr int kUnregisterMouseAreasPosition = PositionOf(offsetof(HostServices, unregister_mouse_areas));
constexpr int kSendKeyEventPosition = PositionOf(offsetof(HostServices, send_key_event));
constexpr int kInitializeVariablePosition = PositionOf(offsetof(HostServices, initialize_variable));
constexpr int kLookupVariablePosition = PositionOf(offsetof(HostServices, lookup_variable));

struct ServiceCall {
    int position;
    std::vector<uint32_t> args;
    std::string module;  // deliverable name of the caller, "" if unknown
};

struct KeyEvent {
    uint32_t id;
    int32_t value;
    std::string module;
    uint64_t sequence = 0;  // place among the key events and sounds, from Host::NextSequence
};

struct SoundCall {
    std::string file;
    uint32_t module_handle;
    uint32_t flags;
    std::string module;
    uint64_t sequence = 0;
};

// One key event or one sound, the other null.
struct GaugeOutput {
    const KeyEvent* key_event = nullptr;
    const SoundCall* sound = nullptr;
};

// What the services table holds at a position: "initialize variable"...,
// or "not offered".
std::string ServiceName(int position);

// How the host ends what it cannot let go on: the process, when a second host
// is made while one lives (see Host::Current), which is a fault of the host's
// own code; and a thread of a module's own whose call the host refuses.
constexpr int kTrapExitCode = 70;

// Ends the module's call that asked for what the host refuses (a services
// position it does not offer, ending the process...) as a fault would, so
// that the gauge is stopped and `what` said of it at `caller`, its place in
// the module. On a thread of the module's own, not a gauge call, only that
// thread ends.
[[noreturn]] void RefuseModuleCall(const std::string& what, const void* caller);

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The one host the services table and the sound hook report to. A module
    // cannot say which host it was loaded by, so only one may live at a time.
    static Host& Current();

    HostServices* services() { return services_.get(); }
    // Every call into a module goes through it.
    CallGuard& guard() { return guard_; }
    // What the host said of each gauge it stopped, in the order they stopped.
    const std::vector<std::string>& stopped() const { return stopped_; }
    void ReportStopped(const std::string& what) { stopped_.push_back(what); }
    // A host that runs one module after another (a runner) starts each afresh.
    void ForgetStopped() { stopped_.clear(); }
    VariableStore& variables() { return variables_; }
    const VariableStore& variables() const { return variables_; }

    std::vector<ServiceCall>& calls() { return calls_; }
    std::vector<KeyEvent>& key_events() { return key_events_; }
    std::vector<SoundCall>& sounds() { return sounds_; }
    // Interface faults the host noticed (a text overrun, a missing image...),
    // those a thread of a module's own made among them.
    std::vector<std::string>& faults() {
        TakeForeignCalls();
        return faults_;
    }
    void ClearLogs();
    // Numbers key events and sounds as they come, so that the two logs can be
    // told in the order things happened.
    uint64_t NextSequence() { return ++sequence_; }
    // Both logs as they happened, oldest first.
    std::vector<GaugeOutput> KeyEventsAndSounds() const;

    // What QueryElements answers.
    uint32_t query_result = 0;
    // Whether PlaySoundA calls are passed on to the system after logging.
    bool pass_sounds_on = true;
    // Whether every service call is logged in calls(); a panel that runs for
    // long switches it off so the log does not grow with every frame.
    bool record_calls = true;
    // Called after each key event is logged; the simulation model hangs here.
    std::function<void(const KeyEvent&)> on_key_event;

    // Modules register themselves while loaded, so that a service call can be
    // traced to the module whose records it names.
    void Attach(GaugeModule* module);
    void Detach(GaugeModule* module);
    GaugeModule* ModuleOwning(const void* address) const;
    std::string NameOf(const void* address) const;

    // The image record InstallElements hangs on the root of the placement
    // being installed, its size preset (0 = the background bitmap's); null
    // when no placement is installing, and the module's own record serves.
    HostImageRecord* installing_image = nullptr;

    // Builds nothing while record_calls is off: a service call then costs no allocation.
    void Log(int position, std::initializer_list<uint32_t> args, const void* record);
    void Fault(const std::string& what) { faults_.push_back(what); }
    // A service called on a thread of a module's own: the host's state is
    // the guard thread's alone, so the call is refused, noted here (the first
    // since the last look, without a lock), and its thread ended.
    void NoteForeignCall(int position, const void* record);
    // The thread the host was made on, or the guard's: the host's own.
    bool OwnThread() const;

private:
    CallGuard guard_;
    LentRecord<HostServices> services_;  // a module that writes past it faults in its own code
    VariableStore variables_;
    std::vector<ServiceCall> calls_;
    std::vector<KeyEvent> key_events_;
    std::vector<SoundCall> sounds_;
    std::vector<std::string> faults_;
    std::vector<std::string> stopped_;
    std::vector<GaugeModule*> modules_;
    uint64_t sequence_ = 0;
    DWORD owner_thread_ = 0;
    std::atomic<int> foreign_position_{-1};
    std::atomic<const void*> foreign_record_{nullptr};
    std::atomic<int> foreign_calls_{0};
    void TakeForeignCalls();
};

// How every call a module makes into the host begins (a service, the sound
// hook): the one host is found, its guard is told that host code runs until
// the scope ends (a service with its position and `caller`, the place in the
// module it returns to), and a service's call is logged.
class ServiceScope {
public:
    ServiceScope();
    ServiceScope(int position, std::initializer_list<uint32_t> args, const void* record, const void* caller);
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

    Host& host() const { return host_; }

private:
    Host& host_;
    CallGuard::HostScope guard_scope_;
};

}  // namespace host
