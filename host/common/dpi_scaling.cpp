/*
 * Scales a window's origin and size by one factor, dividing in floating point: 144 DPI gives 1.5,
 * not 1.
 */
#include "host/common/dpi_scaling.h"

PhysicalBounds ScaleToDpi(LogicalPoint origin, LogicalSize size, unsigned int dpi)
{
    const double scale = dpi / static_cast<double>(kBaseDpi);
    const auto cut = [scale](unsigned int v) { return static_cast<int>(v * scale); };
    return {cut(origin.x), cut(origin.y), cut(size.width), cut(size.height)};
}
