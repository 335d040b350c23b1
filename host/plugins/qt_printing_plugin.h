#pragma once

#include "core/platform/printing_plugin.h"

// Printing through Qt's print dialog.
class QtPrintingPlugin : public PrintingPlugin {
public:
    Outcome print(const QString& jobName, const PaintDocument& paint) override;
};
