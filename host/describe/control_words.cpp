/*
 * Turns recorded clicks into phrases. Effect words a single click, and ClickInWords compares that
 * wording for the click made as loaded with the one made after the working order, telling both
 * only when they differ. WorkingOrderWords supplies the name of that order. An effect with nothing
 * in it stays "" until the two are compared, and only then reads "nothing seen".
 */
#include "control_words.h"

#include <algorithm>

#include "simulation.h"
#include "text_utilities.h"

namespace host {

namespace {

const AreaClick* ClickOn(const std::vector<AreaClick>& clicks, int area) {
    auto found = std::find_if(clicks.begin(), clicks.end(), [&](const AreaClick& c) { return c.area == area; });
    return found == clicks.end() ? nullptr : &*found;
}

std::string Times(int times) {
    return times == 1 ? "" : times == 2 ? " twice" : " " + std::to_string(times) + " times";
}

// What one click was seen to do; "" when nothing.
std::string Effect(const AreaClick& c) {
    // An empty kind marks a click that was not made; not_clicked then holds the reason.
    if (c.kind.empty()) return "not clicked: " + c.not_clicked;
    std::vector<std::string> parts;
    for (size_t i = 0; i < c.key_events.size(); ++i) {
        const ObservedKeyEvent& e = c.key_events[i];
        auto same = [&](const ObservedKeyEvent& o) { return o.id == e.id && o.value == e.value; };
        // Repeats of the same id and value are told once, at their first place, with the count
        // over the whole click: events A, B, A give A twice, then B.
        if (std::any_of(c.key_events.begin(), c.key_events.begin() + i, same)) continue;
        std::string meaning = KeyEventMeaning(e.id);
        parts.push_back("sends key event " + Hex(e.id) + " (" +
                        (meaning.empty() ? "not acted on by the simulation" : meaning) + ") value " +
                        std::to_string(e.value) +
                        Times(int(std::count_if(c.key_events.begin(), c.key_events.end(), same))));
    }
    for (const ObservedSound& s : c.sounds) parts.push_back("plays sound \"" + s.file + "\"");
    if (c.changes_picture) parts.push_back("changes what the gauge shows");
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

std::string WorkingOrderWords(const ModuleDescription& d) {
    std::string out;
    for (size_t i = 0; i < d.working_order.size();) {
        // Only neighbouring repeats are joined: 1, 1, 2 reads "area 1 twice, then area 2", while
        // 1, 2, 1 stays three entries.
        size_t same = i;
        while (same < d.working_order.size() && d.working_order[same] == d.working_order[i]) ++same;
        out += (i ? ", then area " : "area ") + std::to_string(d.working_order[i]) + Times(int(same - i));
        i = same;
    }
    return out;
}

std::string ClickInWords(const ModuleDescription& d, int area) {
    const AreaClick* loaded = ClickOn(d.clicks, area);
    if (!loaded) return "not clicked";
    std::string as_loaded = Effect(*loaded);
    const AreaClick* working = ClickOn(d.working_clicks, area);
    bool in_order = std::find(d.working_order.begin(), d.working_order.end(), area) != d.working_order.end();
    // An area that is itself in the working order gets only its as-loaded wording, as does one
    // with no second click.
    if (!working || in_order || loaded->kind.empty()) return as_loaded.empty() ? "nothing seen" : as_loaded;
    std::string after = Effect(*working);
    if (after == as_loaded) return as_loaded.empty() ? "nothing seen" : as_loaded;
    return "as loaded " + (as_loaded.empty() ? "nothing seen" : as_loaded) + "; after " + WorkingOrderWords(d) + ": " +
           (after.empty() ? "nothing seen" : after);
}

}  // namespace host
