// KAVORN_FUEL: fuel quantity (host variable 305) as a percentage of the
// capacity (host variable 290), held between 0 and 100, on a dial swept
// 297.6 degrees clockwise over the top. No controls.
#include <cmath>

#include "first_generation.h"
#include "geometry.h"

using namespace fuel;

double __stdcall FuelPercent(HostVariable* source);

extern GaugeHeader FuelHeader;

// Looked up after every element update, so the needle's callback sees the
// capacity fetched by the previous update.
constinit HostVariable FuelCapacity = {.token = 290};

constinit FailureRecord FuelFailures[] = {
    {.failure_key = 1, .failure_action = 2},
    {.failure_key = 10, .failure_action = 1},
    {.failure_key = 0, .failure_action = 0},
};

constinit NonlinearityRow FuelNeedleTable[2] = {
    {.point_x = kScale[0].x, .point_y = kScale[0].y, .value = kScale[0].value},
    {.point_x = kScale[1].x, .point_y = kScale[1].y, .value = kScale[1].value},
};

constinit NeedleElement FuelNeedle = {
    .header =
        {
            .element_kind = kNeedle,
            .resource_id = 4096,
            .position_x = kPivotX,
            .position_y = kPivotY,
            .pivot_x = kNeedlePivotX,
            .pivot_y = kNeedlePivotY,
            .gauge_header = &FuelHeader,
            .children = nullptr,
            .failures = FuelFailures,
            .image_flags = 0x4003,
        },
    .source = {.token = 305},
    .update_callback = FuelPercent,
    .aux_x = 129,
    .aux_y = 16,
    .table = FuelNeedleTable,
    .table_rows = 2,
    .rate_limit = 6,
};

constinit ElementHeader* FuelDialChildren[] = {&FuelNeedle.header, nullptr};

constinit StaticImage610 FuelDial = {
    .header =
        {
            .element_kind = kStaticImage,
            .resource_id = 255,
            .position_x = 0,
            .position_y = 0,
            .pivot_x = 0,
            .pivot_y = 0,
            .gauge_header = &FuelHeader,
            .children = FuelDialChildren,
            .failures = FuelFailures,
            .image_flags = 0x4001,
        },
    .image = nullptr,
};

constinit ElementHeader* FuelRootList[] = {&FuelDial.header};

constinit MouseArea FuelMouseAreas[] = {
    {.area_kind = kParent, .box_x = 0, .box_y = 0, .box_width = 0, .box_height = 0, .cursor_kind = -1, .help_id = 0},
    {.area_kind = kParentEnd, .cursor_kind = -1},
    {.area_kind = kListEnd, .cursor_kind = -1},
};

constinit HostVariable* const FuelExtraVariables[] = {&FuelCapacity, nullptr};

constinit char FuelName[] = "KAVORN_FUEL";

constinit GaugeHeader FuelHeader = FirstGenerationHeader(FuelName, FuelRootList, 100);

constinit const FirstGenerationGauge ModuleGauge = {
    .header = &FuelHeader,
    .mouse_areas = FuelMouseAreas,
    .initialized_variables = FuelExtraVariables,
    .looked_up_variables = FuelExtraVariables,
};

constinit ModuleLinkage Linkage = FirstGenerationLinkage(&FuelHeader);

// Scales the quantity by 100 before dividing by the capacity, and leaves the
// percentage in the source record as well as returning it.
double __stdcall FuelPercent(HostVariable* source) {
    double& value = source->value;
    value = value * 100.0;
    value = value / FuelCapacity.value;
    if (value > 100.0) value = 100.0;
    // NaN (0 / 0, or a NaN quantity or capacity) fails every comparison.
    if (value < 0.0 || std::isnan(value)) value = 0.0;
    return value;
}
