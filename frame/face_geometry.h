// Plain geometry of a gauge's face, in pixels of its background bitmap, for
// the numbers a module's records and the artwork program share.
#pragma once

struct Point {
    int x;
    int y;
};

struct Box {
    int x;
    int y;
    int width;
    int height;
};

// A point a needle's axis passes through at a value: a row of its table.
struct ScalePoint {
    int x;
    int y;
    double value;
};
