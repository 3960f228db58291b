/*
 * Writes a module description as text for reading, built up in one string that the helpers append
 * to or return pieces for. DescriptionText fixes the order: a headline, the controls in words, the
 * elements, the mouse areas, the problems, then the details of the standard run. With records_only
 * set, the controls and the run are left out, since both rest on what a run observed. Each section
 * ends its own lines, so sections can be joined without looking at their neighbours.
 */
#include <cstdarg>
#include <cstdio>

#include "control_words.h"
#include "describe_output.h"
#include "element_kinds.h"
#include "interface_names.h"
#include "simulation.h"

namespace host {

namespace {

// Variadic arguments are not converted to fit the format: a std::string needs c_str(), and
// unsigned fixed-width integers are cast to unsigned for %u and %X. A result holds at most 511
// characters.
std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// "146 (cylinder-head temperature, degrees F)" for a variable the simulation
// model knows, the number alone otherwise.
std::string Token(uint32_t token) {
    std::string meaning = VariableMeaning(token);
    return meaning.empty() ? std::to_string(token) : Format("%u (%s)", unsigned(token), meaning.c_str());
}

std::string Tokens(const std::vector<uint32_t>& tokens) {
    if (tokens.empty()) return "none";
    std::string out;
    for (uint32_t t : tokens) out += (out.empty() ? "" : ", ") + Token(t);
    return out;
}

std::string Bitmap(const BitmapDescription& b) {
    // The size is told only for a found bitmap; otherwise the problem takes its place.
    return b.found ? Format("bitmap %d (%d x %d)", b.resource_id, b.width, b.height)
                   : Format("bitmap %d MISSING: %s", b.resource_id, b.problem.c_str());
}

std::string Takes(uint32_t flags) {
    std::string names = ClickKindNames(flags, "+");
    return names.empty() ? "no click" : names;
}

void Element(std::string& out, const ElementDescription& e) {
    // Every gauge we know is a chain, each element over the one before; only
    // an element hung elsewhere says where.
    std::string more = "      ";
    out += Format("  %d %s at +0x%X", e.index, ElementKindName(e.kind).c_str(), unsigned(e.offset));
    // A negative parent is none. Element 3 under element 2 says nothing, element 3 under element 0
    // adds "(a child of element 0)".
    if (e.parent >= 0 && e.parent != e.index - 1) out += Format(" (a child of element %d)", e.parent);
    // A needle has two points to tell: where the pivot lies on the background and where it lies in
    // the needle's own bitmap.
    if (e.kind == kNeedle)
        out += Format(": pivot at %d,%d on the background, at %d,%d in the needle bitmap", e.position_x, e.position_y,
                      e.pivot_x, e.pivot_y);
    else
        out += Format(": position %d,%d", e.position_x, e.position_y);
    out += Format(", flags 0x%X%s\n", unsigned(e.image_flags), e.image_flags & kHiddenFlag ? " (hidden)" : "");
    // An icon lists its images, numbered from 0; any other element shows just its first bitmap, or
    // the resource id when it has none.
    if (e.kind == kIcon) {
        out +=
            Format("%sicon: %u images from bitmap %d, select mode %u, callback %s\n", more.c_str(),
                   unsigned(e.image_count), e.resource_id, unsigned(e.select_mode), e.HasCallback() ? "yes" : "none");
        for (size_t i = 0; i < e.bitmaps.size(); ++i)
            out += Format("%s  image %u: %s\n", more.c_str(), unsigned(i), Bitmap(e.bitmaps[i]).c_str());
    } else if (!e.bitmaps.empty()) {
        out += more + Bitmap(e.bitmaps[0]) + "\n";
    } else {
        out += Format("%sno bitmap (resource id %d)\n", more.c_str(), e.resource_id);
    }
    for (const VariableReference& v : e.variables)
        out += Format("%svariable %s: %s\n", more.c_str(), v.role.c_str(), Token(v.token).c_str());
    switch (e.kind) {
    case kNeedle:
        out += Format("%scallback %s, aux %d,%d, rate limit %d, table of %u rows:\n", more.c_str(),
                      e.HasCallback() ? "yes" : "none", e.aux_x, e.aux_y, e.rate_limit, unsigned(e.table_rows));
        for (const TableRow& r : e.table) out += Format("%s  %g at %d,%d\n", more.c_str(), r.value, r.x, r.y);
        break;
    case kSlider:
        out += Format("%sx scale %g (callback %s), y scale %g (callback %s)\n", more.c_str(), e.x_scale,
                      e.HasCallback(0) ? "yes" : "none", e.y_scale, e.HasCallback(1) ? "yes" : "none");
        break;
    case kString:
        // The lowest byte of text_colour is printed first, as the red of a COLORREF: 0x00336699
        // becomes #996633.
        out +=
            Format("%sbox %d x %d, font \"%s\" weight %d charset %u, colour #%02X%02X%02X, format 0x%X, callback %s\n",
                   more.c_str(), e.box_width, e.box_height, e.font_name.c_str(), e.font_weight,
                   unsigned(e.font_charset), unsigned(e.text_colour & 0xFF), unsigned(e.text_colour >> 8 & 0xFF),
                   unsigned(e.text_colour >> 16 & 0xFF), unsigned(e.text_format), e.HasCallback() ? "yes" : "none");
        break;
    default: break;
    }
    // No list and an empty list are different findings and are worded apart.
    if (!e.has_failure_list) {
        out += more + "no failure list\n";
    } else if (e.failures.empty()) {
        out += more + "failure list: empty\n";
    } else {
        out += more + "failures:";
        for (const FailureRow& f : e.failures)
            out += Format(" key %u -> action %u;", unsigned(f.key), unsigned(f.action));
        // Each row ended in ";", so the last one is turned into the line end; failures is not
        // empty here, so there is one to replace.
        out.back() = '\n';
    }
}

void Area(std::string& out, const AreaDescription& a) {
    out += Format("  %d %s at +0x%X", a.index, AreaKindName(a.kind).c_str(), unsigned(a.offset));
    // For the two end kinds the line stops after kind and offset.
    if (a.kind == kListEnd || a.kind == kParentEnd) {
        out += "\n";
        return;
    }
    out += Format(": box %d,%d %d x %d, cursor %d, help id 0x%X, event flags 0x%08X (%s), key event 0x%X, %s\n",
                  a.box_x, a.box_y, a.box_width, a.box_height, a.cursor, unsigned(a.help_id), unsigned(a.event_flags),
                  Takes(a.event_flags).c_str(), unsigned(a.key_event), a.function ? "function" : "no function");
}

// Each child area: where, the clicks it takes and what one did, in words.
void Controls(std::string& out, const ModuleDescription& d) {
    // any stays false until the first child area, so the heading comes once, and only when a line
    // follows it; with no child areas the closing sentence is written instead.
    bool any = false;
    for (const AreaDescription& a : d.areas) {
        if (a.kind != kChild) continue;
        if (!any) {
            out +=
                "\nControls: each child mouse area, its box in gauge pixels (x,y width x height), the clicks it\n"
                "takes, and what one click did in the standard run";
            // Prepares the reader for the "as loaded ...; after ..." wording that ClickInWords can
            // give below.
            if (!d.working_order.empty())
                out += ",\nas loaded and after its working order, " + WorkingOrderWords(d) + ", was clicked first";
            out += ":\n";
        }
        any = true;
        out += Format("  area %d, box %d,%d %d x %d, %s: %s\n", a.index, a.box_x, a.box_y, a.box_width, a.box_height,
                      Takes(a.event_flags).c_str(), ClickInWords(d, a.index).c_str());
    }
    if (!any) out += "\nControls: none; it takes no clicks.\n";
}

void Click(std::string& out, const AreaClick& c) {
    if (c.kind.empty()) {
        out += Format("    area %d: not clicked: %s\n", c.area, c.not_clicked.c_str());
        return;
    }
    out += Format("    area %d, %s click at %d,%d:", c.area, c.kind.c_str(), c.x, c.y);
    // With no event and no sound the picture change joins this phrase; otherwise it follows them
    // as an item of its own.
    if (c.key_events.empty() && c.sounds.empty())
        out += c.changes_picture ? " nothing sent, but what the gauge shows changed" : " nothing sent";
    for (const ObservedKeyEvent& e : c.key_events)
        out += Format(" key event %s value %d;", DescribeKeyEvent(e.id).c_str(), int(e.value));
    for (const ObservedSound& s : c.sounds)
        out += Format(" sound \"%s\" (flags 0x%X);", s.file.c_str(), unsigned(s.flags));
    if (c.SentSomething() && c.changes_picture) out += " what the gauge shows changed;";
    // Items end in ";", and the last one is dropped so the line ends clean; "nothing sent" has
    // none to lose.
    if (out.back() == ';') out.pop_back();
    out += "\n";
    for (const std::string& f : c.faults) out += "      host fault: " + f + "\n";
}

}  // namespace

std::string DescriptionText(const ModuleDescription& d) {
    // Generation 2 reads "second"; any other number reads "first".
    std::string out = Format("%s: gauge \"%s\", %s generation (header version %u), %u mm, %d x %d pixels\n",
                             d.path.c_str(), d.gauge_name.c_str(), d.generation == 2 ? "second" : "first",
                             unsigned(d.header_version), unsigned(d.size_mm), d.width, d.height);
    if (!d.records_only) Controls(out, d);
    out += "\nElements, in drawing order, each over the one before (offsets from the module's load address):\n";
    for (const ElementDescription& e : d.elements) Element(out, e);
    if (d.area_list_offset)
        out += Format("\nMouse areas (list at +0x%X):\n", unsigned(*d.area_list_offset));
    else
        out += "\nMouse areas: no list found\n";
    for (const AreaDescription& a : d.areas) Area(out, a);
    if (!d.problems.empty()) {
        out += "\nRecords the host could not follow:\n";
        for (const std::string& p : d.problems) out += "  " + p + "\n";
    }
    // Everything from here on needs a run, so a records-only text ends with a line saying why it
    // is missing.
    if (d.records_only) return out + "\nNot run: only the records were read (--records-only).\n";
    out += Format("\nA standard run (started, %d frames, in-flight values, bus on):\n", d.observed_frames);
    out += "  initializes variables: " + Tokens(d.initialized_tokens) + "\n";
    out += "  looks up variables: " + Tokens(d.looked_up_tokens) + "\n";
    for (const std::string& f : d.run_faults) out += "  host fault: " + f + "\n";
    // With no clicks the loop below prints nothing, so this line speaks for it.
    if (d.clicks.empty())
        out += "  takes no clicks: no child areas\n";
    else
        out +=
            "  one click on each child area, each in a freshly loaded and started gauge\n"
            "  (its own state, such as a radio's power, as after loading):\n";
    for (const AreaClick& c : d.clicks) Click(out, c);
    // An empty working order skips the second round, heading and all; working_clicks is not looked
    // at then.
    if (!d.working_order.empty()) {
        out += "  then one click on each child area after " + WorkingOrderWords(d) +
               ", each in a freshly loaded and started gauge with that clicked first:\n";
        for (const AreaClick& c : d.working_clicks) Click(out, c);
    }
    for (const std::string& s : d.stopped) out += "  stopped: " + s + "\n";
    return out;
}

}  // namespace host
