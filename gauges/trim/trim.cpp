// LUNDAR_TRIM ("Trim instelling"): a ball in a vertical slot follows the trim
// in host variable 319; a click in the slot sets the trim from its height.
#include "first_generation.h"
#include "geometry.h"

using namespace trim;

int32_t __stdcall TrimSlotClick(MousePoint* point, uint32_t click_kind);

extern GaugeHeader TrimHeader;

constexpr uint32_t kTrimSetEvent = 0x100E6;

constinit SliderElement TrimBall = {
    .header =
        {
            .element_kind = kSlider,
            .resource_id = 8192,
            .position_x = kBallX,
            .position_y = kBallY,
            .pivot_x = 0,
            .pivot_y = 0,
            .gauge_header = &TrimHeader,
            .children = nullptr,
            .failures = nullptr,
            .image_flags = 0x3,
        },
    .x_source = {.token = 0},
    .x_callback = nullptr,
    .x_scale = 0.0,
    .y_source = {.token = 319},
    .y_callback = nullptr,
    .y_scale = kPixelsPerTrimUnit,
};

constinit ElementHeader* TrimSlotChildren[] = {&TrimBall.header, nullptr};

constinit StaticImage610 TrimSlot = {
    .header =
        {
            .element_kind = kStaticImage,
            .resource_id = 4096,
            .position_x = 0,
            .position_y = 0,
            .pivot_x = 0,
            .pivot_y = 0,
            .gauge_header = &TrimHeader,
            .children = TrimSlotChildren,
            .failures = nullptr,
            .image_flags = 0x1,
        },
    .image = nullptr,
};

constinit ElementHeader* TrimRootList[] = {&TrimSlot.header};

constinit MouseArea TrimMouseAreas[] = {
    {.area_kind = kParent,
     .box_x = 0,
     .box_y = 0,
     .box_width = 0,
     .box_height = 0,
     .cursor_kind = -1,
     .help_id = 0xA02E},
    {.area_kind = kChild,
     .box_x = 0,
     .box_y = 0,
     .box_width = kSlotWidth,
     .box_height = kSlotHeight,
     .cursor_kind = 5,
     .help_id = 0,
     .event_flags = 0x20800000,
     .key_event = 0,
     .mouse_function = TrimSlotClick,
     .function_data = 0},
    {.area_kind = kParentEnd, .cursor_kind = -1},
    {.area_kind = kListEnd, .cursor_kind = -1},
};

constinit HostVariable* const TrimNoVariables[] = {nullptr};

constinit char TrimName[] = "Trim instelling";

constinit GaugeHeader TrimHeader = FirstGenerationHeader(TrimName, TrimRootList, 40);

constinit const FirstGenerationGauge ModuleGauge = {
    .header = &TrimHeader,
    .mouse_areas = TrimMouseAreas,
    .initialized_variables = TrimNoVariables,
    .looked_up_variables = TrimNoVariables,
};

constinit ModuleLinkage Linkage = FirstGenerationLinkage(&TrimHeader);

// The top row sends 16363 and the value falls by 32766 / h per pixel, h being
// the height the slot is installed at, read anew from the host's image record
// on every click. The product wraps as 32-bit machine arithmetic does and the
// quotient goes through the frame's truncation rule, so a huge y or a height
// of 0 still gives a defined value.
int32_t __stdcall TrimSlotClick(MousePoint* point, uint32_t) {
    const int32_t height = TrimSlot.image->height;
    const int32_t product = int32_t(uint32_t(point->y) * 32766u);
    const int32_t step = TruncateToInt32(double(product) / height);
    SendKeyEvent(kTrimSetEvent, int32_t(16363u - uint32_t(step)));
    return 0;
}
