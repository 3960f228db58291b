/*
 * Turns mouse areas, sounds, texts and variable values into message fields and back again. Each
 * writer has a reader that takes the same fields in the same order and widths, so a change to one
 * must be made in the other too. Lists go as a 32-bit count followed by their items.
 */
#include "runner_wire.h"

#include "runner_protocol.h"

namespace host {

void WriteArea(MessageWriter& out, const PlacedGauge::PlacedArea& a) {
    const MouseArea& r = a.record;
    out.I32(a.index).U32(r.area_kind).I32(r.box_x).I32(r.box_y).I32(r.box_width).I32(r.box_height);
    out.I32(r.cursor_kind).U32(r.help_id).U32(r.event_flags).U32(r.key_event);
    out.U32(uint32_t(reinterpret_cast<uintptr_t>(r.mouse_function))).U32(r.function_data);
    out.F64(a.left).F64(a.top).F64(a.right).F64(a.bottom).U32(a.address);
}

PlacedGauge::PlacedArea ReadArea(MessageReader& in) {
    PlacedGauge::PlacedArea a;
    MouseArea& r = a.record;
    a.index = in.I32();
    r.area_kind = in.U32();
    r.box_x = in.I32();
    r.box_y = in.I32();
    r.box_width = in.I32();
    r.box_height = in.I32();
    r.cursor_kind = in.I32();
    r.help_id = in.U32();
    r.event_flags = in.U32();
    r.key_event = in.U32();
    // The runner's address of it: a mark that there is one, never called here.
    r.mouse_function = reinterpret_cast<MouseFunction>(uintptr_t(in.U32()));
    r.function_data = in.U32();
    a.left = in.F64();
    a.top = in.F64();
    a.right = in.F64();
    a.bottom = in.F64();
    a.address = in.U32();
    return a;
}

// Sends just the tail of the list: with five sounds and `from` 3 it writes the count 2, then
// sounds 3 and 4. `from` must not exceed the size, or the unsigned subtraction wraps round to a
// huge count.
void WriteSounds(MessageWriter& out, const std::vector<SoundCall>& sounds, size_t from) {
    out.U32(uint32_t(sounds.size() - from));
    for (size_t i = from; i < sounds.size(); ++i)
        out.Text(sounds[i].file).U32(sounds[i].module_handle).U32(sounds[i].flags);
}

std::vector<PlayedSound> ReadSounds(MessageReader& in) {
    std::vector<PlayedSound> sounds(in.Count(12));
    for (PlayedSound& s : sounds) {
        s.file = in.Text();
        s.module_handle = in.U32();
        s.flags = in.U32();
    }
    return sounds;
}

void WriteTexts(MessageWriter& out, const std::vector<std::string>& texts, size_t from) {
    out.U32(uint32_t(texts.size() - from));
    for (size_t i = from; i < texts.size(); ++i) out.Text(texts[i]);
}

std::vector<std::string> ReadTexts(MessageReader& in) {
    std::vector<std::string> texts(in.Count(4));
    for (std::string& t : texts) t = in.Text();
    return texts;
}

void WriteVariables(MessageWriter& out, const VariableValues& values) {
    out.U32(uint32_t(values.size()));
    for (const auto& [token, raw] : values) out.U32(token).U64(raw);
}

VariableValues ReadVariables(MessageReader& in) {
    // One pair takes 12 bytes, 4 for the token and 8 for the raw value; the number must follow any
    // change to what WriteVariables puts in a pair.
    VariableValues values(in.Count(12));
    for (auto& [token, raw] : values) {
        token = in.U32();
        raw = in.U64();
    }
    return values;
}

}  // namespace host
