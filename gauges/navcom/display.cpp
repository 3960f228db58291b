// The radio's element chain over its face and the callbacks that bring it up
// to date: four frequency texts, the swap-button pictures of a working radio,
// and the knob pictures that follow the knobs.
#include "text.h"
#include "geometry.h"
#include "radio.h"

using namespace navcom;

namespace {

void ShowIf(ElementHeader& element, bool shown) {
    if (shown) {
        element.image_flags &= ~kHiddenFlag;
    } else {
        element.image_flags |= kHiddenFlag;
    }
}

}  // namespace

// The word holds four BCD digits d3 d2 d1 d0; the display shows 1d3d2.d1d0 MHz.
double __stdcall FrequencyTextUpdate(StringElement* element) {
    float frequency = float(JoinNibbles("1%d%d.%d%d", LowWord(element->sources[0])));
    element->header.image_flags |= kRefreshFlag;
    ShowIf(element->header, RadioPowered == 1);
    WriteRealText(element->text, "%5.2f", frequency);
    return 13.0;
}

// The grey buttons of a working radio; the face's white ones show otherwise.
double __stdcall SwapButtonUpdate(IconElement* element) {
    element->header.image_flags |= kRefreshFlag;
    ShowIf(element->header, RadioPowered == 1);
    return element->source.value;
}

// Follows the knob alone, whatever the supply.
double __stdcall PowerKnobUpdate(IconElement* element) {
    ShowIf(element->header, PowerSwitch == 0);
    return element->source.value;
}

double __stdcall Knob25kUpdate(IconElement* element) {
    ShowIf(element->header, Pull25k == 1);
    return element->source.value;
}

// Drawn from the ident state the last service 6 looked up.
double __stdcall IdentKnobUpdate(IconElement* element) {
    ShowIf(element->header, TruncateToInt32(IdentVariable.value) == 1);
    return element->source.value;
}

extern StringElement ComActiveText, ComStandbyText, NavActiveText, NavStandbyText;
extern IconElement ComSwapButton, NavSwapButton, PowerKnobOff, Knob25kPulled, IdentKnobPulled;

namespace {

constexpr ElementHeader Element(ElementKind kind, int32_t resource_id, Point at, ElementHeader** children,
                                FailureRecord* failures) {
    return SecondGenerationElement(kind, resource_id, at, &RadioHeader.header, children, failures);
}

constexpr StringElement FrequencyText(Point at, uint32_t token, ElementHeader** children, FailureRecord* failures) {
    return {
        .header = Element(kString, -1, at, children, failures),
        .sources = {{.token = token}, {.token = 0}, {.token = 0}},
        .text = nullptr,
        .box_width = TextBoxWidth(at),
        .box_height = kTextBoxHeight,
        .text_colour = 0x002B28DF,
        .font_name = "Quartz",
        .font_weight = 500,
        .font_charset = 1,
        .text_format = 0x4240,
        .update_callback = FrequencyTextUpdate,
    };
}

// Two images declared; only the first exists, and the callbacks select it.
constexpr IconElement Picture(int32_t resource_id, Point at, IconCallback callback, ElementHeader** children,
                              FailureRecord* failures) {
    return SecondGenerationIcon(Element(kIcon, resource_id, at, children, failures), 2, callback);
}

// Every element has a failure list of its own, holding only the end row.
constinit FailureRecord FaceFailures[1] = {};
constinit FailureRecord ComActiveTextFailures[1] = {};
constinit FailureRecord ComStandbyTextFailures[1] = {};
constinit FailureRecord ComSwapButtonFailures[1] = {};
constinit FailureRecord NavActiveTextFailures[1] = {};
constinit FailureRecord NavStandbyTextFailures[1] = {};
constinit FailureRecord NavSwapButtonFailures[1] = {};
constinit FailureRecord PowerKnobOffFailures[1] = {};
constinit FailureRecord Knob25kPulledFailures[1] = {};
constinit FailureRecord IdentKnobPulledFailures[1] = {};

// The tree is a chain: each element's children are the next one alone.
constinit ElementHeader* FaceChildren[] = {&ComActiveText.header, nullptr};
constinit ElementHeader* ComActiveTextChildren[] = {&ComStandbyText.header, nullptr};
constinit ElementHeader* ComStandbyTextChildren[] = {&ComSwapButton.header, nullptr};
constinit ElementHeader* ComSwapButtonChildren[] = {&NavActiveText.header, nullptr};
constinit ElementHeader* NavActiveTextChildren[] = {&NavStandbyText.header, nullptr};
constinit ElementHeader* NavStandbyTextChildren[] = {&NavSwapButton.header, nullptr};
constinit ElementHeader* NavSwapButtonChildren[] = {&PowerKnobOff.header, nullptr};
constinit ElementHeader* PowerKnobOffChildren[] = {&Knob25kPulled.header, nullptr};
constinit ElementHeader* Knob25kPulledChildren[] = {&IdentKnobPulled.header, nullptr};

}  // namespace

constinit StaticImage800 Face = {
    .header = Element(kStaticImage, 5120, {0, 0}, FaceChildren, FaceFailures),
    .image = nullptr,
};

constinit StringElement ComActiveText = FrequencyText(kComActiveText, 23, ComActiveTextChildren, ComActiveTextFailures);
constinit StringElement ComStandbyText =
    FrequencyText(kComStandbyText, 617, ComStandbyTextChildren, ComStandbyTextFailures);
constinit IconElement ComSwapButton =
    Picture(5632, kComSwapButton, SwapButtonUpdate, ComSwapButtonChildren, ComSwapButtonFailures);
constinit StringElement NavActiveText = FrequencyText(kNavActiveText, 24, NavActiveTextChildren, NavActiveTextFailures);
constinit StringElement NavStandbyText =
    FrequencyText(kNavStandbyText, 872, NavStandbyTextChildren, NavStandbyTextFailures);
constinit IconElement NavSwapButton =
    Picture(5888, kNavSwapButton, SwapButtonUpdate, NavSwapButtonChildren, NavSwapButtonFailures);
constinit IconElement PowerKnobOff =
    Picture(6144, kPowerKnobOff, PowerKnobUpdate, PowerKnobOffChildren, PowerKnobOffFailures);
constinit IconElement Knob25kPulled =
    Picture(4609, kKnob25kPulled, Knob25kUpdate, Knob25kPulledChildren, Knob25kPulledFailures);
constinit IconElement IdentKnobPulled =
    Picture(4865, kIdentKnobPulled, IdentKnobUpdate, nullptr, IdentKnobPulledFailures);

constinit ElementHeader* RadioRootList[] = {&Face.header};
