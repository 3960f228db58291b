// What this process holds, asked of the system alone and cheaply: its
// threads and its committed memory. What a module leaves behind at its
// unloading is told from these, by runners and gaugecheck alike.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Every thread of this process, each a handle with `access` for the caller
// to close; the calling thread among them.
std::vector<HANDLE> ThreadsOfThisProcess(ACCESS_MASK access);
int64_t ThreadCountOfThisProcess();
// Where a thread started, as the system keeps it; null when it cannot tell
// (under Wine, a thread that has yet to run). Takes no lock: a fault filter
// may ask it while a module holds any.
const void* ThreadStartAddress(HANDLE thread);

// The private memory committed in this process, walked region by region.
int64_t CommittedPrivateBytes();

// "PATH: after its unloading, WHAT": what the tools say of what a module
// left behind.
std::string LeftAtUnloading(const std::string& path, const std::string& what);

// A module that leaves this much more committed after its unloading than
// before it loaded has taken the memory for good (all there is, say).
constexpr int64_t kMostLeftCommitted = int64_t(256) << 20;
// "PATH: after its unloading, 1955 MiB more are committed than before it
// loaded", when more is left than that; none otherwise.
std::optional<std::string> MemoryLeftBehind(const std::string& path, int64_t committed_before);

}  // namespace host
