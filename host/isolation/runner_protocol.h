// What the host and a runner (gaugerunner.exe) say to each other on their
// board. The host asks, one request at a time; the runner answers each with
// a reply, or with word that the gauge was stopped, after which it ends.
// While it works on a request, the runner may ask the host back (a key
// event the gauge sent, a variable it reads for the first time) and waits
// for the answer, so that a gauge that sends an event and looks a value up
// in the same call sees what the host's simulation made of the event.
//
// Every request starts with its kind, then the values of the variables the
// runner has read that changed since it was last told them (count, then
// token and raw value each) and whether the click sounds the gauge plays
// are passed on to the system; every
// reply and stop starts with its kind, then the sounds the gauge played
// since the last message (count, then file, module handle and flags each),
// the host faults it raised and the notices its drawing gave (a font
// missing), each a count and then each text.
#pragma once

#include <cstdint>

namespace host {

enum class RunnerRequest : uint32_t {
    kLoad = 1,       // path -> gauge name, generation, base, size
    kPlace,          // x, y, width, height -> id, width, height
    kStart,          // count, ids
    kFrames,         // count, ids: each gauge's frame, in order (a gauge not started starts)
    kShutdown,       // count, ids
    kClick,          // id, x, y, kind -> called
    kAreas,          // id -> count, areas
    kAreaAt,         // id, x, y, kinds -> found, area
    kPointReaching,  // id, area, kind -> found, x, y
    kTexts,          // id -> count, element and text each
    kDraw,           // picture section (0: the last), count, then id, left, top, right, bottom, offset each
    kUnload,         // -> clean, count, problems
    kQuit,
};

enum class RunnerMessage : uint32_t {
    kReply = 1,  // the answer to the request
    kStopped,    // refused, with the kind of error and its words; a stopped gauge's runner then ends
    kKeyEvent,   // sounds before it, id, value -> the variables' values as a request gives them
    kVariable,   // token -> raw value
};

// An area on the wire: list position, the record's eleven words, the box in
// reals, and the record's address in the runner.
constexpr uint32_t kAreaWireBytes = 4 + 11 * 4 + 4 * 8 + 4;

}  // namespace host
