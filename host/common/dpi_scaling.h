#pragma once

// Window geometry in logical pixels (96 DPI = 1.0) and its physical counterpart.
struct LogicalPoint {
    unsigned int x = 0;
    unsigned int y = 0;
};

struct LogicalSize {
    unsigned int width = 0;
    unsigned int height = 0;
};

struct PhysicalBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline constexpr unsigned int kBaseDpi = 96;

// Each product is cut towards zero, never rounded: 10 logical pixels at 168 DPI are 17.
PhysicalBounds ScaleToDpi(LogicalPoint origin, LogicalSize size, unsigned int dpi);
