// Text is shaped and measured on one fixed high-resolution reference device, so that a document lays out
// the same whatever it is painted on (PDF writer, printer, preview image) and small type keeps exact metrics.
#pragma once

class QPaintDevice;

class PdfTextMetrics {
public:
    PdfTextMetrics() = delete;

    static constexpr double kDpi = 1200.0;
    static constexpr double kUnitsPerPoint = kDpi / 72.0;

    // The device every QTextLayout of a document is made for. Lives for the process.
    static QPaintDevice* device();
    // Device units of the reference device per unit of QFont's absolute letter spacing. Qt scales that
    // spacing by the device's resolution over the screen's, so it is measured once rather than assumed.
    static double letterSpacingScale();
};
