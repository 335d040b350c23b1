// What one layout of the repairs_print answer asks of the paper: size, orientation, margins, type size,
// copies and offsets, read tolerantly and clamped, and the type sizes derived from the paper width.
#pragma once

#include "core/utils/json.h"

#include <QString>

struct RepairPdfSizes {
    double body = 0; // labels, values, amounts
    double storeName = 0;
    double track = 0;
    double title = 0;
    double storePhone = 0;
    double storeAddress = 0;
    double warrantyTerms = 0;
    double small = 0; // footer, scan hint, barcode digits

    static RepairPdfSizes of(double body);
};

struct RepairPrintSettings {
    Json layout = Json::object(); // the settings of the chosen layout
    double widthMm = 80;          // after a landscape swap
    double heightMm = 0;          // 0: a roll, as long as the content
    double marginMm = 0;
    bool smallPage = false;
    double baseSize = 8.5; // points
    RepairPdfSizes sizes;
    int copies = 1;
    double offsetXMm = 0;
    double offsetYMm = 0;
    double qrSizeMm = 24;
    double barcodeHeightMm = 10;

    // `payload.settings[profile]`, or the top-level settings when they have no such layout.
    static RepairPrintSettings read(const Json& payload, const QString& profile);
    // 7.5 points up to 60 mm, 8.5 up to 90 mm, 10.5 above.
    static double baseSizeFor(double widthMm);

    // Whether the layout's `fields` switches a block on.
    bool shows(const QString& key) const;
};
