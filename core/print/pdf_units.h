// Document sizes are PDF points (1/72 inch); paper is given in millimetres.
#pragma once

constexpr double kPdfPointsPerMm = 72.0 / 25.4;

constexpr double pdfMm(double millimetres)
{
    return millimetres * kPdfPointsPerMm;
}
