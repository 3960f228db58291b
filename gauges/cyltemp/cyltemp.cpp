// KAVORN_CHT: cylinder-head temperature on a round dial, one needle driven by
// host variable 146 through a six-row table. No controls.
#include "first_generation.h"
#include "geometry.h"

using namespace cyltemp;

double __stdcall CylTempValue(HostVariable* source);

// The records point at each other in a ring: header to root list to dial to needle and back to the
// header, so these names must be declared before the first record uses them.
extern GaugeHeader CylTempHeader;
extern NeedleElement CylTempNeedle;

// Only the needle carries this list, and the entry with key 0 ends it.
constinit FailureRecord CylTempFailures[] = {
    {.failure_key = 2, .failure_action = 0},
    {.failure_key = 10, .failure_action = 1},
    {.failure_key = 0, .failure_action = 0},
};

// The row count must agree with table_rows in the needle. The rows stay writable because each
// holds work bytes for the host.
constinit NonlinearityRow CylTempNeedleTable[6] = {
    {.point_x = kScale[0].x, .point_y = kScale[0].y, .value = kScale[0].value},
    {.point_x = kScale[1].x, .point_y = kScale[1].y, .value = kScale[1].value},
    {.point_x = kScale[2].x, .point_y = kScale[2].y, .value = kScale[2].value},
    {.point_x = kScale[3].x, .point_y = kScale[3].y, .value = kScale[3].value},
    {.point_x = kScale[4].x, .point_y = kScale[4].y, .value = kScale[4].value},
    {.point_x = kScale[5].x, .point_y = kScale[5].y, .value = kScale[5].value},
};

constinit NeedleElement CylTempNeedle = {
    .header =
        {
            .element_kind = kNeedle,
            .resource_id = 8192,
            .position_x = kPivotX,
            .position_y = kPivotY,
            .pivot_x = kNeedlePivotX,
            .pivot_y = kNeedlePivotY,
            .gauge_header = &CylTempHeader,
            .children = nullptr,
            .failures = CylTempFailures,
            .image_flags = 0x4003,
        },
    .source = {.token = 146},
    .update_callback = CylTempValue,
    .aux_x = 1,
    .aux_y = 1,
    .table = CylTempNeedleTable,
    .table_rows = 6,
    .rate_limit = 0,
};

constinit ElementHeader* CylTempDialChildren[] = {&CylTempNeedle.header, nullptr};

// The root must be a StaticImage610, since GaugeInstall casts it to one. The image pointer starts
// null and is read only after InstallElements has returned.
constinit StaticImage610 CylTempDial = {
    .header =
        {
            .element_kind = kStaticImage,
            .resource_id = 4096,
            .position_x = 0,
            .position_y = 0,
            .pivot_x = 0,
            .pivot_y = 0,
            .gauge_header = &CylTempHeader,
            .children = CylTempDialChildren,
            .failures = nullptr,
            .image_flags = 0x4001,
        },
    .image = nullptr,
};

// No null ends this list; Root() reads entry 0 and nothing beyond.
constinit ElementHeader* CylTempRootList[] = {&CylTempDial.header};

// The parent closes with no child inside it, so no area here has a mouse function. GaugeInstall
// hands the list over, as the header's own mouse_areas is null.
constinit MouseArea CylTempMouseAreas[] = {
    {.area_kind = kParent,
     .box_x = 0,
     .box_y = 0,
     .box_width = 0,
     .box_height = 0,
     .cursor_kind = -1,
     .help_id = 0xA022},
    {.area_kind = kParentEnd, .cursor_kind = -1},
    {.area_kind = kListEnd, .cursor_kind = -1},
};

constinit HostVariable CylTempExtraVarA = {.token = 292};
constinit HostVariable CylTempExtraVarB = {.token = 298};

constinit HostVariable* const CylTempInitializedVariables[] = {&CylTempExtraVarA, &CylTempExtraVarB, nullptr};
// Holds just the terminator, so GaugeUpdate updates the elements and makes no separate lookups.
constinit HostVariable* const CylTempLookedUpVariables[] = {nullptr};

// A writable array, because FirstGenerationHeader takes a char*, to which a string literal does
// not convert.
constinit char CylTempName[] = "KAVORN_CHT";

constinit GaugeHeader CylTempHeader = FirstGenerationHeader(CylTempName, CylTempRootList, 40);

// The extern declaration in first_generation.h gives this const object external linkage, so the
// shared routines can find it.
constinit const FirstGenerationGauge ModuleGauge = {
    .header = &CylTempHeader,
    .mouse_areas = CylTempMouseAreas,
    .initialized_variables = CylTempInitializedVariables,
    .looked_up_variables = CylTempLookedUpVariables,
};

constinit ModuleLinkage Linkage = FirstGenerationLinkage(&CylTempHeader);

// The host has made the source current; the needle shows it unchanged.
double __stdcall CylTempValue(HostVariable* source) { return source->value; }
