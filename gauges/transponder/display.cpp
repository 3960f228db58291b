// XPDR_ORNAK's picture: the face, four digit strings, the IDENT glass, the
// mode knob and the reply lamp, and a hidden string that turns the host's
// BCD code variable into the code the digits show. One chain, in drawing order.
#include "geometry.h"
#include "text.h"
#include "transponder.h"

using namespace transponder;

// fmod straight from msvcrt: the import library leaves the plain name to a
// C runtime library that this module does not link.
extern "C" __declspec(dllimport) double __cdecl fmod(double x, double y);

double __stdcall DigitUpdateThousands(StringElement* element);
double __stdcall DigitUpdateHundreds(StringElement* element);
double __stdcall DigitUpdateTens(StringElement* element);
double __stdcall DigitUpdateOnes(StringElement* element);
double __stdcall IdentLampUpdate(IconElement* element);
double __stdcall ModeKnobUpdate(IconElement* element);
double __stdcall ReplyLampUpdate(IconElement* element);
double __stdcall CodeStringUpdate(StringElement* element);

constexpr uint32_t kTextFormat = 0x4240;
constexpr uint32_t kCharset = 1;
constexpr uint32_t kDigitColour = 0x00DFDFDF;
constexpr uint32_t kCarrierColour = 0x00FFFFFF;

// Chain positions; every element has a failure list of its own, only the end row.
enum ChainPosition {
    kFace,
    kThousands,
    kHundreds,
    kTens,
    kOnes,
    kIdentGlass,
    kModeKnobIcon,
    kReplyLampIcon,
    kCarrier,
    kChainLength,
};
constinit FailureRecord TransponderFailures[kChainLength][1] = {};

extern StringElement DigitThousands, DigitHundreds, DigitTens, DigitOnes, CodeCarrier;
extern IconElement IdentGlass, ModeKnobIcon, ReplyLampIcon;

constinit ElementHeader* FaceChildren[] = {&DigitThousands.header, nullptr};
constinit ElementHeader* ThousandsChildren[] = {&DigitHundreds.header, nullptr};
constinit ElementHeader* HundredsChildren[] = {&DigitTens.header, nullptr};
constinit ElementHeader* TensChildren[] = {&DigitOnes.header, nullptr};
constinit ElementHeader* OnesChildren[] = {&IdentGlass.header, nullptr};
constinit ElementHeader* IdentGlassChildren[] = {&ModeKnobIcon.header, nullptr};
constinit ElementHeader* ModeKnobChildren[] = {&ReplyLampIcon.header, nullptr};
constinit ElementHeader* ReplyLampChildren[] = {&CodeCarrier.header, nullptr};

constexpr ElementHeader Header(ElementKind kind, int32_t resource_id, Point position, ElementHeader** children,
                               ChainPosition chain) {
    return SecondGenerationElement(kind, resource_id, position, &TransponderHeader.header, children,
                                   TransponderFailures[chain]);
}

constinit StaticImage800 Face = {
    .header = Header(kStaticImage, 256, {0, 0}, FaceChildren, kFace),
    .image = nullptr,
};

constinit ElementHeader* TransponderRootList[] = {&Face.header};

constexpr StringElement DigitString(int place, ElementHeader** children, StringCallback update) {
    return {
        .header = Header(kString, -1, kDigitPositions[place], children, ChainPosition(kThousands + place)),
        .sources = {{.token = 0}, {.token = 0}, {.token = 0}},
        .text = nullptr,
        .box_width = kTextBoxRight - kDigitPositions[place].x,
        .box_height = kDigitBoxHeight,
        .text_colour = kDigitColour,
        .font_name = "Arial",
        .font_weight = 600,
        .font_charset = kCharset,
        .text_format = kTextFormat,
        .update_callback = update,
    };
}

constinit StringElement DigitThousands = DigitString(0, ThousandsChildren, DigitUpdateThousands);
constinit StringElement DigitHundreds = DigitString(1, HundredsChildren, DigitUpdateHundreds);
constinit StringElement DigitTens = DigitString(2, TensChildren, DigitUpdateTens);
constinit StringElement DigitOnes = DigitString(3, OnesChildren, DigitUpdateOnes);

constexpr IconElement Icon(int32_t first_image, Point position, uint32_t image_count, ElementHeader** children,
                           ChainPosition chain, IconCallback update) {
    return SecondGenerationIcon(Header(kIcon, first_image, position, children, chain), image_count, update);
}

constinit IconElement IdentGlass = Icon(5376, kIdentGlassPosition, 2, IdentGlassChildren, kIdentGlass, IdentLampUpdate);
constinit IconElement ModeKnobIcon =
    Icon(5120, kModeKnobPosition, kModePositions, ModeKnobChildren, kModeKnobIcon, ModeKnobUpdate);
constinit IconElement ReplyLampIcon =
    Icon(4864, kReplyLampPosition, 2, ReplyLampChildren, kReplyLampIcon, ReplyLampUpdate);

constinit StringElement CodeCarrier = {
    .header = Header(kString, -1, kCodeCarrierPosition, nullptr, kCarrier),
    .sources = {{.token = 38}, {.token = 0}, {.token = 0}},
    .text = nullptr,
    .box_width = kCodeCarrierWidth,
    .box_height = kCodeCarrierHeight,
    .text_colour = kCarrierColour,
    .font_name = "Courier New",
    .font_weight = 400,
    .font_charset = kCharset,
    .text_format = kTextFormat,
    .update_callback = CodeStringUpdate,
};

// Each nibble is printed in decimal and the four are joined, so 0x7700 gives
// 7700; a nibble above 9 gives two digits and a longer number.
double __stdcall CodeStringUpdate(StringElement* element) {
    float value = float(JoinNibbles("%d%d%d%d", LowWord(element->sources[0])));
    TransponderCode = TruncateToInt32(value);
    // Never drawn, but still updated: it feeds the digits.
    element->header.image_flags |= kHiddenFlag;
    WriteRealText(element->text, "%.2f", value);
    return 13.0;
}

double ShowDigit(StringElement* element, double digit) {
    double shown = TruncateToInt32(digit);
    WriteRealText(element->text, "%1.0f", shown);
    return shown;
}

double __stdcall DigitUpdateThousands(StringElement* element) {
    double code = TransponderCode;
    return ShowDigit(element, (code - fmod(code, 1000.0)) / 1000.0);
}

double __stdcall DigitUpdateHundreds(StringElement* element) {
    double code = TransponderCode;
    return ShowDigit(element, (fmod(code, 1000.0) - fmod(code, 100.0)) / 100.0);
}

double __stdcall DigitUpdateTens(StringElement* element) {
    double code = TransponderCode;
    return ShowDigit(element, (fmod(code, 100.0) - fmod(code, 10.0)) / 10.0);
}

double __stdcall DigitUpdateOnes(StringElement* element) {
    double code = TransponderCode;
    return ShowDigit(element, fmod(code, 10.0));
}

// Lit while an accepted press's period runs, in any position but OFF.
double __stdcall IdentLampUpdate(IconElement*) { return IdentActive == 1 && ModeKnob > kModeOff ? 1.0 : 0.0; }

double __stdcall ModeKnobUpdate(IconElement*) { return ModeKnob; }

double __stdcall ReplyLampUpdate(IconElement* element) {
    element->header.image_flags |= kRefreshFlag;
    return TransponderOn() && ReplyLamp == 1 ? 1.0 : 0.0;
}
