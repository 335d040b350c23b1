#pragma once

#include "core/platform/native_plugin.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;

// The system print dialog. The caller paints its document on the printer the user chose.
class PrintingPlugin : public NativePlugin {
public:
    static constexpr const char* kName = "printing";

    enum class Outcome {
        Printed,
        Cancelled,
        Failed
    };
    // Paints on the chosen printer, whose page is the whole sheet; false when the document could
    // not be painted.
    using PaintDocument = std::function<bool(QPagedPaintDevice& printer)>;

    virtual Outcome print(const QString& jobName, const PaintDocument& paint) = 0;
};
