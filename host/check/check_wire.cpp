/*
 * Turns a check's assignment, and the lines that come back, into flat messages between processes
 * and back again. Each writer has a reader that takes the same fields in the same order, so a
 * field added to one must be added to the other at the same place. A reader first tests the mark,
 * and gives an Error unless the fields end exactly where the message does.
 */
#include "check_wire.h"

#include "message.h"

namespace host {

namespace {

// Told apart from any other message either way, and from one of another build.
constexpr uint32_t kAssignmentMark = 0x41434847;  // "GHCA"
constexpr uint32_t kLinesMark = 0x4C434847;       // "GHCL"

// The fewest bytes a line or a failed check's name takes, for bounding counts.
constexpr size_t kSmallestLine = 4 * 4 + 4 * 4 + 4 * 4 + 8 + 4;
constexpr size_t kSmallestName = 4;

void WriteFinding(MessageWriter& out, const Finding& f) {
    out.Text(f.rule).Text(f.call_kind).Text(f.routine).Text(f.system_routine);
    out.I32(f.service).I32(f.element).I32(f.area).I32(f.frame);
    out.U32(f.module_offset.has_value()).U32(f.module_offset.value_or(0));
    out.Text(f.symbol);
}

Finding ReadFinding(MessageReader& in) {
    Finding f;
    f.rule = in.Text();
    f.call_kind = in.Text();
    f.routine = in.Text();
    f.system_routine = in.Text();
    f.service = in.I32();
    f.element = in.I32();
    f.area = in.I32();
    f.frame = in.I32();
    // The flag keeps an offset of 0 apart from no offset; the number is read either way, so that
    // the symbol is found in its place.
    bool has_offset = in.U32() != 0;
    uint32_t offset = in.U32();
    if (has_offset) f.module_offset = offset;
    f.symbol = in.Text();
    return f;
}

}  // namespace

std::vector<uint8_t> WriteAssignment(const CheckAssignment& a) {
    MessageWriter out;
    const CheckSettings& s = a.settings;
    out.U32(kAssignmentMark).Text(a.check);
    out.Text(s.module_path).I32(s.level).U64(s.seed).I32(s.repeat).F64(s.hang_seconds).Text(s.files_prefix);
    out.U32(uint32_t(a.failed.size()));
    for (const std::string& name : a.failed) out.Text(name);
    return out.bytes();
}

Result<CheckAssignment> ReadAssignment(const std::vector<uint8_t>& message) {
    MessageReader in(message);
    if (in.U32() != kAssignmentMark) return Failure("not a check to run");
    CheckAssignment a;
    CheckSettings& s = a.settings;
    a.check = in.Text();
    s.module_path = in.Text();
    s.level = in.I32();
    s.seed = in.U64();
    s.repeat = in.I32();
    s.hang_seconds = in.F64();
    s.files_prefix = in.Text();
    for (uint32_t n = in.Count(kSmallestName); n > 0; --n) a.failed.insert(in.Text());
    if (!in.ok() || !in.at_end()) return Failure("a check to run that is cut short or runs on");
    // ServeCheck dereferences what FindCheck gives for this name without a test, so an unknown
    // name has to stop here.
    if (!FindCheck(a.check)) return Failure("no check is named '" + a.check + "'");
    return a;
}

std::vector<uint8_t> WriteCheckLines(const std::vector<CheckLine>& lines) {
    MessageWriter out;
    out.U32(kLinesMark).U32(uint32_t(lines.size()));
    for (const CheckLine& line : lines) {
        out.Text(line.name).I32(line.level).U32(uint32_t(line.result)).Text(line.text);
        WriteFinding(out, line.finding);
    }
    return out.bytes();
}

Result<std::vector<CheckLine>> ReadCheckLines(const std::vector<uint8_t>& message, const CheckDefinition& check) {
    MessageReader in(message);
    if (in.U32() != kLinesMark) return Failure("its answer is not a check's lines");
    std::vector<CheckLine> lines;
    // The shortest line takes 60 bytes: 16 for name, level, result and text, and 44 for its
    // finding. A field added to either changes that minimum.
    for (uint32_t n = in.Count(kSmallestLine); n > 0 && in.ok(); --n) {
        CheckLine& line = lines.emplace_back();
        line.name = in.Text();
        line.level = in.I32();
        uint32_t result = in.U32();
        line.text = in.Text();
        line.finding = ReadFinding(in);
        // Tested before the cast, as only 0 to 2 name a result.
        if (result > CheckLine::kNote) return Failure("its answer holds a line that is neither PASS, FAIL nor NOTE");
        line.result = CheckLine::Result(result);
        // CheckRunners::Run marks its own check as failed for any FAIL here, so another check's
        // line would blame the wrong one.
        if (in.ok() && (line.name != check.name || line.level != check.level))
            return Failure("its answer holds a line of another check than " + std::string(check.name));
    }
    if (!in.ok() || !in.at_end()) return Failure("its answer is cut short or runs on");
    return lines;
}

}  // namespace host
